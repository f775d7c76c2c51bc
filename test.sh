#!/usr/bin/env bash
# Builds Lane Dash with its tests and runs them (headless). Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh test
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLD_BENCH=OFF >/dev/null
cmake --build build/test -j"$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir build/test --output-on-failure "$@"
