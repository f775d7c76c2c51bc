#!/usr/bin/env bash
# Plays a level headless for SECONDS of game time and writes the whole scene's state (script
# mode's `dump`) every N frames to standard output: two builds that play alike write the same
# bytes, so a change meant to keep the game as it was is checked with `cmp`.
#
#   tools/state-dump.sh LEVEL SECONDS [--every N] [--seed S] [--bin PATH] [--script-only]
#
# LEVEL is 1 to 4. The run has a fixed seed (default 7), a fixed frame time of 1/60 s and an
# in-memory store, and the same input every time: the character dashes left and right on a
# steady beat with its collider off; at set seconds of each level (the table below) the collider
# comes on and the dashes stop, so the next row through the centre lane kills it, and past the
# death screen the retry, after which the collider is off and the dashes go on. --script-only
# writes the script instead of running it. The output ends with the run's verdict on its
# `expect`s (that the death screen is up when each retry comes); the exit code is the game's.
set -euo pipefail

usage() {
    echo "usage: $0 LEVEL SECONDS [--every N] [--seed S] [--bin PATH] [--script-only]" >&2
    exit 2
}

[[ $# -ge 2 ]] || usage
level=$1 seconds=$2
shift 2
every=1 seed=7 script_only=0
here=$(cd "$(dirname "$0")/.." && pwd)
bin=$here/build/test/src/lanedash
while [[ $# -gt 0 ]]; do
    case $1 in
        --every) every=$2; shift 2 ;;
        --seed) seed=$2; shift 2 ;;
        --bin) bin=$2; shift 2 ;;
        --script-only) script_only=1; shift ;;
        *) usage ;;
    esac
done
[[ $level =~ ^[1-4]$ ]] || usage
[[ $seconds =~ ^[0-9]+$ && $every =~ ^[1-9][0-9]*$ && $seed =~ ^[0-9]+$ ]] || usage

readonly fps=60
# Per level, the deaths: at the first second of each pair the collider comes on and the dashes
# stop (a death follows while the character stays in the centre lane), at the second the retry
# is pressed. With the default seed levels 1 to 3 die once between the two drain requests
# before a stage change and once in stage 2 or 3, level 4 in stage 2 and in stage 1; level 4's
# last pair is its ending (a contact past its achievement second, 25, of the run since the
# retry): the field drains, the ending song plays and the titles roll.
declare -A deaths=([1]="9:17 30:38" [2]="6:14 40:48" [3]="6:14 35:43" [4]="6:14 17:25 52:0")

collider=PersonajeController.object.collider.enabled
declare -A on_at=() retry_at=()
for pair in ${deaths[$level]}; do
    on_at[$((${pair%:*} * fps))]=1
    if ((${pair#*:} > 0)); then retry_at[$((${pair#*:} * fps))]=1; fi
done
dashing=1

# What the player does in frame f (after the frame before it ran), as script lines.
input_at() {
    local f=$1
    if ((f == 1)); then echo "set $collider false"; fi
    if [[ -n ${on_at[$f]:-} ]]; then
        echo "key up Left"
        echo "key up Right"
        echo "set $collider true"
        dashing=0
    fi
    if [[ -n ${retry_at[$f]:-} ]]; then
        echo "expect PersonajeController.DeathScreen.param.Death == true"
        echo "call Reset.Resetear"
        echo "set $collider false"
        dashing=1
    fi
    # The dashes: left for a third of a second, then right, every two seconds.
    if ((dashing && f > 1)); then
        case $((f % (2 * fps))) in
            0) echo "key down Left" ;;
            20) echo "key up Left" ;;
            60) echo "key down Right" ;;
            80) echo "key up Right" ;;
        esac
    fi
}

script() {
    echo "seed $seed"
    echo "dt 0.0166666667"
    echo "prefs set-int Tutorial 1"
    echo "prefs set-int Lvl$level""Unlocked 1"
    echo "load \"Nivel $level\""
    local frames=$((seconds * fps)) f
    for ((f = 0; f < frames; ++f)); do
        if ((f % every == 0)); then echo dump; fi
        input_at "$f"
        echo "step 1"
    done
    echo dump
}

if ((script_only)); then
    script
    exit 0
fi
[[ -x $bin ]] || { echo "$0: no game at $bin (build it, or give --bin)" >&2; exit 2; }
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
script >"$tmp"
"$bin" --script "$tmp" --seed "$seed"
