#!/usr/bin/env bash
# Fuzzes the preference-file loader (tests/fuzz/prefs_fuzz.cpp) with libFuzzer.
#
#   tools/fuzz-prefs.sh            # 20 seconds
#   tools/fuzz-prefs.sh 600        # ten minutes
#   tools/fuzz-prefs.sh 60 -jobs=4 -workers=4   # extra arguments go to libFuzzer
#
# Builds with clang (libFuzzer + AddressSanitizer + UndefinedBehaviorSanitizer) in its own build
# directory, build-fuzz-prefs/ (FUZZ_BUILD_DIR overrides; CXX_FUZZ picks the compiler, default
# clang++). It compiles only the preference sources, so it does not depend on the rest of the
# engine building; `cmake -DLD_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++` builds the same target,
# prefs_fuzz, inside the project's build. New inputs are kept in build-fuzz-prefs/corpus, a crash
# in build-fuzz-prefs/artifacts/; the seeds are tests/fuzz/corpus/prefs. Exits non-zero on a crash.
set -euo pipefail

secs="${1:-20}"
shift || true
case "$secs" in
  ''|*[!0-9]*) echo "usage: $0 [seconds] [libFuzzer args...]" >&2; exit 2 ;;
esac

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz-prefs}"
cxx="${CXX_FUZZ:-clang++}"
mkdir -p "$out/corpus" "$out/artifacts"
out="$(cd "$out" && pwd)"  # the run below changes directory

echo "fuzz-prefs: building $out/prefs_fuzz with $cxx"
"$cxx" -std=c++20 -O1 -g -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Wall -Wextra -Werror \
  -I"$root/src" -I"$root/tests" \
  "$root/tests/fuzz/prefs_fuzz.cpp" "$root"/src/platform/prefs/*.cpp \
  -o "$out/prefs_fuzz"

echo "fuzz-prefs: running for ${secs}s"
cd "$out"
./prefs_fuzz -max_total_time="$secs" -max_len=8192 -timeout=10 -print_final_stats=1 \
  -dict="$root/tests/fuzz/prefs.dict" -artifact_prefix="$out/artifacts/" \
  "$@" "$out/corpus" "$root/tests/fuzz/corpus/prefs"
