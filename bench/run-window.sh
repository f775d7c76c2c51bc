#!/usr/bin/env bash
# CPU per second of play in a real window (bench_window), on an Xvfb of its own: GL (Mesa's
# llvmpipe) and SDL's software renderer, each with the window keeping unchanged frames and with
# every frame drawn (LD_BENCH_KEEP=0, as before it kept them). Output: $BENCH_BUILD_DIR/real/
# window-<renderer>-keep<0|1>.txt. Needs Xvfb (Debian: xvfb).
#   bench/run-window.sh
#   BENCH_CORES=6,7 BENCH_FILTER='MainMenu|Nivel 4' LD_BENCH_SECONDS=30 bench/run-window.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BENCH_BUILD_DIR:-build/bench}
cores=${BENCH_CORES:-2,3}
filter=${BENCH_FILTER:-.}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DLD_BENCH=ON -DLD_TESTS=OFF >/dev/null
cmake --build "$build" -j"${LD_JOBS:-4}" --target bench_window >/dev/null
display=:${BENCH_DISPLAY:-97}
Xvfb "$display" -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb' EXIT
sleep 1
mkdir -p "$build/real"
cd "$build/real"
export DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
for renderer in opengl software; do
    for keep in 1 0; do
        SDL_RENDER_DRIVER=$renderer LD_BENCH_KEEP=$keep taskset -c "$cores" \
            ../bench/bench_window --benchmark_filter="$filter" | tee "window-$renderer-keep$keep.txt"
    done
done
