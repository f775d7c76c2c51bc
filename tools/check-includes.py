#!/usr/bin/env python3
"""Fails when an #include in src/ runs up a layer or sideways between two layers of one row, or
when a library of src/CMakeLists.txt mixes layers or links one that is not below it, or when the
picture in docs/architecture.md ("## Layers") no longer shows the table below.

The layers, lowest first, as docs/architecture.md draws them and src/CMakeLists.txt builds them
(one library each, linking only the layers below). A directory of src/ is in the layer whose
directory is its longest prefix. A file may include its own layer's headers and those of any
layer on a lower row; layers on one row know nothing of each other. Only quoted includes of the
project's own headers are checked ("platform/core/World.h"); system and library headers are not.

Usage: tools/check-includes.py [SRC_DIR]   (default: the repository's src/)
Each fault is one line naming the file, the line and the two layers.
"""
import os
import re
import sys

# One row per line, lowest first; the directories under src/.
LAYERS = [
    ["platform/memory"],
    ["platform/time", "platform/prefs"],
    ["platform/core"],
    ["platform/physics", "platform/anim", "platform/audio"],
    ["platform/render"],
    ["platform/ui"],
    ["platform/purchasing"],
    ["platform/sdl", "platform/web"],
    ["platform/browser"],
    ["platform/engine"],
    ["level"],
    ["field", "frontend", "donations"],
    ["app"],
]

ROW = {d: row for row, dirs in enumerate(LAYERS) for d in dirs}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
LIBRARY = re.compile(r"ld_library\(([^)]*)\)")


def layer_of(path):
    """The layer directory holding `path` (relative to src/), or None."""
    best = None
    for d in ROW:
        if (path == d or path.startswith(d + "/")) and (best is None or len(d) > len(best)):
            best = d
    return best


def crossing(here, verb, there):
    """Why `here` may not `verb` `there`, a layer on its own row or above it."""
    way = "up" if ROW[there] > ROW[here] else "sideways"
    return (f"{here} (layer {ROW[here] + 1}) may not {verb} {there} (layer {ROW[there] + 1}, "
            f"{way})")


def check(src):
    faults = []
    files = 0
    for root, _, names in os.walk(src):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src)
            here = layer_of(rel)
            if here is None:
                faults.append(f"{os.path.join('src', rel)}: in no layer; add its directory "
                              f"to LAYERS in tools/check-includes.py")
                continue
            files += 1
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    # A name without a directory is beside the including file.
                    there = layer_of(target) if "/" in target else here
                    if there is None or there == here:
                        continue
                    if ROW[there] < ROW[here]:
                        continue
                    faults.append(f"src/{rel}:{number}: includes \"{target}\": "
                                  f"{crossing(here, 'include', there)}")
    return files, faults


def check_libraries(src):
    """The libraries' layers: each library's directories one layer, each of its DEPS below it."""
    cmake = os.path.join(src, "CMakeLists.txt")
    with open(cmake, encoding="utf-8") as f:
        text = f.read()
    libraries = []  # (name, line, layer)
    links = []  # (name, line, dependency)
    for m in LIBRARY.finditer(text):
        line = text.count("\n", 0, m.start()) + 1
        words = m.group(1).split()
        name, key, dirs = words[0], None, []
        for w in words[1:]:
            if w in ("DIRS", "DEPS", "PUBLIC_LIBS", "EXCLUDE"):
                key = w
            elif key == "DIRS":
                dirs.append(w)
            elif key == "DEPS" and w.startswith("ld_"):  # not ${...} lists of them
                links.append((name, line, w))
        layers = sorted({layer_of(d) or d for d in dirs})
        if len(layers) != 1 or layers[0] not in ROW:
            yield (f"src/CMakeLists.txt:{line}: {name} is built from {', '.join(layers)}: one "
                   f"library per layer of tools/check-includes.py")
            continue
        libraries.append((name, line, layers[0]))
    layer = {name: there for name, _, there in libraries}
    for name, line, dep in links:
        if name not in layer or dep not in layer:
            continue
        here, there = layer[name], layer[dep]
        if ROW[there] >= ROW[here]:
            yield f"src/CMakeLists.txt:{line}: {name} links {dep}: {crossing(here, 'link', there)}"


def check_picture(doc):
    """The doc's picture: its rows, top first, each "dir/  ld_name  what" lines between rules."""
    with open(doc, encoding="utf-8") as f:
        text = f.read()
    start = text.find("## Layers")
    begin = text.find("```\n", start) + 4
    end = text.find("```", begin)
    rows, row = [], []
    for line in text[begin:end].splitlines():
        words = line.split()
        if words and words[0].endswith("/"):
            row.append(words[0].rstrip("/"))
        elif row:
            rows.append(row)
            row = []
    if row:
        rows.append(row)
    drawn = [sorted(r) for r in reversed(rows)]
    table = [sorted(r) for r in LAYERS]
    for n in range(max(len(drawn), len(table))):
        shown = " ".join(drawn[n]) if n < len(drawn) else "nothing"
        held = " ".join(table[n]) if n < len(table) else "nothing"
        if shown != held:
            yield (f"docs/architecture.md: the picture under \"## Layers\" shows {shown} as "
                   f"layer {n + 1} (counted from the bottom); tools/check-includes.py has {held}")
            return


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "src")
    files, faults = check(src)
    faults += check_libraries(src)
    doc = os.path.join(src, "..", "docs", "architecture.md")
    if os.path.exists(doc):
        faults += check_picture(doc)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"check-includes: {len(faults)} fault(s) against the layers "
              f"(docs/architecture.md)", file=sys.stderr)
        return 1
    print(f"check-includes: {files} files, every include down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
