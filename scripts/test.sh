#!/usr/bin/env bash
# Builds everything from a clean clone and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh

jobs=$(nproc 2>/dev/null || echo 2)
cd build
ctest --output-on-failure --timeout 900 -j"$jobs"
