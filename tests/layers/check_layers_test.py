#!/usr/bin/env python3
"""The include check itself, on small trees it writes: a clean tree passes,
and an include that breaks the room order or a layer fails with its file
and line, whether it names its file from the root or relative to the
including file."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

ORDER = """# A map

1. `text` — text routines. Uses: nothing.
2. `dialogs` — the dialogs. Uses: text.
3. `project` — new, open, save. Uses: text.
4. `mainwindow` — the frame. Uses: every room below.
"""


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


def run_checker(files, order=ORDER):
    with tempfile.TemporaryDirectory() as root:
        write(root, "docs/ARCHITECTURE.md", order)
        for room in ("text", "dialogs", "project", "mainwindow"):
            write(root, f"app/{room}/{room}.h", "#pragma once\n")
        for path, text in files.items():
            write(root, path, text)
        done = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
        return done.returncode, done.stdout


class RoomOrder(unittest.TestCase):
    def test_includes_of_own_and_lower_rooms_pass(self):
        code, out = run_checker({
            "app/project/save.cpp": '#include "app/project/project.h"\n#include "app/text/text.h"\n',
            "app/mainwindow/frame.cpp": '#include "app/project/project.h"\n#include "app/dialogs/dialogs.h"\n',
        })
        self.assertEqual((code, out), (0, ""))

    def test_an_include_reaching_up_fails_with_its_file_and_line(self):
        code, out = run_checker({
            "app/project/save.cpp": '#include "app/text/text.h"\n\n#include "app/mainwindow/mainwindow.h"\n',
        })
        self.assertEqual(code, 1)
        self.assertIn("app/project/save.cpp:3: includes app/mainwindow/mainwindow.h "
                      "(reaches up: project stands below mainwindow)", out)

    def test_two_rooms_including_each_other_fail_on_the_upward_include(self):
        code, out = run_checker({
            "app/dialogs/box.cpp": '#include "app/project/project.h"\n',
            "app/project/save.cpp": '#include "app/dialogs/dialogs.h"\n',
        })
        self.assertEqual(code, 1)
        self.assertIn("app/dialogs/box.cpp:1:", out)
        self.assertIn("app/project/save.cpp:1: includes app/dialogs/dialogs.h (project may use only text)", out)

    def test_a_relative_include_is_judged_by_the_file_it_names(self):
        code, out = run_checker({
            "app/project/save.cpp": '#include "project.h"\n#include "../text/text.h"\n'
                                    '#include "./../mainwindow/mainwindow.h"\n',
            "app/dialogs/box.cpp": '#include "../../engine/model/cells.h"\n',
            "engine/model/cells.h": "#pragma once\n",
        })
        self.assertEqual(code, 1)
        self.assertIn("app/project/save.cpp:3: includes app/mainwindow/mainwindow.h "
                      "(reaches up: project stands below mainwindow)", out)
        self.assertIn("app/dialogs/box.cpp: includes engine/model/cells.h "
                      "(app/ reaches the engine through engine/rw16.h only)", out)
        self.assertNotIn("save.cpp:1", out)
        self.assertNotIn("save.cpp:2", out)

    def test_a_relative_include_reaching_up_a_layer_fails(self):
        code, out = run_checker({
            "platform/gdi/draw.cpp": '#include "../../app/text/text.h"\n',
        })
        self.assertEqual(code, 1)
        self.assertIn("platform/gdi/draw.cpp: includes app/text/text.h", out)

    def test_a_room_missing_from_the_order_fails(self):
        code, out = run_checker({"app/printing/print.cpp": '#include "app/text/text.h"\n'})
        self.assertEqual(code, 1)
        self.assertIn("the room app/printing/ has no place in the declared order", out)


if __name__ == "__main__":
    unittest.main()
