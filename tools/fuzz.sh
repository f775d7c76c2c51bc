#!/usr/bin/env bash
# Fuzzes one of the game's readers with libFuzzer, under the address and undefined-behaviour
# sanitizers:
#   prefs    the save-file loader (tests/fuzz/prefs_fuzz.cpp)
#   script   script mode on the game's content (tests/fuzz/script_fuzz.cpp)
#   content  the content loader: scenes, templates, animations, effects, sounds, sprites
#
#   tools/fuzz.sh TARGET [SECONDS] [libFuzzer args...]   # 20 seconds by default
#   tools/fuzz.sh content 600 -jobs=4 -workers=4
#   tools/fuzz.sh prefs 0 -runs=20000 -seed=1            # a fixed run, no clock (test.sh)
#
# Builds in the shared sanitizer build (tools/san-build.sh). New inputs are kept in
# build/san/fuzz/TARGET/corpus (LD_FUZZ_CORPUS overrides: test.sh starts from an empty one, so
# its verdict depends only on the seeds), a crash in build/san/fuzz/TARGET/artifacts/; the seeds
# are the project's own files of that kind. Prints libFuzzer's final stats; exits non-zero on a
# crash. SECONDS 0 means no time bound.
set -euo pipefail
target="${1:-}"
secs="${2:-20}"
shift 2 || shift $# || true
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
case "$target" in
  prefs)   seeds=("$root/tests/fuzz/corpus/prefs"); args=(-max_len=8192 -dict="$root/tests/fuzz/prefs.dict") ;;
  script)  seeds=("$root/tests/scripts" "$root/tests/fuzz/corpus/script"); args=(-max_len=4096 -dict="$root/tests/fuzz/script.dict") ;;
  content) seeds=("$root/content/scenes" "$root/tests/fixtures/content/scenes" "$root/tests/fuzz/corpus/content" "$root/content/particles" "$root/content/sprites" "$root/content/templates")
           # Room for the largest shipped scene, which the mutations start from.
           args=(-max_len=65536 -dict="$root/tests/fuzz/content.dict") ;;
  *) echo "usage: $0 prefs|script|content [seconds] [libFuzzer args...]" >&2; exit 2 ;;
esac
case "$secs" in
  ''|*[!0-9]*) echo "usage: $0 $target [seconds] [libFuzzer args...]" >&2; exit 2 ;;
esac

build="$("$root/tools/san-build.sh" "${target}_fuzz")"
work="$build/fuzz/$target"
corpus="${LD_FUZZ_CORPUS:-$work/corpus}"
mkdir -p "$corpus" "$work/artifacts"
cd "$work"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Caches that live for the whole run (content, fonts) are not leaks of one input.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
echo "fuzz $target: ${secs}s $*"
"$build/tests/${target}_fuzz" -max_total_time="$secs" -timeout=20 -rss_limit_mb=4096 \
  -print_final_stats=1 -artifact_prefix="$work/artifacts/" "${args[@]}" "$@" \
  "$corpus" "${seeds[@]}"
