#!/usr/bin/env bash
# The real-frame figures of docs/benchmarks.md: builds the benchmarks in Release and runs them
# pinned to cores of their own (a shared machine is noisy), each with repetitions whose medians,
# worst (_max) and best (_min) the tables quote. Output: one text file per program in
# $BENCH_BUILD_DIR/real. With Xvfb installed, the launch is also timed on an X display.
#   bench/run-real.sh                 # cores 2 and 3, 3 repetitions
#   BENCH_CORES=6,7 BENCH_REPS=5 BENCH_DISPLAY=131 bench/run-real.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BENCH_BUILD_DIR:-build/bench}
cores=${BENCH_CORES:-2,3}
reps=${BENCH_REPS:-3}
one=${cores%%,*}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DLD_BENCH=ON -DLD_TESTS=OFF >/dev/null
cmake --build "$build" -j"${LD_JOBS:-4}" --target bench_frames bench_logic bench_alloc \
    bench_launch bare_replay >/dev/null
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
mkdir -p "$build/real"
cd "$build/real"
agg=(--benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true)
# Drawing and logic on one core; a launch spawns a program, so it gets both.
taskset -c "$one" ../bench/bench_frames "${agg[@]}" | tee frames.txt
taskset -c "$one" ../bench/bench_logic "${agg[@]}" | tee logic.txt
taskset -c "$one" ../bench/bench_alloc | tee alloc.txt
taskset -c "$cores" ../bench/bench_launch "${agg[@]}" | tee launch.txt
if command -v Xvfb >/dev/null; then
    display=:${BENCH_DISPLAY:-97}  # an X server of its own: another on the machine stays up
    Xvfb "$display" -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb' EXIT
    sleep 1
    SDL_VIDEODRIVER=x11 DISPLAY=$display taskset -c "$cores" ../bench/bench_launch "${agg[@]}" |
        tee launch-x11.txt
fi
taskset -c "$one" ../bench/bare_replay frames/*.calls | tee bare_replay.txt
