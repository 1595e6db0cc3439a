#!/usr/bin/env bash
# Builds the engine, the plug-in binaries and the host tests with
# ThreadSanitizer in build-tsan/ and runs what shares data between threads:
# the engine's wave-set, parameter-slot and worker-thread tests, and the host
# suite, where the built VST3, VST2 and LV2 binaries render on audio threads
# while the message thread edits, saves, restores and opens the editor.
# Slow (a full JUCE build with instrumentation): not part of test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-tsan -DQUENMORA_TSAN=ON -DQUENMORA_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-tsan -j"$jobs" --target quenmora_engine_tests quenmora_host_tests

display=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    display=(xvfb-run -a -s "-screen 0 1600x1000x24")
fi
cd build-tsan
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/../scripts/tsan-framework.supp ${TSAN_OPTIONS:-}"
"${display[@]}" ctest --output-on-failure --timeout 1800 -j"$jobs" \
    -R 'WaveSetStress|WaveSetPublish|WaveSetCache|WaveSetRetirement|EngineFrame|Formats/|Lv2Description'
