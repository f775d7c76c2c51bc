#!/usr/bin/env bash
# Installs the Debian packages Lane Dash needs, only those that are missing; quiet when all
# are present. Usage: tools/deps.sh [build|test|web]
#   build  the desktop game        web   the browser build (tools/web.sh)
#   test   both, with the test tools and Chromium for the browser tests
set -euo pipefail

common=(cmake make g++ pkg-config python3 nlohmann-json3-dev libsdl2-dev libfreetype-dev
        libstb-dev fonts-comfortaa)
testing=(libgtest-dev libgmock-dev libbenchmark-dev libsdl2-ttf-dev clang libclang-rt-14-dev
         desktop-file-utils appstream dpkg-dev debootstrap)
# Emscripten brings its prebuilt system libraries; the browser tests drive Debian's Chromium.
web=(cmake make python3 nlohmann-json3-dev libstb-dev fonts-comfortaa emscripten)
browser=(chromium)

case "${1:-build}" in
    build) want=("${common[@]}") ;;
    test) want=("${common[@]}" "${testing[@]}" "${web[@]}" "${browser[@]}") ;;
    web) want=("${web[@]}") ;;
    *) echo "usage: tools/deps.sh [build|test|web]" >&2; exit 2 ;;
esac

missing=()
for p in "${want[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
# The browser tests' runner: a node and npm of the machine's own, else Debian's.
if [[ ${1:-build} == test ]] && ! command -v npm >/dev/null; then missing+=(npm); fi
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
