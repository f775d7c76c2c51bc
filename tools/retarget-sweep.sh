#!/usr/bin/env bash
# The whole retarget sweep (tests/game/retarget_sweep_test.cpp): every declared reference of
# every shipped scene, in both languages, dropped and pointed at a bare object, each mutant
# loaded and played. ctest runs each mutant in one language; this runs every one in both, for
# longer, and sums the counts.
#   tools/retarget-sweep.sh          # in build/test (RelWithDebInfo)
#   tools/retarget-sweep.sh --san    # in the sanitizer build (tools/san-build.sh)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [[ "${1:-}" == "--san" ]]; then
    build="$("$root/tools/san-build.sh" test_game)"
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
else
    build="$root/build/test"
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLD_BENCH=OFF >/dev/null
    cmake --build "$build" -j"${LD_JOBS:-$(nproc)}" --target test_game >&2
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LD_RETARGET_SWEEP=full
log="$build/retarget-sweep.log"
status=0
"$build/tests/test_game" --gtest_filter='ShippedScenes/RetargetSweep.*' >"$log" 2>&1 || status=$?
grep '^retarget sweep:' "$log" || true
awk '/^retarget sweep:/ { m += $(NF-5); a += $(NF-3); r += $(NF-1) }
     END { printf "retarget sweep: %d mutants, %d accepted, %d refused\n", m, a, r }' "$log"
if [[ $status -ne 0 ]]; then
    tail -40 "$log"
    echo "retarget sweep: FAILED (exit $status, see $log)"
fi
exit $status
