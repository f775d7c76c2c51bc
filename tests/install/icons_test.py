#!/usr/bin/env python3
"""tools/make-icons.py: the icons are drawn from the content given, at the sizes their names
say, the launcher icons with clear corners, the maskable one full-bleed with everything but the
sky inside the safe circle; bad art is refused naming its file."""
import json
import pathlib
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.dom.minidom
import zlib

TOOL = pathlib.Path(__file__).resolve().parents[2] / "tools" / "make-icons.py"
GAME_CONTENT = TOOL.parents[1] / "content"
PNGS = [f"lanedash-{s}.png" for s in (48, 64, 128, 192, 256, 512)] + ["lanedash-maskable-512.png"]


def read_png(path):
    """(size, rows of (r, g, b, a)) of an 8-bit RGBA PNG with no filtering, as the tool writes."""
    data = path.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, chunks = 8, {}
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind = data[pos + 4 : pos + 8]
        chunks[kind] = chunks.get(kind, b"") + data[pos + 8 : pos + 8 + length]
        pos += 12 + length
    w, h, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    assert (depth, colour) == (8, 6) and w == h, path
    raw = zlib.decompress(chunks[b"IDAT"])
    stride = 1 + 4 * w
    rows = []
    for y in range(h):
        line = raw[y * stride : (y + 1) * stride]
        assert line[0] == 0, "unfiltered rows"
        rows.append([tuple(line[1 + 4 * x : 5 + 4 * x]) for x in range(w)])
    return w, rows


def make(outdir, content=GAME_CONTENT):
    return subprocess.run(
        [sys.executable, str(TOOL), str(outdir), "--content", str(content)],
        capture_output=True, text=True,
    )


def write_content(root, sprite, sky="#102030"):
    (root / "sprites").mkdir(parents=True)
    (root / "scenes").mkdir()
    (root / "sprites" / "runner.json").write_text(json.dumps(sprite))
    menu = {"objects": [{"name": "Pivot", "children": [
        {"name": "Cam", "components": [{"type": "Camera", "background": sky}]}]}]}
    (root / "scenes" / "MainMenu.json").write_text(json.dumps(menu))


class GameIcons(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        cls.out = pathlib.Path(cls.dir.name)
        run = make(cls.out)
        assert run.returncode == 0, run.stderr

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def test_every_icon_has_the_size_its_name_says(self):
        for name in PNGS:
            size, _ = read_png(self.out / name)
            self.assertEqual(size, int(name.rsplit("-", 1)[1][:-4]), name)
        svg = xml.dom.minidom.parse(str(self.out / "lanedash.svg")).documentElement
        self.assertEqual(svg.getAttribute("viewBox"), "0 0 512 512")

    def test_launcher_icons_have_clear_corners_and_the_runner_in_the_middle(self):
        for name in PNGS[:-1]:
            size, rows = read_png(self.out / name)
            for x, y in ((0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1)):
                self.assertEqual(rows[y][x][3], 0, f"{name} corner {x},{y}")
            self.assertEqual(rows[size // 2][size // 2][3], 255, name)

    def test_maskable_icon_keeps_everything_but_the_sky_in_the_safe_circle(self):
        size, rows = read_png(self.out / "lanedash-maskable-512.png")
        sky = rows[0][0]
        centre, radius = size / 2, 0.4 * size
        drawn = 0
        for y, row in enumerate(rows):
            for x, px in enumerate(row):
                self.assertEqual(px[3], 255, f"full bleed at {x},{y}")
                if px != sky:
                    drawn += 1
                    d2 = (x + 0.5 - centre) ** 2 + (y + 0.5 - centre) ** 2
                    self.assertLessEqual(d2, radius**2, f"outside the safe circle at {x},{y}")
        self.assertGreater(drawn, size * size // 10)


class FromTheContent(unittest.TestCase):
    def test_the_sprite_and_the_sky_come_from_the_content_given(self):
        with tempfile.TemporaryDirectory() as d:
            root = pathlib.Path(d)
            write_content(root / "c", {"palette": {"r": "#ff0000"}, "rows": ["r.", ".r"]})
            self.assertEqual(make(root / "out", root / "c").returncode, 0)
            size, rows = read_png(root / "out" / "lanedash-maskable-512.png")
            colours = {px for row in rows for px in row}
            self.assertEqual(colours, {(0x10, 0x20, 0x30, 255), (255, 0, 0, 255)})
            self.assertIn('fill="#ff0000"', (root / "out" / "lanedash.svg").read_text())

    def test_bad_art_is_refused_naming_the_file_and_the_fault(self):
        cases = [
            ({"palette": {"r": "#ff0000"}, "rows": ["rx"]}, "row 0 uses 'x', which the palette lacks"),
            ({"palette": {"r": "red"}, "rows": ["r"]}, "colour 'red' is not #rrggbb"),
            ({"rows": ["r"]}, "needs a 'palette' object and a list of 'rows'"),
            ({"palette": {"r": "#ff0000"}, "rows": ["rr", "r"]}, "row 1 is not a string as long"),
        ]
        for sprite, message in cases:
            with self.subTest(message), tempfile.TemporaryDirectory() as d:
                root = pathlib.Path(d)
                write_content(root / "c", sprite)
                run = make(root / "out", root / "c")
                self.assertEqual(run.returncode, 1)
                self.assertIn("sprites/runner.json", run.stderr)
                self.assertIn(message, run.stderr)
                self.assertFalse((root / "out").exists(), "nothing written")


if __name__ == "__main__":
    unittest.main()
