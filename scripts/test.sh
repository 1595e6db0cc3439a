#!/usr/bin/env bash
# Builds everything from a clean clone and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh

jobs=$(nproc 2>/dev/null || echo 2)
cd build
# The host tests open the plug-in's editor in a window: without a desktop,
# they get a virtual one.
display=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    display=(xvfb-run -a -s "-screen 0 1600x1000x24")
fi
"${display[@]}" ctest --output-on-failure --timeout 900 -j"$jobs"
