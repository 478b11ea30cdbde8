#!/usr/bin/env python3
"""Checks that a shared library exports exactly JNI_OnLoad, JNI_OnUnload and the natives that the
given Java sources declare, under the names the virtual machine looks up. javac -h writes those
names (class nesting, overloads, escapes), so this script does not mangle names itself."""
import argparse
import pathlib
import re
import subprocess
import sys
import tempfile

ENTRY_POINTS = {"JNI_OnLoad", "JNI_OnUnload"}
# A native method declaration (javac finds the exact ones; this only picks the files to hand it).
NATIVE_METHOD = re.compile(r"\bnative\s+[\w<>\[\].,?@\s]+?\s+\w+\s*\(")


def exported_symbols(nm, library):
    out = subprocess.run([nm, "-D", "--defined-only", "-P", library], check=True,
                         capture_output=True, text=True).stdout
    return {line.split()[0].split("@")[0] for line in out.splitlines() if line.strip()}


def declared_natives(javac, roots, classpath):
    files = [str(p) for root in roots for p in sorted(pathlib.Path(root).rglob("*.java"))
             if NATIVE_METHOD.search(p.read_text(encoding="utf-8"))]
    if not files:
        return set()
    with tempfile.TemporaryDirectory() as work:
        headers = pathlib.Path(work, "h")
        command = [javac, "-h", str(headers), "-d", str(pathlib.Path(work, "classes")), "-implicit:none",
                   "-proc:none", "-nowarn", "-Xlint:none", "-encoding", "UTF-8",
                   "-sourcepath", ":".join(roots)]
        if classpath:
            command += ["-cp", classpath]
        subprocess.run(command + files, check=True)
        names = set()
        for header in headers.glob("*.h"):
            names.update(re.findall(r"JNICALL (Java_\w+)", header.read_text(encoding="utf-8")))
        return names


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--library", required=True)
    parser.add_argument("--nm", default="nm")
    parser.add_argument("--javac", default="javac")
    parser.add_argument("--classpath", default="")
    parser.add_argument("roots", nargs="+", help="source roots of the Java classes whose natives it holds")
    args = parser.parse_args()

    exported = exported_symbols(args.nm, args.library)
    expected = declared_natives(args.javac, args.roots, args.classpath) | ENTRY_POINTS
    missing = sorted(expected - exported)
    extra = sorted(exported - expected)
    for name in missing:
        print(f"declared but not exported: {name}")
    for name in extra:
        print(f"exported but not a JNI entry point: {name}")
    print(f"{args.library}: {len(exported)} exported symbols, {len(expected)} expected")
    return 1 if missing or extra else 0


if __name__ == "__main__":
    sys.exit(main())
