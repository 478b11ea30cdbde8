#!/usr/bin/env python3
"""Checks that the layer list in the README's "Layout" section (its first fenced block: one layer a
line, folders joined by ", ", then at least two blanks before any note) names the same folders, in
the same layers and order, as the layer order that the layering check reads."""
import argparse
import difflib
import pathlib
import re
import sys

from check_layering import read_layer_lines


def readme_layers(path):
    """The layers of the Layout section's first fenced block; None when there is no such block."""
    text = pathlib.Path(path).read_text()
    section = re.search(r"^## Layout\n(.*?)(?=^## |\Z)", text, re.S | re.M)
    block = section and re.search(r"^```[^\n]*\n(.*?)^```", section.group(1), re.S | re.M)
    if not block:
        return None
    layers = []
    for line in block.group(1).splitlines():
        folders = re.split(r"\s{2,}", line.strip())[0]
        if folders:
            layers.append([folder.strip() for folder in folders.split(",")])
    return layers


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--readme", required=True)
    parser.add_argument("--layers", required=True)
    args = parser.parse_args()
    wanted = read_layer_lines(args.layers)
    told = readme_layers(args.readme)
    if told is None:
        print(f"{args.readme}: the Layout section has no layer list")
        return 1
    # The lines that differ, as the README would have to change: - as it tells, + as the order holds.
    errors = [line for line in difflib.unified_diff([", ".join(layer) for layer in told],
                                                    [", ".join(layer) for layer in wanted], args.readme,
                                                    args.layers, lineterm="", n=0)]
    for error in errors:
        print(error)
    print(f"{len(wanted)} layers compared with the README: {'fail' if errors else 'ok'}")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
