#!/usr/bin/env bash
# Builds Lane Dash and plays it. Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh build
mkdir -p build
log=build/play-build.log
if ! { cmake -S . -B build/play -DCMAKE_BUILD_TYPE=Release -DLD_TESTS=OFF -DLD_BENCH=OFF &&
       cmake --build build/play --target lanedash -j"$(nproc)"; } >"$log" 2>&1; then
    tail -40 "$log"
    echo "play.sh: the build failed (full log: $log)" >&2
    exit 1
fi
exec build/play/src/lanedash "$@"
