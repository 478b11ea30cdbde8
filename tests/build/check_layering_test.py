#!/usr/bin/env python3
"""The layering check on a small tree of two folder targets, `low` below `high`: the tree as it should
be passes, and each planted tie that runs up fails it with its own message."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).with_name("check_layering.py")

# A tree that keeps every rule: high uses low's class and functions, names low's class and an outside
# one ahead, and calls low's static members inside its bodies.
CLEAN = {
    "low/shape.h": """#pragma once
struct sqlite3;
class __KVRShape;
class __KVRShape {
 public:
  static __KVRShape unit();
  double area() const;
};
namespace KVR {
double scaled(double value, double factor);
}  // namespace KVR
""",
    "low/shape.cpp": """#include "low/shape.h"
__KVRShape __KVRShape::unit() { return __KVRShape(); }
double __KVRShape::area() const { return 1.0; }
double KVR::scaled(double value, double factor) { return value * factor; }
""",
    "high/room.h": """#pragma once
#include "low/shape.h"
class __KVRShape;
class __KVRRoom {
 public:
  double floorArea() const;
};
""",
    "high/room.cpp": """#include "high/room.h"
// class __KVRHidden; in a comment is no declaration
double __KVRRoom::floorArea() const { return KVR::scaled(__KVRShape::unit().area(), 2.0); }
""",
}

PLANTED = [
    ("an include of a higher target", {"low/shape.cpp": '#include "high/room.h"\n'},
     'src/low/shape.cpp:1: includes high/room.h of velmora_high, which velmora_low does not name in its DEPS'),
    ("a class named ahead below the layer that defines it", {"low/ahead.h": "#pragma once\nclass __KVRRoom;\n"},
     "src/low/ahead.h:2: names class __KVRRoom ahead, which velmora_high defines, not velmora_low or a layer below it"),
    ("a member of a lower class defined in a higher target",
     {"high/shape_more.cpp": '#include "low/shape.h"\n\ndouble __KVRShape::area() const { return 2.0; }\n'},
     "src/high/shape_more.cpp:3: defines __KVRShape::area, a member of a class of velmora_low"),
    ("a free function declared below and defined only above",
     {"low/sizes.h": "#pragma once\nnamespace KVR {\nint roomCount(int floors);\n}\n",
      "high/sizes.cpp": '#include "low/sizes.h"\nnamespace KVR {\nint roomCount(int floors) { return floors; }\n}\n'},
     "src/low/sizes.h:3: declares function roomCount, which only velmora_high defines"),
]


def run_check(files, ties=""):
    with tempfile.TemporaryDirectory() as scratch:
        root = pathlib.Path(scratch)
        for relative, text in files.items():
            path = root / "src" / relative
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        (root / "targets.txt").write_text("velmora_low\tlow\t\t\tlow\nvelmora_high\thigh\tvelmora_low\t\thigh\n")
        (root / "layers.txt").write_text("# lowest first\nlow\nhigh\n")
        (root / "ties.txt").write_text(ties)
        result = subprocess.run([sys.executable, str(CHECK), "--src", str(root / "src"), "--targets",
                                 str(root / "targets.txt"), "--layers", str(root / "layers.txt"), "--ties",
                                 str(root / "ties.txt")], capture_output=True, text=True)
        return result.returncode, result.stdout.splitlines()


class LayeringCheckTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        code, lines = run_check(CLEAN)
        self.assertEqual((code, lines), (0, ["2 folder targets checked: ok"]))

    def test_each_planted_tie_fails_with_its_message(self):
        for what, planted, message in PLANTED:
            with self.subTest(what):
                code, lines = run_check({**CLEAN, **planted})
                self.assertEqual((code, lines), (1, [message, "2 folder targets checked: fail"]))

    def test_a_listed_tie_passes_and_a_gone_one_is_told(self):
        ahead = {"low/ahead.h": "#pragma once\nclass __KVRRoom;\n"}
        code, lines = run_check({**CLEAN, **ahead}, "# to go\nlow/ahead.h __KVRRoom\nlow/shape.h __KVRGone\n")
        self.assertEqual(code, 0)
        self.assertEqual(len(lines), 2)
        self.assertRegex(lines[0], r"^src/low/shape.h: __KVRGone no longer crosses a layer: strike it from .*ties.txt$")
        self.assertEqual(lines[1], "2 folder targets checked: ok")


if __name__ == "__main__":
    unittest.main()
