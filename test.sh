#!/usr/bin/env bash
# Builds Lane Dash with its tests and runs them (headless). Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh test
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLD_BENCH=OFF >/dev/null
cmake --build build/test -j"${LD_JOBS:-$(nproc)}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# A short fuzzing run of the save-file loader; `tools/fuzz-prefs.sh 600` fuzzes for longer.
if ! FUZZ_BUILD_DIR=build/fuzz-prefs tools/fuzz-prefs.sh 10 >build/fuzz-prefs.log 2>&1; then
    tail -40 build/fuzz-prefs.log
    echo "fuzz-prefs: FAILED (see build/fuzz-prefs.log)"
    exit 1
fi
echo "fuzz-prefs: 10 s of fuzzing the save-file loader found nothing"
# The web build in headless Chromium (web/tests), built as tools/web.sh builds it for a player.
if ! tools/web-test.sh >build/web-test.log 2>&1; then
    tail -60 build/web-test.log
    echo "web: FAILED (see build/web-test.log)"
    exit 1
fi
tail -1 build/web-test.log
ctest --test-dir build/test --output-on-failure "$@"
