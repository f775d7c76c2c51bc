#!/usr/bin/env bash
# Installs the Debian packages Lane Dash needs, only those that are missing; quiet when all
# are present. Usage: tools/deps.sh [build|test]
set -euo pipefail

common=(cmake make g++ pkg-config nlohmann-json3-dev libsdl2-dev libsdl2-ttf-dev
        libsdl2-mixer-dev libstb-dev fonts-comfortaa)
testing=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev)

want=("${common[@]}")
if [[ "${1:-build}" == test ]]; then want+=("${testing[@]}"); fi

missing=()
for p in "${want[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
