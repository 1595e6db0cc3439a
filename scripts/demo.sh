#!/usr/bin/env bash
# Builds Quenmora, installs the plug-ins into your plug-in folders and renders
# a short demo with the command-line tool.
set -euo pipefail
caller_dir=$PWD
cd "$(dirname "$0")/.."

bash scripts/build.sh

install_to() { # source, destination folder
    mkdir -p "$2"
    rm -rf "$2/$(basename "$1")"
    cp -R "$1" "$2/"
    echo "Installed $(basename "$1") into $2"
}
install_to build/plugins/Quenmora.vst3 "$HOME/.vst3"
install_to build/plugins/Quenmora.so "$HOME/.vst"
install_to build/plugins/Quenmora.lv2 "$HOME/.lv2"

# The standalone app in ~/.local/bin, with a desktop menu entry and an icon
# drawn from the emblem.
data_home="${XDG_DATA_HOME:-$HOME/.local/share}"
install_to build/bin/Quenmora "$HOME/.local/bin"
mkdir -p "$data_home/applications" "$data_home/icons/hicolor/256x256/apps"
build/bin/quenmora screenshot --component emblem --zoom 1.6 \
    --out "$data_home/icons/hicolor/256x256/apps/quenmora.png"
cat > "$data_home/applications/quenmora.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Quenmora
GenericName=Wavetable Synthesizer
Comment=Play the Quenmora wavetable synthesizer on its own
Exec=$HOME/.local/bin/Quenmora
Icon=quenmora
Terminal=false
Categories=AudioVideo;Audio;Midi;
EOF
if command -v update-desktop-database > /dev/null; then
    update-desktop-database "$data_home/applications" || true
fi
echo "Installed the Quenmora app and its menu entry into $data_home/applications"

# A short phrase on the "Electric P" wavetable with chorus and reverb: a minor
# chord, then a melody over it.
out="${1:-quenmora-demo.wav}"
case "$out" in /*) ;; *) out="$caller_dir/$out" ;; esac
build/bin/quenmora render --out "$out" --seconds 6 --tempo 100 \
    --set wt=19 --set chon=1 --set rvon=1 --set volume=-9 \
    --note 57:90:0:3 --note 60:80:0:3 --note 64:80:0:3 \
    --note 69:100:3:0.5 --note 72:100:3.5:0.5 --note 76:110:4:1.5 \
    --note 45:100:3:3
echo "Rendered $out"
