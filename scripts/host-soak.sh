#!/usr/bin/env bash
# The long variants of the host suite: the automation storm and the
# message-thread/audio-thread runs of every format for SECONDS of audio or
# time each (default 120) instead of the short runs of test.sh. A seed can
# be given as QUENMORA_HOST_SEED to repeat a run. Uses the build of test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-120}
cmake --build build -j"$(nproc 2>/dev/null || echo 2)" --target quenmora_host_tests

display=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    display=(xvfb-run -a -s "-screen 0 1600x1000x24")
fi
mkdir -p build/tests/home
HOME="$PWD/build/tests/home" QUENMORA_HOST_SOAK_SECONDS="$seconds" "${display[@]}" \
    build/tests/quenmora_host_tests --gtest_filter='Formats/AutomationStorm.*:Formats/HostThreads.*'
