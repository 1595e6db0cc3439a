#!/usr/bin/env bash
# A check of the built plug-ins in a real host: headless Ardour 7 (Debian's
# ardour: ardour7-lua and ardour7-export) with the LV2, VST2 and VST3 builds
# of build/plugins. For each format it makes a session of two instances that
# play a fixed chord, the first with an edited sound (and, for LV2, a
# non-first factory preset under it), at 48 kHz, and a session of one
# instance at 96 kHz. Every session is exported, saved, reopened, saved and
# exported again: both exports must be equal sample for sample, must sound,
# and every instance's saved state must come back the same. It also prints
# what Ardour lists and shows: the preset lists, and Ardour's LV2 controls,
# which must show the sound's values at the start (Master Tune) and the
# preset's after it loads (Cutoff). Ardour 7.3's headless tools crash (and now and then hang) on their
# own: a run that dies by a signal, or is stopped after hanging, is retried at
# most twice, and retries are counted.
#
# Runs in a temporary HOME of its own (Ardour's settings and plug-in caches);
# nothing of the user's is touched. Takes about two minutes, two more for
# each hang of Ardour's tools.
# Usage: bash scripts/daw-check.sh [--keep]   (--keep leaves the sessions)
set -uo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
plugins="$source_dir/build/plugins"
lua_dir="$source_dir/scripts/daw-check"
ardour_libs=/usr/lib/ardour7
run_seconds=120 # a run of Ardour's that takes longer has hung
lv2_preset="urn:tallowin:quenmora:factory:6:40" # Library C, 40th sound
# Session end in Ardour 7's superclock (282240000 per second): 2 seconds.
session_end=564480000

for needed in "$plugins/Quenmora.lv2" "$plugins/Quenmora.vst3" "$plugins/Quenmora.so"; do
    [ -e "$needed" ] || { echo "Missing $needed: build first (bash scripts/build.sh)" >&2; exit 1; }
done
# Ardour's headless tools come with Debian's ardour package.
. scripts/packages.sh
require_packages ardour python3 diffutils

work=$(mktemp -d)
[ "${1:-}" = "--keep" ] || trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME/.config/ardour7/scripts" "$HOME/.vst3" "$HOME/.lxvst" "$work/lv2"
cp "$lua_dir/chord.lua" "$HOME/.config/ardour7/scripts/"
ln -s "$plugins/Quenmora.vst3" "$HOME/.vst3/Quenmora.vst3"
ln -s "$plugins/Quenmora.so" "$HOME/.lxvst/Quenmora.so"
ln -s "$plugins/Quenmora.lv2" "$work/lv2/Quenmora.lv2"
export LV2_PATH="$work/lv2" LXVST_PATH="$HOME/.lxvst"

retries=0
failures=0
summary=()
note() { summary+=("$1"); }
check() { # check NAME CONDITION-EXIT-STATUS
    if [ "$2" -eq 0 ]; then note "  ok    $1"; else note "  FAIL  $1"; failures=$((failures + 1)); fi
}

# Runs a command of Ardour's with output to LOG; a run killed by a signal or
# stopped after hanging is run again, at most twice. BEFORE (a function or
# ":") runs before each try.
run_ardour() {
    local log=$1 before=$2 status attempt why
    shift 2
    for attempt in 1 2 3; do
        "$before"
        timeout "$run_seconds" "$@" > "$log" 2>&1
        status=$?
        if [ "$status" -eq 124 ]; then
            why="hung for $run_seconds s"
        elif [ "$status" -gt 128 ]; then
            why="died by signal $((status - 128))"
        else
            return "$status"
        fi
        note "  retry: $(basename "$1") $why (try $attempt of 3)"
        [ "$attempt" -eq 3 ] && return "$status"
        retries=$((retries + 1))
    done
}

# Ardour's scanners write the plug-in caches the headless tools read; they
# crash now and then too.
note "Ardour's scanners:"
LD_LIBRARY_PATH=$ardour_libs run_ardour "$work/scan-vst3.txt" : "$ardour_libs/ardour-vst3-scanner" -f -v "$HOME/.vst3/Quenmora.vst3"
grep -q "Found Plugin" "$work/scan-vst3.txt"
check "VST3 found by ardour-vst3-scanner" $?
LD_LIBRARY_PATH=$ardour_libs run_ardour "$work/scan-vst2.txt" : "$ardour_libs/ardour-vst-scanner" -f -v "$HOME/.lxvst/Quenmora.so"
grep -q "Found Plugin" "$work/scan-vst2.txt"
check "VST2 found by ardour-vst-scanner" $?

# The largest sample of a float WAV file (the exports), 0 when unreadable.
peak() { python3 -c "
import struct, sys
data = open(sys.argv[1], 'rb').read()
at = data.find(b'data', 12)
size = struct.unpack_from('<I', data, at + 4)[0] if at > 0 else 0
values = struct.unpack_from('<%df' % (size // 4), data, at + 8) if size >= 4 else [0]
print(max(abs(v) for v in values))" "$1" 2> /dev/null || echo 0; }

# Whether two float WAV files hold the same samples from the first sound on
# (their headers carry the time of the export). Ardour's exports of one
# session can start the chord a few samples apart, so the sounds are
# compared from their first sample on; the offset is printed.
same_samples() { python3 -c "
import struct, sys
def samples(path):
    data = open(path, 'rb').read()
    at = data.find(b'data', 12)
    size = struct.unpack_from('<I', data, at + 4)[0] if at > 0 else 0
    values = struct.unpack_from('<%df' % (size // 4), data, at + 8)
    first = next((i for i, v in enumerate(values) if v != 0.0), len(values))
    return values[first:], first
(a, first_a), (b, first_b) = samples(sys.argv[1]), samples(sys.argv[2])
n = min(len(a), len(b))
print(first_b - first_a)
sys.exit(0 if n > 0 and a[:n] == b[:n] and len(a) - n < 4096 and len(b) - n < 4096 else 1)" "$1" "$2"; }

# check_session FORMAT RATE INSTANCES PRESET EDIT_VALUE
check_session() {
    local format=$1 rate=$2 instances=$3 preset=$4 edit_value=$5
    local name="check-$format-$rate"
    local dir="$work/$name" log="$work/$name"
    note "$format, $rate Hz, $instances instance(s)${preset:+, preset $preset}, edited Cutoff:"
    fresh() { rm -rf "$dir"; }
    QM_FORMAT=$format QM_RATE=$rate QM_INSTANCES=$instances QM_PRESET=$preset QM_DIR=$dir QM_NAME=$name \
        QM_EDIT_NAME=Cutoff QM_EDIT_VALUE=$edit_value \
        run_ardour "$log.make.txt" fresh ardour7-lua "$lua_dir/make_session.lua"
    local made=$?
    check "session made" "$made"
    if [ "$made" -ne 0 ]; then
        while IFS= read -r line; do note "        $line"; done < <(tail -5 "$log.make.txt")
        return
    fi
    while IFS= read -r line; do note "        $line"; done < <(grep -E '^(presets listed|first preset|last preset|Master Tune shown|Master Tune shown after the preset|Cutoff shown after the preset|preset loaded|edited):' "$log.make.txt")

    # The session range the export covers (Ardour's Lua has no call for it).
    sed -i "s|<Locations/>|<Locations><Location id=\"990001\" name=\"session\" start=\"a0\" end=\"a$session_end\" flags=\"IsSessionRange\" locked=\"0\" timestamp=\"0\" cue=\"0\"/></Locations>|" "$dir/$name.ardour"

    run_ardour "$log.export1.txt" : ardour7-export -b float -o "$work/$name-1.wav" "$dir" "$name"
    check "export before reopening" $?
    python3 "$lua_dir/plugin_states.py" "$dir" "$name" > "$work/$name-states-1.txt" 2>&1
    QM_DIR=$dir QM_NAME=$name run_ardour "$log.reopen.txt" : ardour7-lua "$lua_dir/reopen_session.lua"
    check "reopened and saved ($(grep -o 'instances reopened: [0-9]*' "$log.reopen.txt"))" $?
    python3 "$lua_dir/plugin_states.py" "$dir" "$name" > "$work/$name-states-2.txt" 2>&1
    run_ardour "$log.export2.txt" : ardour7-export -b float -o "$work/$name-2.wav" "$dir" "$name"
    check "export after reopening" $?

    local level
    level=$(peak "$work/$name-1.wav")
    python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.001 else 1)" "$level"
    check "the export sounds (peak $level)" $?
    local offset
    offset=$(same_samples "$work/$name-1.wav" "$work/$name-2.wav")
    check "exports before and after reopening equal sample for sample (sound starts ${offset:-?} samples apart)" $?
    [ "$(wc -l < "$work/$name-states-1.txt")" -eq "$instances" ] && cmp -s "$work/$name-states-1.txt" "$work/$name-states-2.txt"
    check "every instance's state the same after reopening ($(wc -l < "$work/$name-states-1.txt") saved)" $?
    while IFS= read -r line; do note "        state after reopening: $line"; done < "$work/$name-states-2.txt"
    if [ "$format" = lv2 ]; then
        # The sound's Master Tune is 440 Hz or near it: a control showing 0 shows no value.
        grep -q -E '^Master Tune shown: (4[0-9][0-9])' "$log.make.txt"
        check "Ardour's LV2 controls show the sound's values (Master Tune)" $?
        if [ -n "$preset" ]; then
            # The preset's own Cutoff, as its port value in the bundle.
            local expected shown
            expected=$(python3 -c "
import re, sys
text = open(sys.argv[1], encoding='utf-8').read()
block = text[text.index('<' + sys.argv[2] + '>'):]
print(float(re.search(r'lv2:symbol \"cutoff\" ; pset:value (\S+) \]', block).group(1)))" "$plugins/Quenmora.lv2/presets.ttl" "$preset")
            shown=$(sed -n 's/^Cutoff shown after the preset: //p' "$log.make.txt")
            python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) == float(sys.argv[2]) else 1)" "${shown:-nan}" "${expected:-nan}"
            check "Ardour's LV2 controls show the preset's values after it loads (Cutoff $expected)" $?
        fi
    fi
}

started=$(date +%s)
check_session lv2 48000 2 "$lv2_preset" 21
check_session vst2 48000 2 "" 0.333
check_session vst3 48000 2 "" 0.333
check_session lv2 96000 1 "" 21
check_session vst2 96000 1 "" 0.333
check_session vst3 96000 1 "" 0.333

echo "Quenmora in headless Ardour ($(ardour7-lua --version 2>/dev/null | head -1 || echo ardour7))"
printf '%s\n' "${summary[@]}"
echo "retries after a crash of Ardour's tools: $retries"
echo "time: $(($(date +%s) - started)) s"
if [ "$failures" -gt 0 ]; then
    echo "daw-check: $failures check(s) failed"
    exit 1
fi
echo "daw-check: all checks passed"
