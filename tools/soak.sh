#!/usr/bin/env bash
# Hours of random play over every scene under the address and undefined-behaviour sanitizers
# (tests/soak/soak.cpp), as fast as the machine runs them; prints the peak resident memory of
# each simulated hour. Any fault stops it with the sanitizer's report and a non-zero exit.
#   tools/soak.sh HOURS [soak args...]        e.g. tools/soak.sh 10 --dt varied --seed 3
#   tools/soak.sh 0.05                         three simulated minutes
set -euo pipefail
hours="${1:-}"
shift || true
if ! [[ "$hours" =~ ^[0-9]*\.?[0-9]+$ ]]; then
    echo "usage: $0 HOURS [--seed N] [--dt fixed|varied] [--report-minutes M]" >&2
    exit 2
fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$("$root/tools/san-build.sh" lanedash_soak)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# A small quarantine, and freed pages handed back to the system, keep the resident set about the
# game's own memory rather than the freed blocks the sanitizer holds back for checking (with its
# defaults the resident set wanders by several MB while the live heap stays flat): a use after a
# recent free is still caught.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=1:allocator_release_to_os_interval_ms=500:detect_leaks=1}"
exec "$build/tests/lanedash_soak" --hours "$hours" "$@"
