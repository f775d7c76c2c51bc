#!/usr/bin/env bash
# Builds Lane Dash with its tests and runs them (headless). Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh test
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLD_BENCH=OFF >/dev/null
cmake --build build/test -j"${LD_JOBS:-$(nproc)}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# The Debian package installed and played in a fresh Debian system (tools/check-deb-chroot.sh,
# a minute or two spent mostly waiting on the mirror), beside the sanitizer runs below; it gets
# a copy of the package, since the ctest run packs it again.
if ! (cd build/test && cpack -G DEB) >build/cpack.log 2>&1; then
    tail -20 build/cpack.log
    echo "cpack: FAILED (see build/cpack.log)"
    exit 1
fi
cp build/test/package/lanedash_*.deb build/lanedash-check.deb
setsid -w tools/check-deb-chroot.sh build/lanedash-check.deb >build/deb-chroot.log 2>&1 &
chroot_check=$!
trap 'kill -- -"$chroot_check" 2>/dev/null || true' EXIT
# Under the sanitizers, in one shared build: three simulated minutes of random play over every
# scene (`tools/soak.sh HOURS` plays longer) and a short run of each fuzz target
# (`tools/fuzz.sh TARGET SECONDS`).
sanitized() {
    local name="$1"
    shift
    if ! "$@" >"build/$name.log" 2>&1; then
        tail -40 "build/$name.log"
        echo "$name: FAILED (see build/$name.log)"
        exit 1
    fi
}
sanitized san-build tools/san-build.sh lanedash_soak prefs_fuzz script_fuzz content_fuzz
sanitized soak tools/soak.sh 0.05
echo "soak: 3 simulated minutes of random play, clean ($(tail -1 build/soak.log))"
for target in prefs script content; do
    sanitized "fuzz-$target" tools/fuzz.sh "$target" 10
    echo "fuzz-$target: 10 s found nothing ($(grep -o 'stat::number_of_executed_units: *[0-9]*' \
        "build/fuzz-$target.log" | grep -o '[0-9]*$') runs)"
done
# The web build in headless Chromium (web/tests), built as tools/web.sh builds it for a player.
if ! tools/web-test.sh >build/web-test.log 2>&1; then
    tail -60 build/web-test.log
    echo "web: FAILED (see build/web-test.log)"
    exit 1
fi
tail -1 build/web-test.log
if ! wait "$chroot_check"; then
    tail -30 build/deb-chroot.log
    echo "deb-chroot: FAILED (see build/deb-chroot.log)"
    exit 1
fi
tail -1 build/deb-chroot.log
ctest --test-dir build/test --output-on-failure "$@"
