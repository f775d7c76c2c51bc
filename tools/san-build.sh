#!/usr/bin/env bash
# Builds targets in the sanitizer build, build/san (SAN_BUILD_DIR overrides): clang with address
# and undefined-behaviour sanitizers and the fuzzers' coverage instrumentation, shared by the
# soak (tools/soak.sh) and the fuzz targets (tools/fuzz.sh). Prints the build directory.
# LD_CI_BUILD=ON configures a new tree as CI builds it (see CMakeLists.txt).
#   tools/san-build.sh TARGET...
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${SAN_BUILD_DIR:-$root/build/san}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
if [[ ! -f "$out/CMakeCache.txt" ]]; then
    cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="${CXX_SAN:-clang++}" \
        -DLD_SANITIZE=ON -DLD_FUZZ=ON -DLD_BENCH=OFF -DLD_CI_BUILD="${LD_CI_BUILD:-OFF}" >&2
fi
cmake --build "$out" -j"${LD_JOBS:-$(nproc)}" --target "$@" >&2
echo "$out"
