#!/usr/bin/env python3
"""Launch to first present of several programs, interleaved launch by launch.

bench_launch times the game against the bare SDL program in runs of 30 launches; on a busy
machine two such runs of the same build differ by more than a change to the game's start. This
takes turns at every launch between any number of programs (two builds of the game and the bare
program, say), so the machine's moods fall on all of them alike, and prints each one's median
and its ratio to the one named `bare`. The time runs from the spawn to the first
SDL_RenderPresent, noted by present_probe as in bench_launch; every launch of a program named
with `--prefs FILE` starts with no save file (FILE and its backup are removed before it).

  SDL_VIDEODRIVER=dummy taskset -c 4,5 bench/launch-ab.py BUILD_DIR 200 \\
      "before=OLD_BUILD/src/lanedash --frames 1 --prefs /tmp/ld-ab-prefs.json" \\
      "after=BUILD_DIR/src/lanedash --frames 1 --prefs /tmp/ld-ab-prefs.json" \\
      "bare=BUILD_DIR/bench/bare_launch"

A program's words may start with NAME=VALUE settings for its environment.
"""
import os
import statistics
import sys
import tempfile
import time


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    build, rounds = sys.argv[1], int(sys.argv[2])
    probe = os.path.join(build, "bench", "libpresent_probe.so")
    programs = {}
    for arg in sys.argv[3:]:
        name, words = arg.split("=", 1)
        words = words.split()
        env = {}
        while words and "=" in words[0] and not words[0].startswith("/"):
            key, value = words.pop(0).split("=", 1)
            env[key] = value
        prefs = words[words.index("--prefs") + 1] if "--prefs" in words[:-1] else None
        programs[name] = (words, env, prefs)
    if "bare" not in programs:
        sys.exit("name one program bare: the ratios are to it")
    out = os.path.join(tempfile.gettempdir(), "ld-ab-present-%d" % os.getpid())
    times = {name: [] for name in programs}
    names = list(programs)
    for i in range(rounds):
        for name in names[i % len(names):] + names[:i % len(names)]:
            words, extra, prefs = programs[name]
            for f in [out] + ([prefs, prefs + ".bak"] if prefs else []):
                if os.path.exists(f):
                    os.remove(f)
            env = dict(os.environ, LD_PRELOAD=probe, LD_PRESENT_PROBE_OUT=out, **extra)
            env.setdefault("SDL_AUDIODRIVER", "dummy")
            quiet = os.open(os.devnull, os.O_WRONLY)
            start = time.monotonic_ns()
            pid = os.posix_spawn(words[0], words, env, file_actions=[
                (os.POSIX_SPAWN_DUP2, quiet, 1), (os.POSIX_SPAWN_DUP2, quiet, 2)])
            os.waitpid(pid, 0)
            os.close(quiet)
            with open(out) as f:
                times[name].append((int(f.read()) - start) / 1e6)
    os.remove(out)
    bare = statistics.median(times["bare"])
    for name in names:
        t = sorted(times[name])
        median = statistics.median(t)
        print("%-10s median %6.2f ms  [p25 %6.2f  p75 %6.2f]  ratio %.3f" %
              (name, median, t[len(t) // 4], t[3 * len(t) // 4], median / bare))


main()
