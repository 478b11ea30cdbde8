#!/usr/bin/env python3
"""Checks the folder layering under src/: every header a file includes belongs to its own target or
to a folder target that its target names directly (DEPS in its CMakeLists), the named targets
respect the layer order, and the graph of them has no cycle. Names cross layers only downwards too:
a class named ahead (`class X;`) in one target is defined in it or in a lower layer, and a function
declared in one target is defined there or lower, never only in a higher layer's sources. The ties
still to go are listed (--ties, one "file name" a line) and let through; any other fails.

The targets file comes from the configure step, one line per folder target:
    target<TAB>folder<TAB>named targets<TAB>extra include roots
Folders are relative to src/; a subfolder with a target of its own belongs
to that target, everything else to the nearest folder above it that has one."""
import argparse
import pathlib
import re
import sys

import declaration_scan

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inc"}


class Target:
    def __init__(self, name, folder, deps, roots, source_dirs):
        self.name, self.folder, self.deps, self.roots = name, folder, deps, roots
        self.source_dirs = source_dirs  # where its sources lie: its folder and subfolders it adds


def read_targets(path):
    targets = {}
    for line in pathlib.Path(path).read_text().splitlines():
        if not line.strip():
            continue
        name, folder, deps, roots, source_dirs = (line.split("\t") + ["", "", "", ""])[:5]
        targets[name] = Target(name, pathlib.PurePosixPath(folder), deps.split(), roots.split(),
                               [pathlib.PurePosixPath(d) for d in source_dirs.split()])
    return targets


def read_layer_lines(path):
    """The folders of each layer, lowest first; # starts a comment."""
    lines = (line.split("#")[0].split() for line in pathlib.Path(path).read_text().splitlines())
    return [folders for folders in lines if folders]


def read_layers(path):
    """One layer per line, lowest first; targets on one line may not use each other."""
    return {"velmora_" + folder: index for index, folders in enumerate(read_layer_lines(path)) for folder in folders}


def owner(targets, relative):
    """The target with the deepest folder that holds the path (relative to src/)."""
    best = None
    for target in targets.values():
        folder = target.folder
        if folder.parts and relative.parts[:len(folder.parts)] == folder.parts:
            if best is None or len(folder.parts) > len(best.folder.parts):
                best = target
    return best


def find_cycle(targets):
    state = {}
    stack = []

    def visit(name):
        state[name] = "open"
        stack.append(name)
        for dep in targets[name].deps:
            if dep not in targets:
                continue
            if state.get(dep) == "open":
                return stack[stack.index(dep):] + [dep]
            if dep not in state:
                cycle = visit(dep)
                if cycle:
                    return cycle
        stack.pop()
        state[name] = "done"
        return None

    for name in sorted(targets):
        if name not in state:
            cycle = visit(name)
            if cycle:
                return cycle
    return None


def resolve(src, including, quoted, path, targets):
    """The file under src/ an include names, or None for outside headers. A header generated into the
    build tree counts as its folder's when the path starts with a target's folder."""
    candidates = ([including.parent / path] if quoted else []) + [src / path]
    candidates += [src / root / path for target in targets.values() for root in target.roots]
    for candidate in candidates:
        if candidate.is_file():
            return candidate.resolve().relative_to(src.resolve())
    relative = pathlib.PurePosixPath(path)
    if quoted and len(relative.parts) > 1 and owner(targets, relative) is not None:
        return relative
    return None


def read_ties(path):
    """The ties still to go: (file relative to src/, name) per line; # starts a comment."""
    ties = set()
    for line in pathlib.Path(path).read_text().splitlines() if path else []:
        fields = line.split("#")[0].split()
        if fields:
            ties.add((pathlib.PurePosixPath(fields[0]), fields[1]))
    return ties


def layer_of(layers, target):
    return layers.get(target.name, len(layers))


def defined_below_or_in(home, places, layers):
    """Whether one of the targets that define a name is the file's own or in a lower layer."""
    return any(place is home or layer_of(layers, place) < layer_of(layers, home) for place in places)


def check_declarations(scans, layers):
    """scans: (relative path, owning target, scan) for every source. (file, name, error) for each name
    that a lower target uses but only a higher one defines."""
    classes, functions = {}, {}
    for _, home, found in scans:
        for entry in found.defined_classes:
            classes.setdefault(entry.name, set()).add(home)
    for _, home, found in scans:
        for entry in found.defined_functions:
            if entry.qualifier not in classes:  # a free function, maybe named with its namespace
                functions.setdefault(entry.name, set()).add(home)
    errors = []
    for relative, home, found in scans:
        for entry in found.declared_classes:
            places = classes.get(entry.name, set())
            if places and not defined_below_or_in(home, places, layers):
                errors.append((relative, entry.name,
                               f"src/{relative}:{entry.line}: names class {entry.name} ahead, which "
                               f"{' and '.join(sorted(p.name for p in places))} defines, not {home.name} "
                               f"or a layer below it"))
        for entry in found.defined_functions:
            places = classes.get(entry.qualifier, set())
            if places and home not in places:
                errors.append((relative, f"{entry.qualifier}::{entry.name}",
                               f"src/{relative}:{entry.line}: defines {entry.qualifier}::{entry.name}, a member "
                               f"of a class of {' and '.join(sorted(p.name for p in places))}"))
        if relative.suffix != ".h":
            continue
        for entry in found.declared_functions:
            if entry.qualifier:
                continue
            places = functions.get(entry.name, set())
            if places and not defined_below_or_in(home, places, layers):
                errors.append((relative, entry.name,
                               f"src/{relative}:{entry.line}: declares function {entry.name}, which only "
                               f"{' and '.join(sorted(p.name for p in places))} defines"))
    return errors


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--src", required=True)
    parser.add_argument("--targets", required=True)
    parser.add_argument("--layers", required=True)
    parser.add_argument("--ties")
    args = parser.parse_args()
    src = pathlib.Path(args.src)
    targets = read_targets(args.targets)
    layers = read_layers(args.layers)
    errors = []

    cycle = find_cycle(targets)
    if cycle:
        errors.append("the folder targets use each other in a cycle: " + " -> ".join(cycle))
    for target in targets.values():
        if target.name not in layers:
            errors.append(f"{target.name} has no place in the layer order ({args.layers})")
            continue
        for dep in target.deps:
            if dep in layers and layers[dep] >= layers[target.name]:
                errors.append(f"{target.name} names {dep}, which is not in a layer below it")

    scans = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = pathlib.PurePosixPath(path.relative_to(src).as_posix())
        if len(relative.parts) == 1:
            continue  # the shared library's own unit, which links every folder
        home = owner(targets, relative)
        if home is None:
            errors.append(f"src/{relative}: no folder target holds it")
            continue
        built_here = relative.parent == home.folder or relative.parent in home.source_dirs
        if path.suffix != ".h" and not built_here and path.suffix != ".inc":
            errors.append(f"src/{relative}: no target builds it (a subfolder with sources needs its own "
                          f"CMakeLists.txt with velmora_add_library)")
        text = path.read_text(encoding="utf-8", errors="replace")
        scans.append((relative, home, declaration_scan.scan(text)))
        for number, line in enumerate(text.splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            included = resolve(src, path, match.group(1) == '"', match.group(2), targets)
            if included is None:
                continue
            used = owner(targets, pathlib.PurePosixPath(included))
            if used is None or used is home or used.name in home.deps:
                continue
            errors.append(f"src/{relative}:{number}: includes {match.group(2)} of {used.name}, which "
                          f"{home.name} does not name in its DEPS")

    ties = read_ties(args.ties)
    crossing = check_declarations(scans, layers)
    errors += [message for relative, name, message in crossing if (relative, name) not in ties]
    for relative, name in sorted(ties - {(relative, name) for relative, name, _ in crossing}):
        print(f"src/{relative}: {name} no longer crosses a layer: strike it from {args.ties}")
    for error in errors:
        print(error)
    print(f"{len(targets)} folder targets checked: {'fail' if errors else 'ok'}")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
