#!/usr/bin/env bash
# Installs what the build needs (as root, with apt-get) and builds everything
# into build/. Used by test.sh and demo.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh

packages=(
    cmake make g++ pkg-config ccache python3
    juce-modules-source
    libgtest-dev libgmock-dev libbenchmark-dev
    libasound2-dev libjack-jackd2-dev
    libfreetype-dev libfontconfig1-dev fontconfig fonts-dejavu-core
    libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev
    libpng-dev libjpeg-dev zlib1g-dev
    lv2-dev
    xvfb xauth
)

require_packages "${packages[@]}"

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs"
