#!/usr/bin/env bash
# Checks the installed game of a build tree (ctest runs it as `install_relocated`):
#  - `cmake --install` into a scratch DESTDIR: the launcher entry passes desktop-file-validate,
#    the AppStream entry `appstreamcli validate`, every icon and the manual page are in place;
#  - the install, moved elsewhere, plays tests/install/installed_game.txt in script mode and
#    opens its window (SDL's dummy driver) from a directory outside the source tree, with the
#    source tree hidden (an empty directory mounted over it in a mount namespace of its own), so
#    a compiled-in source path cannot be what it runs on;
#  - with `--deb`, the same for the Debian package (cpack), unpacked, after a look at its
#    dependencies (Debian runtime packages only).
# Usage: tools/check-install.sh BUILD_DIR [--deb]
# A clean Debian system installing the package: tools/check-deb-chroot.sh.
set -euo pipefail
build=$(cd "${1:?usage: tools/check-install.sh BUILD_DIR [--deb]}" && pwd)
deb=${2:-}
source=$(cd "$(dirname "$0")/.." && pwd)
scenario=$source/tests/install/installed_game.txt
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

fail() { echo "check-install: $*" >&2; exit 1; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/lanedash-install-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
[[ $scratch != "$source"/* ]] || fail "the scratch directory $scratch is inside the source tree"
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/deps.sh test installs it)"
done

# Runs a command from DIR with the source tree (and a build tree inside it) hidden under an
# empty directory, in a mount namespace of its own (as root, or as a user where user namespaces
# are allowed).
hide='mount -t tmpfs -o size=1m,mode=0755 lanedash-hidden "$1" && [ ! -e "$1/CMakeLists.txt" ] &&
      cd "$2" && shift 2 && exec "$@"'
hidden_run() {
    local dir=$1
    shift
    local ns
    for ns in "--mount" "--user --map-root-user --mount"; do
        # shellcheck disable=SC2086 # the options are words
        if unshare $ns true 2>/dev/null; then
            unshare $ns --propagation private bash -c "$hide" hide "$source" "$dir" "$@"
            return
        fi
    done
    fail "cannot hide the source tree (unshare: no mount namespace here)"
}

# Plays the scenario and opens the window with the game under PREFIX.
play_installed() {
    local prefix=$1 what=$2 run=$scratch/run-$2
    mkdir -p "$run"
    cp "$scenario" "$run/scenario.txt"
    if ! hidden_run "$run" "$prefix/bin/lanedash" --script scenario.txt >"$run/log" 2>&1; then
        cat "$run/log"
        fail "$what: the installed game failed its scenario"
    fi
    [[ -s $run/menu.png ]] || fail "$what: the scenario's screenshot is missing"
    if ! hidden_run "$run" "$prefix/bin/lanedash" --frames 10 --prefs prefs.json \
        >"$run/window.log" 2>&1; then
        cat "$run/window.log"
        fail "$what: the installed game did not open its window"
    fi
    echo "$what: plays from $(basename "$prefix") with the source tree hidden ($(tail -1 "$run/log"))"
}

# The layout under a prefix: launcher entry, metainfo, icons, manual page, content.
check_layout() {
    local prefix=$1 what=$2 id=org.lanedash.LaneDash
    desktop-file-validate "$prefix/share/applications/$id.desktop" ||
        fail "$what: the launcher entry is not valid"
    appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml" \
        >"$scratch/appstream.log" 2>&1 || { cat "$scratch/appstream.log"; fail "$what: metainfo"; }
    for size in 48 64 128 256 512; do
        [[ -s $prefix/share/icons/hicolor/${size}x$size/apps/$id.png ]] ||
            fail "$what: no $size px icon"
    done
    [[ -s $prefix/share/icons/hicolor/scalable/apps/$id.svg ]] || fail "$what: no scalable icon"
    zcat "$prefix/share/man/man6/lanedash.6.gz" | grep -qF '\-\-content' ||
        fail "$what: the manual page lacks the options"
    [[ -d $prefix/share/lanedash/content/scenes ]] || fail "$what: no content"
}

DESTDIR=$scratch/stage cmake --install "$build" --prefix /usr >/dev/null
check_layout "$scratch/stage/usr" install
# Moved: the game must find its content from where it now is.
mv "$scratch/stage/usr" "$scratch/moved"
play_installed "$scratch/moved" install

if [[ $deb == --deb ]]; then
    (cd "$build" && cpack -G DEB >"$scratch/cpack.log" 2>&1) ||
        { cat "$scratch/cpack.log"; fail "cpack failed"; }
    package=$(ls "$build"/package/lanedash_*.deb)
    depends=$(dpkg-deb -f "$package" Depends)
    for want in libsdl2-2.0-0 libfreetype6 libc6; do
        [[ $depends == *"$want"* ]] || fail "the package does not depend on $want: $depends"
    done
    [[ $depends != *-dev* ]] || fail "the package depends on a development package: $depends"
    dpkg-deb -x "$package" "$scratch/deb"
    check_layout "$scratch/deb/usr" deb
    play_installed "$scratch/deb/usr" deb
    echo "deb: $(basename "$package"), depends on $depends"
fi
