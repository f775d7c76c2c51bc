#!/usr/bin/env python3
"""Writes the game's manual page from its own --help, so the two never disagree.

Usage: tools/make-manpage.py PROGRAM TEMPLATE OUT [--version V]

Runs `PROGRAM --help` and fills TEMPLATE (roff with @SYNOPSIS@, @DESCRIPTION@, @OPTIONS@ and
@VERSION@ in it) with what the help says: its usage line, the lines after it and the option
table. OUT ending in .gz is written compressed (with no time stamp, so the same help gives the
same bytes). Only Python's standard library.
"""
import argparse
import gzip
import re
import subprocess
import sys

OPTION = re.compile(r"^  (--[a-z-]+)(?: (\S+))?\s{2,}(.*)$")


def roff(text):
    """Plain text as roff: backslashes and minus signs escaped, no line read as a request."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def parse_help(help_text):
    lines = help_text.splitlines()
    if not lines or not lines[0].startswith("usage: "):
        raise ValueError("the help does not start with 'usage: '")
    words = lines[0][len("usage: ") :].split()
    description, options = [], []
    for line in lines[1:]:
        m = OPTION.match(line)
        if m:
            options.append(m.groups())
        elif line.strip() and not options:
            description.append(line.strip())
        elif line.strip():
            raise ValueError(f"a help line that is no option: '{line}'")
    if not options:
        raise ValueError("the help lists no options")
    return words, description, options


def fill(template, version, words, description, options):
    synopsis = ".B " + roff(words[0]) + "\n" + "\n".join(roff(w) for w in words[1:])
    table = []
    for flag, arg, text in options:
        head = "\\fB" + roff(flag) + "\\fR" + (" \\fI" + roff(arg) + "\\fR" if arg else "")
        table += [".TP", head, roff(text[:1].upper() + text[1:]) + "."]
    out = template
    for key, value in (
        ("@SYNOPSIS@", synopsis),
        ("@DESCRIPTION@", "\n".join(roff(d) for d in description)),
        ("@OPTIONS@", "\n".join(table)),
        ("@VERSION@", version),
    ):
        out = out.replace(key, value)
    return out


def main(argv):
    parser = argparse.ArgumentParser(description="Write the manual page from --help.")
    parser.add_argument("program")
    parser.add_argument("template")
    parser.add_argument("out")
    parser.add_argument("--version", default="")
    args = parser.parse_args(argv)
    try:
        run = subprocess.run([args.program, "--help"], capture_output=True, text=True, check=True)
        words, description, options = parse_help(run.stdout)
        with open(args.template, encoding="utf-8") as f:
            page = fill(f.read(), args.version, words, description, options)
    except (OSError, subprocess.CalledProcessError, ValueError) as e:
        print(f"make-manpage: {e}", file=sys.stderr)
        return 1
    data = page.encode("utf-8")
    if args.out.endswith(".gz"):
        with open(args.out, "wb") as raw, gzip.GzipFile("", "wb", 9, raw, mtime=0) as z:
            z.write(data)
    else:
        with open(args.out, "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
