#!/usr/bin/env bash
# Builds Lane Dash and plays it. Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh build
cmake -S . -B build/play -DCMAKE_BUILD_TYPE=Release -DLD_TESTS=OFF -DLD_BENCH=OFF >/dev/null
cmake --build build/play --target lanedash -j"$(nproc)" >/dev/null
exec build/play/src/lanedash "$@"
