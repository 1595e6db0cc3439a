#!/usr/bin/env bash
# Builds the engine alone with ThreadSanitizer and runs the tests that share
# wave sets, parameter slots and the worker thread between threads.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-tsan -DQUENMORA_ENGINE_ONLY=ON -DQUENMORA_TSAN=ON -DQUENMORA_BENCHMARKS=OFF \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-tsan -j"$jobs" --target quenmora_engine_tests
cd build-tsan
TSAN_OPTIONS="halt_on_error=1" ctest --output-on-failure -j"$jobs" \
    -R 'WaveSetStress|WaveSetPublish|WaveSetCache|WaveSetRetirement|EngineFrame'
