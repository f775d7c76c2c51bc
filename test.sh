#!/usr/bin/env bash
# Builds Lane Dash with its tests and runs them (headless). Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")"
# Each step's time, so a slow step shows where it is: wall seconds, and the CPU seconds its
# programs used (user + system, of the children this script has waited for), which a loaded
# machine changes far less than the wall time.
cpu_ticks() {
    local stat
    stat=$(</proc/$$/stat)
    read -ra stat <<<"${stat##*) }"
    echo $((stat[13] + stat[14]))
}
tick=$(getconf CLK_TCK)
begun=$SECONDS
cpu_begun=$(cpu_ticks)
timed() {
    local cpu
    cpu=$(cpu_ticks)
    echo "time: $1 $((SECONDS - begun)) s, cpu $(((cpu - cpu_begun) / tick)) s" \
        "(load $(cut -d' ' -f1 /proc/loadavg))"
    begun=$SECONDS
    cpu_begun=$cpu
}
tools/deps.sh test
timed deps
# Every include down the layers (docs/architecture.md), in well under a second, before any build.
tools/check-includes.py
# Under CI=true (.ci/run) every tree is built as CI builds it, one clean build on a small machine
# (LD_CI_BUILD in CMakeLists.txt); tools/san-build.sh and tools/web.sh read the same choice.
export LD_CI_BUILD=OFF
if [[ ${CI:-} == true ]]; then LD_CI_BUILD=ON; fi
# ccache where it is installed (a developer's machine); a fresh CI machine has none, so it builds
# as before rather than fill an empty cache it would throw away.
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLD_BENCH=OFF -DLD_CI_BUILD="$LD_CI_BUILD" \
    "${launcher[@]}" >/dev/null
timed configure
cmake --build build/test -j"${LD_JOBS:-$(nproc)}"
timed build
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# A step that writes its output to build/NAME.log: on a failure the log's last LINES lines, the
# step's name, and the run stops.   logged NAME LINES COMMAND...
logged() {
    local name="$1" lines="$2"
    shift 2
    if ! "$@" >"build/$name.log" 2>&1; then
        tail -"$lines" "build/$name.log"
        echo "$name: FAILED (see build/$name.log)"
        exit 1
    fi
}
# The Debian package installed and played in a fresh Debian system (tools/check-deb-chroot.sh,
# a minute or two spent mostly waiting on the mirror), beside the sanitizer runs below; it gets
# a copy of the package, since the ctest run packs it again.
pack() (cd build/test && cpack -G DEB)
logged cpack 20 pack
timed cpack
cp build/test/package/lanedash_*.deb build/lanedash-check.deb
setsid -w tools/check-deb-chroot.sh build/lanedash-check.deb >build/deb-chroot.log 2>&1 &
chroot_check=$!
trap 'kill -- -"$chroot_check" 2>/dev/null || true' EXIT
# Under the sanitizers, in one shared build: three simulated minutes of random play over every
# scene (`tools/soak.sh HOURS` plays longer) and a short run of each fuzz target
# (`tools/fuzz.sh TARGET SECONDS` fuzzes longer).
logged san-build 40 tools/san-build.sh lanedash_soak prefs_fuzz script_fuzz content_fuzz
timed san-build
logged soak 40 tools/soak.sh 0.05
timed soak
echo "soak: 3 simulated minutes of random play, clean ($(tail -1 build/soak.log))"
# The fuzz runs are a fixed number of inputs from a fixed seed, each from an empty corpus over
# the project's seeds, so a fast machine and a slow one run the same check, not as many inputs
# as a clock allows. About five seconds each on two busy cores (the script target plays a whole
# game per input). The mutations after the seeds still follow the coverage each input reaches,
# which varies a little from run to run.
fuzz_runs=(prefs:5000 script:40 content:4000)
for run in "${fuzz_runs[@]}"; do
    target=${run%%:*} runs=${run#*:}
    rm -rf "build/fuzz-corpus/$target"
    LD_FUZZ_CORPUS="$PWD/build/fuzz-corpus/$target" \
        logged "fuzz-$target" 40 tools/fuzz.sh "$target" 0 -runs="$runs" -seed=1 -reload=0
    echo "fuzz-$target: $runs inputs (seed 1) found nothing"
    timed "fuzz-$target"
done
# The web build in headless Chromium (web/tests), built as tools/web.sh builds it for a player.
logged web 60 tools/web-test.sh
tail -1 build/web.log
timed web
if ! wait "$chroot_check"; then
    tail -30 build/deb-chroot.log
    echo "deb-chroot: FAILED (see build/deb-chroot.log)"
    exit 1
fi
tail -1 build/deb-chroot.log
timed deb-chroot-wait
ctest --test-dir build/test -j"${LD_JOBS:-$(nproc)}" --output-on-failure "$@"
timed ctest
