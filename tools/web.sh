#!/usr/bin/env bash
# Builds Lane Dash for the browser (emscripten, from Debian) and serves it on 127.0.0.1.
#   tools/web.sh [--port N]     build, then serve at http://127.0.0.1:N/ (default 8080)
#   tools/web.sh --build-only   build only (build/web/site: index.html, lanedash.js/.wasm/.data)
# LD_JOBS caps the build's parallel jobs; LD_CI_BUILD=ON builds as CI does (see CMakeLists.txt).
# The build log is build/web-build.log.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { sed -n '2,5s/^# \{0,1\}//p' "$0"; }
port=8080
serve=1
while [[ $# -gt 0 ]]; do
    case "$1" in
        --port)
            [[ $# -ge 2 ]] || { echo "tools/web.sh: --port needs a number" >&2; exit 2; }
            port=$2
            shift 2 ;;
        --build-only) serve=0; shift ;;
        -h|--help) usage; exit 0 ;;
        *) echo "tools/web.sh: unknown option '$1' (see --help)" >&2; exit 2 ;;
    esac
done
if ! [[ $port =~ ^[0-9]+$ ]] || ((port < 1 || port > 65535)); then
    echo "tools/web.sh: --port needs a port number 1 to 65535, got '$port'" >&2
    exit 2
fi

tools/deps.sh web
# Emscripten's JavaScript tools need Debian's node modules (acorn), which a node from elsewhere
# does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
mkdir -p build
log=build/web-build.log
if ! { emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release -DLD_CI_BUILD="${LD_CI_BUILD:-OFF}" &&
       cmake --build build/web --target lanedash_web_site -j"${LD_JOBS:-$(nproc)}"; } >"$log" 2>&1; then
    tail -40 "$log"
    echo "tools/web.sh: the web build failed (full log: $log)" >&2
    exit 1
fi
site=build/web/site
bytes=$(cat "$site"/lanedash.{wasm,js,data} "$site"/font.ttf "$site"/index.html | gzip -9 | wc -c)
echo "web: built $site ($(awk -v b="$bytes" 'BEGIN { printf "%.2f", b / 1e6 }') MB to download, gzipped)"
((serve)) || exit 0
exec node web/serve.mjs "$site" --port "$port"
