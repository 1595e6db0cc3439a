#!/usr/bin/env bash
# Builds Quenmora, installs the plug-ins into your plug-in folders and the
# app with a menu entry, and renders a short demo piece with the command-line
# tool: demo/quenmora-demo.wav and its spectrogram demo/quenmora-demo.png.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/desktop-entry.sh

bash scripts/build.sh

if ! command -v sox >/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends sox
    else
        echo "Missing package (run as root, or install it): sox" >&2
        exit 1
    fi
fi

installed=()
install_to() { # source, destination folder
    mkdir -p "$2"
    rm -rf "$2/$(basename "$1")"
    cp -R "$1" "$2/"
    installed+=("$2/$(basename "$1")")
}
install_to build/plugins/Quenmora.vst3 "$HOME/.vst3"
install_to build/plugins/Quenmora.so "$HOME/.vst"
install_to build/plugins/Quenmora.lv2 "$HOME/.lv2"

# The standalone app in ~/.local/bin, with a desktop menu entry and an icon
# drawn from the emblem.
data_home="${XDG_DATA_HOME:-$HOME/.local/share}"
install_to build/bin/Quenmora "$HOME/.local/bin"
install_desktop_entry "$data_home" "$HOME/.local/bin/Quenmora" build/bin/quenmora
if command -v update-desktop-database > /dev/null; then
    update-desktop-database "$data_home/applications" || true
fi

# The sample pack (the WTB Library samples of the factory presets), where
# the app and the plug-ins look after the user's own transients folder.
mkdir -p "$data_home/quenmora/Samples"
install_to "samples/WTB Library" "$data_home/quenmora/Samples"

# The piece: eight bars in A minor from our own MIDI file (written by
# tools/demo/demo_midi.py), in three parts on three channels, each rendered
# with its own sound and mixed. A sound is a factory preset, found by name so
# that renumbered banks do not change the demo, with settings on top; where
# the library has no such preset, parameter settings stand in for it.
pad_preset="Silver Pad"
arp_preset="Molten Spiral"
lead_preset="Honeyed Lead"
arp_on=(--set arpon=1 --set arpsync=1 --set arpdiv=3 --set arpmode=2 --set arprange=1)
pad_settings=(--set wt=7 --set wavosc=8 --set e1wav=18 --set e1a=34 --set e1d=50 --set e1s=24
              --set e2a=26 --set e2d=40 --set e2s=52 --set e2r=38 --set cutoff=30 --set e1vcf=16
              --set chon=1 --set chmode=3 --set rvon=1 --set rvsize=82 --set rvmix=34 --set volume=-10)
arp_settings=(--set wt=19 --set e2d=22 --set e2s=16 --set e2r=14 --set cutoff=42 --set e1vcf=18 --set velvcf=30
              --set dlon=1 --set dlsync=1 --set dldiv=6 --set dlfeed=32 --set dlmix=22 --set volume=-8)
lead_settings=(--set wt=28 --set keymode=3 --set glide=22 --set lfoosc=3 --set lfodel=28 --set lforate=36
               --set e2a=8 --set e2s=56 --set e2r=22 --set cutoff=26 --set emph=12 --set e1vcf=16
               --set dlon=1 --set dltime=290 --set dlmix=18 --set rvon=1 --set rvmix=20 --set volume=-15)

preset_by_name() { # name -> BANK:PRESET, or nothing
    build/bin/quenmora presets 2>/dev/null | awk -F'\t' -v name="$1" '$4 == name { print $1 ":" $2; exit }'
}
sound() { # preset name, name of the stand-in settings array
    local found
    found=$(preset_by_name "$1")
    if [ -n "$found" ]; then
        echo "--preset $found"
    else
        local settings="$2[@]"
        echo "${!settings}"
    fi
}
# Word splitting is wanted here: every option is one word.
read -r -a pad_sound <<< "$(sound "$pad_preset" pad_settings)"
read -r -a arp_sound <<< "$(sound "$arp_preset" arp_settings) ${arp_on[*]}"
read -r -a lead_sound <<< "$(sound "$lead_preset" lead_settings)"

midi=demo/quenmora-demo.mid
python3 tools/demo/demo_midi.py --check "$midi"
parts=$(mktemp -d)
trap 'rm -rf "$parts"' EXIT
render_part() { # name, channel, sound options...
    local name=$1 channel=$2
    shift 2
    build/bin/quenmora render --out "$parts/$name.wav" --rate 48000 --seconds 21 --tempo 104 \
        --midi "$midi" --channel "$channel" "$@"
}
render_part pad 1 "${pad_sound[@]}"
render_part arpeggio 2 "${arp_sound[@]}"
render_part lead 3 "${lead_sound[@]}"

sox -m -v 0.7 "$parts/pad.wav" -v 1.0 "$parts/arpeggio.wav" -v 1.3 "$parts/lead.wav" demo/quenmora-demo.wav gain -n -1
sox demo/quenmora-demo.wav -n spectrogram -x 1200 -y 513 -z 100 -t "Quenmora demo" -o demo/quenmora-demo.png

echo
echo "Installed:"
printf '  %s\n' "${installed[@]}" "$data_home/applications/quenmora.desktop"
echo "Sounds: pad ${pad_sound[*]}; arpeggio ${arp_sound[*]}; lead ${lead_sound[*]}"
echo "Demo: $(pwd)/demo/quenmora-demo.wav"
echo "Spectrogram: $(pwd)/demo/quenmora-demo.png"
