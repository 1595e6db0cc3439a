#!/usr/bin/env bash
# Checks that every C++ file of ours is formatted as .clang-format says
# (Debian 12's clang-format). Generated data keeps its generator's layout (the
# .clang-format files in the data folders switch formatting off there).
# With --fix, formats the files instead.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
require_packages clang-format git

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
else
    clang-format --dry-run --Werror "${files[@]}"
    echo "Formatting: ${#files[@]} files as .clang-format says"
fi
