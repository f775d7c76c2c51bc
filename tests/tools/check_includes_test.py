#!/usr/bin/env python3
"""The layer check (tools/check-includes.py) on a small tree: what it refuses, named by file, line
and the two layers, and what it lets through."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                     "check-includes.py")


def run(files, doc=None):
    """The check over a tree of `files` (paths under src/), with `doc` as its architecture doc."""
    with tempfile.TemporaryDirectory() as tree:
        src = os.path.join(tree, "src")
        if doc is not None:
            files = dict(files, **{"../docs/architecture.md": doc})
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(src, path)), exist_ok=True)
            with open(os.path.join(src, path), "w", encoding="utf-8") as f:
                f.write(text)
        r = subprocess.run([sys.executable, CHECK, src], capture_output=True, text=True)
        return r.returncode, r.stderr.splitlines()


GOOD_CMAKE = """ld_library(ld_render DIRS platform/render DEPS ld_core)
ld_library(ld_ui DIRS platform/ui DEPS ld_render ${ld_backends})
"""


class CheckIncludes(unittest.TestCase):
    def test_includes_down_a_layer_within_one_and_of_libraries_pass(self):
        code, out = run({
            "CMakeLists.txt": GOOD_CMAKE,
            "platform/ui/Canvas.h": '#include "platform/render/Viewport.h"\n#include "Image.h"\n'
                                    '#include "platform/ui/Image.h"\n#include <vector>\n',
            "platform/audio/synth/Node.h": '#include "platform/audio/AudioClip.h"\n',
            "app/web/WebMain.cpp": '#include "app/Desktop.h"\n#include "level/Reset.h"\n'
                                   '#include "nlohmann/json.hpp"\n',
        })
        self.assertEqual((code, out), (0, []))

    def test_each_include_up_or_sideways_is_named_with_its_line_and_layers(self):
        code, out = run({
            "CMakeLists.txt": GOOD_CMAKE,
            "platform/render/RenderPass.cpp": '#include "platform/core/World.h"\n'
                                              '#include "platform/ui/Button.h"\n',
            "field/MapManager.cpp": '// a comment\n  #  include "frontend/MenuManager.h"\n',
            "platform/prefs/PrefsFormat.cpp": '#include "platform/core/Escape.h"\n',
        })
        self.assertEqual(code, 1)
        self.assertIn('src/platform/render/RenderPass.cpp:2: includes "platform/ui/Button.h": '
                      'platform/render (layer 5) may not include platform/ui (layer 6, up)', out)
        self.assertIn('src/field/MapManager.cpp:2: includes "frontend/MenuManager.h": field '
                      '(layer 12) may not include frontend (layer 12, sideways)', out)
        self.assertIn('src/platform/prefs/PrefsFormat.cpp:1: includes "platform/core/Escape.h": '
                      'platform/prefs (layer 2) may not include platform/core (layer 3, up)', out)
        self.assertEqual(len(out), 4, out)  # the three and the count

    def test_a_file_outside_every_layer_is_refused(self):
        code, out = run({"CMakeLists.txt": GOOD_CMAKE, "tools/Helper.cpp": ""})
        self.assertEqual(code, 1)
        self.assertIn("src/tools/Helper.cpp: in no layer", out[0])

    def test_a_library_mixing_layers_or_linking_up_is_refused(self):
        code, out = run({"CMakeLists.txt": """ld_library(ld_core DIRS platform/core)
ld_library(ld_render DIRS platform/render platform/ui
  DEPS ld_core)
ld_library(ld_anim DIRS platform/anim DEPS ld_core ld_physics)
ld_library(ld_physics DIRS platform/physics DEPS ld_core)
"""})
        self.assertEqual(code, 1)
        self.assertIn("src/CMakeLists.txt:2: ld_render is built from platform/render, platform/ui:"
                      " one library per layer of tools/check-includes.py", out)
        self.assertIn("src/CMakeLists.txt:4: ld_anim links ld_physics: platform/anim (layer 4) "
                      "may not link platform/physics (layer 4, sideways)", out)

    def test_the_docs_picture_must_show_the_table(self):
        with open(os.path.join(os.path.dirname(CHECK), "..", "docs", "architecture.md"),
                  encoding="utf-8") as f:
            doc = f.read()
        self.assertEqual(run({"CMakeLists.txt": GOOD_CMAKE}, doc), (0, []))
        # The physics drawn on a row of its own, below the animation and the audio.
        moved = doc.replace(" platform/anim/", " -----\n platform/anim/", 1)
        self.assertNotEqual(moved, doc)
        code, out = run({"CMakeLists.txt": GOOD_CMAKE}, moved)
        self.assertEqual(code, 1)
        self.assertEqual(out[0], 'docs/architecture.md: the picture under "## Layers" shows '
                         'platform/anim platform/audio as layer 4 (counted from the bottom); '
                         'tools/check-includes.py has platform/anim platform/audio '
                         'platform/physics')


if __name__ == "__main__":
    unittest.main()
