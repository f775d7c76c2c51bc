#!/usr/bin/env bash
# Builds the web build and runs its browser tests (web/tests) in Debian's headless Chromium,
# with playwright-core as web/package-lock.json pins it. Extra arguments go to node --test
# (e.g. --test-name-pattern=reload). LD_SHOTS=DIR keeps the tests' screenshots there.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/web.sh --build-only
# An edited page reaches the site at the next build: the page is an input of the site's own
# step, not only of the link.
touch web/index.html
tools/web.sh --build-only >/dev/null
if ! [[ build/web/site/index.html -nt web/index.html ]]; then
    echo "web: FAILED: tools/web.sh --build-only left the site's page as it was before the edit" >&2
    exit 1
fi
echo "web: an edited page reaches the site at the next build"
(cd web && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
(cd web && node --test "$@" tests/) | tee "$out" || status=$?
pass=$(sed -n 's/^# pass //p' "$out")
fail=$(sed -n 's/^# fail //p' "$out")
echo "web: ${pass:-0} passed, ${fail:-0} failed (browser tests in headless Chromium)"
exit "$status"
