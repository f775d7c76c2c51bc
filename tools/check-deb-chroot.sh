#!/usr/bin/env bash
# Installs the game's Debian package in a clean Debian system and plays it there: debootstrap
# makes a minimal system of this machine's release in a scratch directory, apt installs the
# package with what it depends on from the Debian mirror, and the installed game plays
# tests/install/installed_game.txt in script mode and opens its window (SDL's dummy driver).
# Needs root (through sudo when not root) and the mirror: a minute or two. test.sh runs it.
# Usage: tools/check-deb-chroot.sh BUILD_DIR|PACKAGE.deb
#   BUILD_DIR   a configured and built tree: the package is made with cpack first
# LD_DEBIAN_MIRROR picks the mirror (default http://deb.debian.org/debian).
set -euo pipefail
arg=${1:?usage: tools/check-deb-chroot.sh BUILD_DIR|PACKAGE.deb}
source=$(cd "$(dirname "$0")/.." && pwd)
mirror=${LD_DEBIAN_MIRROR:-http://deb.debian.org/debian}
fail() { echo "check-deb-chroot: $*" >&2; exit 1; }

if [[ $(id -u) -ne 0 ]]; then exec sudo --preserve-env=LD_DEBIAN_MIRROR "$0" "$@"; fi
command -v debootstrap >/dev/null || fail "debootstrap is missing (apt-get install debootstrap)"

if [[ -d $arg ]]; then
    (cd "$arg" && cpack -G DEB >/dev/null) || fail "cpack failed in $arg"
    package=$(ls "$arg"/package/lanedash_*.deb)
else
    package=$arg
fi
[[ -f $package ]] || fail "no package at $package"
release=$(. /etc/os-release && echo "${VERSION_CODENAME:?}")

root=$(mktemp -d "${TMPDIR:-/tmp}/lanedash-chroot-XXXXXX")
trap 'rm -rf --one-file-system "$root" "$root.debootstrap.log"' EXIT
trap 'exit 1' INT TERM
chmod 755 "$root"  # apt downloads as its own user
start=$SECONDS
debootstrap --variant=minbase "$release" "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
    { tail -20 "$root.debootstrap.log"; fail "debootstrap failed"; }
made=$((SECONDS - start))
cp /etc/resolv.conf "$root/etc/resolv.conf"
mkdir -p "$root/tmp/check"
cp "$package" "$root/tmp/check/lanedash.deb"
cp "$source/tests/install/installed_game.txt" "$root/tmp/check/scenario.txt"

# In the chroot, with its own /proc (the game finds its content through /proc/self/exe).
inside='
set -e
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends /tmp/check/lanedash.deb >/tmp/check/apt.log 2>&1 ||
    { tail -20 /tmp/check/apt.log; exit 1; }
cd /tmp/check
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME=/tmp/check
lanedash --script scenario.txt | tail -1
lanedash --frames 10 2>/dev/null
echo "window opened and closed"
'
unshare --mount --pid --fork bash -c 'mount -t proc proc "$1/proc" && exec chroot "$1" sh -c "$2"' \
    chroot "$root" "$inside" || fail "the package did not install or play in a clean $release"
echo "chroot: $(basename "$package") installed and played in a clean $release" \
    "(system made in ${made} s, all in $((SECONDS - start)) s)"
