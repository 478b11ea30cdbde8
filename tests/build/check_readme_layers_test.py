#!/usr/bin/env python3
"""The README's layer check on small READMEs: a list that tells the order passes, and one that differs
from it in any way fails."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).with_name("check_readme_layers.py")
LAYERS = "# lowest first\nfoundation\ngeometry storage  # one line, two folders\ncore\n"


def readme(block):
    return f"# Project\n\n## Layout\n\nThe layers:\n\n```\n{block}```\n\n## Next\n\n```\nnot read\n```\n"


CASES = [
    ("the same layers, with notes", "foundation\ngeometry, storage   shared models\ncore               wires\n", 0),
    ("a folder on the wrong line", "foundation\ngeometry\nstorage\ncore\n", 1),
    ("a folder missing", "foundation\ngeometry\ncore\n", 1),
    ("two layers swapped", "geometry, storage\nfoundation\ncore\n", 1),
    ("a layer too many", "foundation\ngeometry, storage\ncore\njni\n", 1),
]


def run_check(text):
    with tempfile.TemporaryDirectory() as scratch:
        root = pathlib.Path(scratch)
        (root / "README.md").write_text(text)
        (root / "layers.txt").write_text(LAYERS)
        result = subprocess.run([sys.executable, str(CHECK), "--readme", str(root / "README.md"), "--layers",
                                 str(root / "layers.txt")], capture_output=True, text=True)
        return result.returncode, result.stdout


class ReadmeLayersTest(unittest.TestCase):
    def test_the_list_must_tell_the_order(self):
        for what, block, code in CASES:
            with self.subTest(what):
                self.assertEqual(run_check(readme(block))[0], code)

    def test_a_difference_is_shown_as_the_lines_to_change(self):
        code, output = run_check(readme("foundation\ngeometry\nstorage\ncore\n"))
        self.assertEqual(code, 1)
        self.assertIn("-geometry\n-storage\n+geometry, storage\n", output)

    def test_a_layout_without_a_list_fails(self):
        self.assertEqual(run_check("# Project\n\n## Layout\n\nNo list.\n")[0], 1)


if __name__ == "__main__":
    unittest.main()
