#!/usr/bin/env bash
# Measures Quenmora against general-purpose instrument plug-ins from Debian,
# all loaded through the same JUCE hosting by build/bin/quenmora_host_bench:
# Quenmora's default sound and heavier settings (unison, every effect), then
# the other instruments' default sounds, and both at 0 (an idle instance), 1,
# 4 and 16 voices in one voice a note. Prints one Markdown table
# (bench/README.md keeps the last one). Installs the other instruments when
# run as root. NOTES, SECONDS_HELD, RATE and BLOCK change the run.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh

notes=${NOTES:-8}
seconds=${SECONDS_HELD:-10}
rate=${RATE:-48000}
block=${BLOCK:-256}

peers=(zynaddsubfx-lv2 synthv1-lv2 amsynth)
require_packages "${peers[@]}"

[ -d build ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc 2>/dev/null || echo 2)" --target quenmora_host_bench quenmora_stage >/dev/null

# Editors are not opened, but some instruments start their toolkit anyway.
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen

log=build/bench-peers.log
: > "$log"
# A home of its own: every instrument starts from its own defaults, and the
# LV2 row finds this build, not a copy installed in ~/.lv2 by demo.sh.
bench_home=$(mktemp -d)
trap 'rm -rf "$bench_home"' EXIT
bench() { # label, then the plug-in and its settings; one table row
    local label=$1 row
    shift
    # A row's own --notes comes after the common one and wins.
    if row=$(HOME="$bench_home" build/bin/quenmora_host_bench --notes "$notes" "$@" --label "$label" --markdown \
                 --seconds "$seconds" --rate "$rate" --block "$block" 2>>"$log" | grep '^|'); then
        echo "$row"
    else
        echo "| $label | failed to run (see $log) | | | | | | | | | | |"
    fi
}

quenmora=(--vst3 build/plugins/Quenmora.vst3)
# The start-up sound plays two voices a note (Voice Mode "Dual"); "Poly" plays one.
dual=(--voices-per-note 2)
poly=(--set "Voice Mode=0")
unison=(--set "Voice Mode=1" --set "Unison Voices=1" --voices-per-note 8) # unison of 8 per note
effects=(--set "Chorus=1" --set "Delay=1" --set "Reverb=1")

echo "$notes notes held for $seconds s at $rate Hz in blocks of $block; $(nproc) cores: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo
echo "| Instrument and sound | Format | Notes | Voices | Rate | Block | ns per sample | ns per note and sample | ns per voice and sample | Audio thread load | Process load | Peak |"
echo "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
bench "Quenmora, start-up sound" "${quenmora[@]}" "${dual[@]}"
bench "Quenmora, start-up sound (LV2)" --lv2 urn:tallowin:quenmora --lv2-path build/plugins "${dual[@]}"
bench "Quenmora, start-up sound in Poly mode" "${quenmora[@]}" "${poly[@]}"
bench "Quenmora, all effects" "${quenmora[@]}" "${dual[@]}" "${effects[@]}"
bench "Quenmora, unison of 8" "${quenmora[@]}" "${unison[@]}"
bench "Quenmora, unison of 8, analog osc, all effects" "${quenmora[@]}" "${unison[@]}" "${effects[@]}" --set "Analog Osc=1"
bench "ZynAddSubFX, default sound" --lv2 http://zynaddsubfx.sourceforge.net
bench "synthv1, default sound" --lv2 http://synthv1.sourceforge.net/lv2
bench "amsynth, default sound" --vst2 /usr/lib/vst/amsynth_vst.so
# Small voice counts, where fixed costs weigh most; 0 is an idle instance.
for count in 0 1 4 16; do
    case $count in
        0) held="idle" ;;
        1) held="1 voice" ;;
        *) held="$count voices" ;;
    esac
    bench "Quenmora, start-up sound in Poly mode, $held" "${quenmora[@]}" "${poly[@]}" --set "Polyphony=1" \
        --notes "$count"
    bench "ZynAddSubFX, default sound, $held" --lv2 http://zynaddsubfx.sourceforge.net --notes "$count"
done
