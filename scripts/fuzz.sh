#!/usr/bin/env bash
# Builds the libFuzzer programs (clang, AddressSanitizer and UBSan) in
# build-fuzz/ and runs each for SECONDS (default 60) on a corpus that starts
# from seeds made by fuzz/make_seeds.py. Inputs that crash or hang are kept
# in build-fuzz/artifacts/TARGET/. Usage:
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# Targets: fuzz_bank_text fuzz_sysex fuzz_midi_file fuzz_vst_presets
#          fuzz_wtb fuzz_audio_file fuzz_host_state fuzz_scala_scale
#          fuzz_keyboard_map fuzz_lv2_state (all when none given).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh

seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(fuzz_bank_text fuzz_sysex fuzz_midi_file fuzz_vst_presets fuzz_wtb fuzz_audio_file fuzz_host_state
        fuzz_scala_scale fuzz_keyboard_map fuzz_lv2_state)
fi

# What the fuzzing build needs beyond a plain one: clang and its runtime.
packages=(
    clang libclang-rt-14-dev
    cmake make pkg-config ccache python3
    juce-modules-source
    libasound2-dev libjack-jackd2-dev
    libfreetype-dev libfontconfig1-dev fontconfig fonts-dejavu-core
    libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev
    libpng-dev libjpeg-dev zlib1g-dev
)
require_packages "${packages[@]}"

jobs=$(nproc 2>/dev/null || echo 2)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Release -DQUENMORA_FUZZ=ON
cmake --build build-fuzz -j"$jobs" --target "${targets[@]}"

seeds=build-fuzz/seeds
python3 fuzz/make_seeds.py "$seeds"

# The longest input each program gets: disk images need their 16 KiB directory.
max_len() {
    case "$1" in
        fuzz_wtb) echo 40000 ;;
        fuzz_audio_file | fuzz_vst_presets) echo 8192 ;;
        *) echo 4096 ;;
    esac
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
passed=0
failed=0
for t in "${targets[@]}"; do
    corpus=build-fuzz/corpus/$t
    artifacts=build-fuzz/artifacts/$t
    mkdir -p "$corpus" "$artifacts"
    echo "== $t: $seconds s"
    if build-fuzz/bin/"$t" -max_total_time="$seconds" -max_len="$(max_len "$t")" -timeout=20 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" \
        "$corpus" "$seeds/$t" < /dev/null > "build-fuzz/$t.log" 2>&1; then
        passed=$((passed + 1))
        grep -E "^Done" "build-fuzz/$t.log" || true
    else
        failed=$((failed + 1))
        echo "$t FAILED (see build-fuzz/$t.log and $artifacts/)"
        tail -n 40 "build-fuzz/$t.log"
    fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
