#!/usr/bin/env python3
"""Draws Lane Dash's icons from the game's own art: the runner's sprite and palette
(content/sprites/runner.json) on the main menu's sky colour (the camera background of
content/scenes/MainMenu.json). Both the desktop install and the web build use these files.

Usage: tools/make-icons.py OUTDIR [--content DIR]

Writes into OUTDIR:
  lanedash-48.png lanedash-64.png lanedash-128.png lanedash-256.png lanedash-512.png
      the launcher icon at the hicolor theme's sizes (a rounded square, the runner on it);
      lanedash-512.png is also the web manifest's 512 px "any" icon
  lanedash-192.png            the web manifest's 192 px "any" icon
  lanedash-maskable-512.png   the web manifest's "maskable" icon: the sky fills the whole
                              square and the runner stays inside the central safe circle
                              (80 % of the width), so any mask shape keeps all of it
  lanedash.svg                the scalable icon, the same drawing as the 512 px one

Only Python's standard library; the output depends on the content alone (no time stamps), so
the same content gives the same bytes.
"""
import argparse
import json
import math
import pathlib
import struct
import sys
import zlib

SQUARE_SIZES = (48, 64, 128, 192, 256, 512)
MASKABLE_SIZE = 512


class ArtError(Exception):
    pass


def parse_colour(text, where):
    if not (isinstance(text, str) and len(text) == 7 and text[0] == "#"):
        raise ArtError(f"{where}: colour '{text}' is not #rrggbb")
    try:
        return tuple(int(text[i : i + 2], 16) for i in (1, 3, 5))
    except ValueError:
        raise ArtError(f"{where}: colour '{text}' is not #rrggbb") from None


def load_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except OSError as e:
        raise ArtError(f"{path}: cannot read it ({e.strerror})") from None
    except json.JSONDecodeError as e:
        raise ArtError(f"{path}: not JSON ({e})") from None


def load_sprite(path):
    """The sprite as rows of colours (None where it is transparent)."""
    art = load_json(path)
    palette = art.get("palette") if isinstance(art, dict) else None
    rows = art.get("rows") if isinstance(art, dict) else None
    if not isinstance(palette, dict) or not isinstance(rows, list) or not rows:
        raise ArtError(f"{path}: needs a 'palette' object and a list of 'rows'")
    colours = {k: parse_colour(v, f"{path}: palette '{k}'") for k, v in palette.items()}
    grid = []
    for y, row in enumerate(rows):
        if not isinstance(row, str) or len(row) != len(rows[0]):
            raise ArtError(f"{path}: row {y} is not a string as long as the first")
        line = []
        for ch in row:
            if ch == ".":
                line.append(None)
            elif ch in colours:
                line.append(colours[ch])
            else:
                raise ArtError(f"{path}: row {y} uses '{ch}', which the palette lacks")
        grid.append(line)
    return grid


def camera_background(path):
    """The background colour of the first Camera in a scene."""
    scene = load_json(path)
    stack = list(scene.get("objects", [])) if isinstance(scene, dict) else []
    while stack:
        obj = stack.pop(0)
        if not isinstance(obj, dict):
            continue
        for comp in obj.get("components", []):
            if isinstance(comp, dict) and comp.get("type") == "Camera" and "background" in comp:
                return parse_colour(comp["background"], f"{path}: Camera background")
        stack.extend(obj.get("children", []))
    raise ArtError(f"{path}: no Camera with a background")


class Layout:
    """Where the rounded square and the runner go on a canvas of `size` pixels."""

    def __init__(self, size, sprite, maskable):
        self.size = size
        rows, cols = len(sprite), len(sprite[0])
        cells = max(rows, cols)
        if maskable:
            # The sprite's bounding square inside the safe circle of diameter 0.8 * size.
            self.margin, self.radius = 0, 0
            self.scale = max(1, math.floor(size * 0.8 / math.sqrt(2) / cells))
        else:
            # A sixteenth of a margin around the square and around the runner inside it; the
            # runner drawn at a whole number of pixels per cell, so it stays crisp.
            self.margin = size / 16
            self.radius = size * 0.18
            self.scale = max(1, size * 12 // 16 // cells)
        self.left = (size - cols * self.scale) // 2
        self.top = (size - rows * self.scale) // 2


def square_coverage(layout, x, y):
    """How much of pixel (x, y) the rounded square covers, 0..1 (edges antialiased)."""
    m, r, s = layout.margin, layout.radius, layout.size
    cx, cy = x + 0.5, y + 0.5
    if r == 0:
        return 1.0 if m <= cx < s - m and m <= cy < s - m else 0.0
    # Distance outside the rounded rectangle (negative inside), then a one-pixel ramp.
    half = s / 2 - m
    qx = abs(cx - s / 2) - (half - r)
    qy = abs(cy - s / 2) - (half - r)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return min(1.0, max(0.0, 0.5 - outside))


def render_rgba(sprite, sky, size, maskable):
    layout = Layout(size, sprite, maskable)
    rows = []
    for y in range(size):
        row = bytearray(size * 4)
        for x in range(size):
            a = square_coverage(layout, x, y)
            if a > 0:
                row[x * 4 : x * 4 + 4] = bytes((*sky, round(a * 255)))
        sy = (y - layout.top) // layout.scale
        if 0 <= y - layout.top and sy < len(sprite):
            for sx, colour in enumerate(sprite[sy]):
                if colour is None:
                    continue
                x0 = layout.left + sx * layout.scale
                row[x0 * 4 : (x0 + layout.scale) * 4] = bytes((*colour, 255)) * layout.scale
        rows.append(bytes(row))
    return rows


def png_bytes(rows, size):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\x00" + r for r in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", header)
        + chunk(b"IDAT", zlib.compress(raw, 9))
        + chunk(b"IEND", b"")
    )


def hex_colour(c):
    return "#%02x%02x%02x" % c


def svg_text(sprite, sky, size=512):
    layout = Layout(size, sprite, maskable=False)
    side = size - 2 * layout.margin
    out = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
        f'viewBox="0 0 {size} {size}">',
        "<title>Lane Dash</title>",
        f'<rect x="{layout.margin:g}" y="{layout.margin:g}" width="{side:g}" height="{side:g}" '
        f'rx="{layout.radius:g}" fill="{hex_colour(sky)}"/>',
        '<g shape-rendering="crispEdges">',
    ]
    k = layout.scale
    for sy, row in enumerate(sprite):
        sx = 0
        while sx < len(row):
            colour = row[sx]
            run = 1
            while sx + run < len(row) and row[sx + run] == colour:
                run += 1
            if colour is not None:
                out.append(
                    f'<rect x="{layout.left + sx * k}" y="{layout.top + sy * k}" '
                    f'width="{run * k}" height="{k}" fill="{hex_colour(colour)}"/>'
                )
            sx += run
    out += ["</g>", "</svg>", ""]
    return "\n".join(out)


def main(argv):
    here = pathlib.Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description="Draw Lane Dash's icons from its content.")
    parser.add_argument("outdir", type=pathlib.Path)
    parser.add_argument("--content", type=pathlib.Path, default=here.parent / "content")
    args = parser.parse_args(argv)
    try:
        sprite = load_sprite(args.content / "sprites" / "runner.json")
        sky = camera_background(args.content / "scenes" / "MainMenu.json")
    except ArtError as e:
        print(f"make-icons: {e}", file=sys.stderr)
        return 1
    args.outdir.mkdir(parents=True, exist_ok=True)
    files = {f"lanedash-{s}.png": (s, False) for s in SQUARE_SIZES}
    files[f"lanedash-maskable-{MASKABLE_SIZE}.png"] = (MASKABLE_SIZE, True)
    for name, (size, maskable) in files.items():
        data = png_bytes(render_rgba(sprite, sky, size, maskable), size)
        (args.outdir / name).write_bytes(data)
    (args.outdir / "lanedash.svg").write_text(svg_text(sprite, sky), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
