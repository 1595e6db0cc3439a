#!/usr/bin/env bash
# Builds a Debian package of Quenmora from the build tree (build/, made by
# scripts/build.sh) and prints the package's path as its last line. The
# package installs for every user of the machine, into the folders that Linux
# hosts search without any setting:
#   /usr/lib/lv2/Quenmora.lv2, /usr/lib/vst3/Quenmora.vst3, /usr/lib/lxvst/Quenmora.so,
#   /usr/bin/quenmora (command-line tool), /usr/bin/Quenmora (standalone app),
#   /usr/share/applications/quenmora.desktop and its icon,
#   /usr/share/quenmora (the shared sample pack, when the build tree has one).
# Check it with: lintian build/package/quenmora_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/desktop-entry.sh

build=build
out="$build/package"
package=quenmora
sample_pack="$build/share/quenmora" # shared samples, laid out as they install

for needed in "$build/plugins/Quenmora.lv2" "$build/plugins/Quenmora.vst3" "$build/plugins/Quenmora.so" \
              "$build/bin/Quenmora" "$build/bin/quenmora"; do
    if [ ! -e "$needed" ]; then
        echo "Missing $needed: build first (bash scripts/build.sh)" >&2
        exit 1
    fi
done
for tool in dpkg-deb dpkg-shlibdeps strip gzip; do
    if ! command -v "$tool" > /dev/null; then
        echo "Missing $tool (package dpkg-dev, binutils)" >&2
        exit 1
    fi
done

version=$(sed -n 's/^project(Quenmora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
root=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$root" "$work"' EXIT

# --- files --------------------------------------------------------------------
mkdir -p "$root/usr/lib/lv2" "$root/usr/lib/vst3" "$root/usr/lib/lxvst" "$root/usr/bin" \
         "$root/usr/share/doc/$package"
cp -R "$build/plugins/Quenmora.lv2" "$root/usr/lib/lv2/"
cp -R "$build/plugins/Quenmora.vst3" "$root/usr/lib/vst3/"
cp "$build/plugins/Quenmora.so" "$root/usr/lib/lxvst/"
cp "$build/bin/quenmora" "$build/bin/Quenmora" "$root/usr/bin/"
if [ -d "$sample_pack" ]; then
    cp -R "$sample_pack" "$root/usr/share/"
fi

# The menu entry and the icon, as the per-user install writes them.
install_desktop_entry "$root/usr/share" Quenmora "$build/bin/quenmora"

cat > "$root/usr/share/doc/$package/copyright" <<EOF
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Quenmora
Upstream-Contact: Tallowin <support@tallowin.example>

Files: *
Copyright: 2026 Tallowin
License: GPL-3

Files: built-in JUCE modules
Copyright: the JUCE authors, as listed by Debian's juce-modules-source package
License: GPL-3 and ISC

License: GPL-3
 This program is free software: you can redistribute it and/or modify it
 under the terms of the GNU General Public License as published by the Free
 Software Foundation, version 3.
 .
 On Debian systems, the complete text of the GNU General Public License
 version 3 can be found in /usr/share/common-licenses/GPL-3.

License: ISC
 Permission to use, copy, modify, and/or distribute this software for any
 purpose with or without fee is hereby granted, provided that the above
 copyright notice and this permission notice appear in all copies.
 .
 THE SOFTWARE IS PROVIDED "AS IS" AND THE AUTHOR DISCLAIMS ALL WARRANTIES
 WITH REGARD TO THIS SOFTWARE INCLUDING ALL IMPLIED WARRANTIES OF
 MERCHANTABILITY AND FITNESS. IN NO EVENT SHALL THE AUTHOR BE LIABLE FOR ANY
 SPECIAL, DIRECT, INDIRECT, OR CONSEQUENTIAL DAMAGES OR ANY DAMAGES WHATSOEVER
 RESULTING FROM LOSS OF USE, DATA OR PROFITS, WHETHER IN AN ACTION OF
 CONTRACT, NEGLIGENCE OR OTHER TORTIOUS ACTION, ARISING OUT OF OR IN
 CONNECTION WITH THE USE OR PERFORMANCE OF THIS SOFTWARE.
EOF

# Short manual pages; the tool's own --help is the full reference.
mkdir -p "$root/usr/share/man/man1"
cat > "$work/quenmora.1" <<EOF
.TH QUENMORA 1 "" "Quenmora $version" "User Commands"
.SH NAME
quenmora \\- command-line tool of the Quenmora wavetable synthesizer
.SH SYNOPSIS
.B quenmora
.I command
.RI [ options ]
.SH DESCRIPTION
Renders sounds through the synthesizer's own processor to WAV files, lists
its parameters and factory library, imports presets and checks the library.
.B "quenmora \\-\\-help"
lists every command and its options.
.SH SEE ALSO
.BR Quenmora (1)
EOF
cat > "$work/Quenmora.1" <<EOF
.TH QUENMORA 1 "" "Quenmora $version" "User Commands"
.SH NAME
Quenmora \\- the Quenmora wavetable synthesizer as a standalone app
.SH SYNOPSIS
.B Quenmora
.SH DESCRIPTION
Plays the synthesizer without a host, through ALSA or JACK, with its editor
and an on-screen keyboard. The same instrument is installed as LV2, VST3 and
VST2 plug-ins for hosts.
.SH SEE ALSO
.BR quenmora (1)
EOF
for page in quenmora Quenmora; do
    gzip -9n < "$work/$page.1" > "$root/usr/share/man/man1/$page.1.gz"
done

date=$(git log -1 --format=%aD 2>/dev/null || date -R)
cat > "$work/changelog" <<EOF
$package ($version) unstable; urgency=medium

  * Package of the plug-ins (LV2, VST3, VST2), the standalone app and the
    command-line tool, built from revision $(git rev-parse --short HEAD 2>/dev/null || echo unknown).

 -- Tallowin <support@tallowin.example>  $date
EOF
gzip -9n < "$work/changelog" > "$root/usr/share/doc/$package/changelog.gz"

# Release binaries without symbols; plug-in libraries are not executables.
find "$root/usr" -type f \( -name '*.so' -o -path '*/usr/bin/*' \) \
    -exec strip --strip-unneeded --remove-section=.comment --remove-section=.note {} +
find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -exec chmod 0644 {} +
chmod 0755 "$root/usr/bin/quenmora" "$root/usr/bin/Quenmora"

# --- control ------------------------------------------------------------------
# Library dependencies as Debian computes them, from the binaries themselves.
mkdir -p "$work/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$package" "$package" > "$work/debian/control"
elves=()
while IFS= read -r -d '' file; do
    elves+=("-e$file")
done < <(find "$root/usr" -type f \( -name '*.so' -o -path '*/usr/bin/*' \) -print0)
depends=$(cd "$work" && dpkg-shlibdeps -O "${elves[@]}" 2> /dev/null | sed -n 's/^shlibs:Depends=//p')

installed_size=$(du -sk --apparent-size "$root" | cut -f1)
mkdir -p "$root/DEBIAN"
cat > "$root/DEBIAN/control" <<EOF
Package: $package
Version: $version
Architecture: $arch
Maintainer: Tallowin <support@tallowin.example>
Installed-Size: $installed_size
Depends: $depends
Section: sound
Priority: optional
Homepage: https://tallowin.example/quenmora
Description: polyphonic wavetable synthesizer (LV2, VST3, VST2 and standalone)
 Quenmora is a polyphonic wavetable synthesizer with the 8- and 12-bit
 converter character of early-1980s hybrid wavetable instruments, a resonant
 analog-style filter, an analog-style oscillator, unison, an arpeggiator,
 chorus, delay and reverb.
 .
 This package installs the LV2, VST3 and VST2 plug-ins into the system
 plug-in folders, where hosts such as Ardour find them, the standalone app
 (ALSA, JACK) with a menu entry, and the command-line tool quenmora, which
 renders sounds and lists the factory library.
EOF

(cd "$root" && find usr -type f -exec md5sum {} + | sort -k 2 > DEBIAN/md5sums)
chmod 0644 "$root/DEBIAN/md5sums"

mkdir -p "$out"
deb="$out/${package}_${version}_${arch}.deb"
rm -f "$deb"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" > /dev/null
echo "$(pwd)/$deb"
