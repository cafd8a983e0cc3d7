#!/usr/bin/env python3
"""Embeds what instance-gen --package writes as source into one C++ file.

A contest system builds a package's programs with `c++` alone, so each is shipped as one
self-contained file: its quoted includes (#include "...") expanded in place, each header
once (they all hold #pragma once), angle includes left as they are. A quoted include is
looked for beside the including file, then in the room's folder, the project's root and
common/, as the build finds it. The embedded files, by key:

  program/<name>                     a program of the suite (its entry file, expanded)
  <room>/solutions/<kind>/<file>     a room's reference, wrong and slow solutions
  <room>/validator                   the room's statement validator with the input
                                     validator's main part (toolkit/input_validator.hpp);
                                     instance-gen appends the limits and main()
  <room>/validator-call              the validator's function ("rangexor_statement::fault")
  <room>/output_validator            <room>/problem/output_validator.cpp, where there is one
  <room>/output_visualizer           <room>/problem/output_visualizer.cpp, where there is one
  <room>/statement.md                <room>/problem/statement.en.md as it is
  <room>/statement.tex               the same converted to LaTeX by pandoc (with --pandoc)

Every text is the bytes of the sources alone (paths relative to the root), so the tool
writes the same on every machine.

Usage: package_sources.py --root DIR --out FILE [--pandoc PATH] --rooms ROOM...
       --programs NAME=ENTRY...
"""

import argparse
import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"\s*$')
PRAGMA_ONCE = re.compile(r'^\s*#\s*pragma\s+once\s*$')


class Expander:
    def __init__(self, root, room):
        self.root = root
        self.room = room
        self.done = set()

    def find(self, name, beside):
        for folder in (beside, os.path.join(self.root, self.room), self.root, os.path.join(self.root, "common")):
            path = os.path.normpath(os.path.join(folder, name))
            if os.path.isfile(path):
                return path
        raise SystemExit(f"package_sources.py: #include \"{name}\" (in {self.relative(beside)}) is not found")

    def relative(self, path):
        return os.path.relpath(path, self.root).replace(os.sep, "/")

    def expand(self, path):
        """The file with its quoted includes expanded (each file once)."""
        self.done.add(path)
        out = []
        with open(path, encoding="utf-8") as f:
            for line in f.read().splitlines():
                if PRAGMA_ONCE.match(line):
                    continue
                m = INCLUDE.match(line)
                if not m:
                    out.append(line)
                    continue
                header = self.find(m.group(1), os.path.dirname(path))
                if header in self.done:
                    continue
                out.append(f"// ---- {self.relative(header)} ----")
                out.append(self.expand(header).rstrip("\n"))
                out.append(f"// ---- end of {self.relative(header)} ----")
        return "\n".join(out) + "\n"


def expanded(root, room, path, lead=""):
    e = Expander(root, room)
    return (lead + e.expand(path)).replace("\r\n", "\n")


def literal(text):
    """A C++ expression for the bytes of `text`: raw string pieces (a compiler takes string
    literals of limited length, so long texts are split)."""
    data = text.encode("utf-8")
    delimiter = "pkg"
    while (")" + delimiter + '"').encode() in data:
        delimiter += "x"
    pieces = []
    step = 8000
    i = 0
    while i < len(data):
        j = min(i + step, len(data))
        while j < len(data) and (data[j] & 0xC0) == 0x80:   # never inside a UTF-8 sequence
            j += 1
        pieces.append(data[i:j].decode("utf-8"))
        i = j
    if not pieces:
        return '""'
    return "\n".join(f'R"{delimiter}({p}){delimiter}"' for p in pieces)


def statement_namespace(path):
    """The namespace of the validator function `fault` in a room's statement.hpp."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    at = text.find(" fault(")
    names = re.findall(r"^namespace ([A-Za-z_][A-Za-z0-9_]*) \{", text[:at], re.M) if at >= 0 else []
    if not names:
        raise SystemExit(f"package_sources.py: {path} declares no fault() in a namespace")
    return names[-1] + "::fault"


def tex(pandoc, path):
    r = subprocess.run([pandoc, "--from", "markdown", "--to", "latex", "--wrap", "preserve", path],
                       capture_output=True, text=True)
    if r.returncode != 0:
        raise SystemExit(f"package_sources.py: pandoc fails on {path}: {r.stderr.strip()}")
    text = r.stdout.replace("\r\n", "\n")
    # Headings as the problem class writes them (\section*{Input}), without pandoc's
    # anchors, and no \tightlist, which only pandoc's own template defines.
    text = re.sub(r"\\hypertarget\{[^}]*\}\{%\n(\\(?:sub)*section\{[^}]*\})\\label\{[^}]*\}\}", r"\1", text)
    text = re.sub(r"\\(?:sub)*section\{([^}]*)\}(?:\\label\{[^}]*\})?", r"\\section*{\1}", text)
    text = re.sub(r"^\\tightlist\n", "", text, flags=re.M)
    return text


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--pandoc", default="")
    ap.add_argument("--rooms", nargs="*", default=[])
    ap.add_argument("--programs", nargs="*", default=[])
    args = ap.parse_args()
    root = os.path.abspath(args.root)

    files = {}
    for entry in args.programs:
        name, _, source = entry.partition("=")
        source = os.path.abspath(source)
        room = os.path.relpath(source, root).split(os.sep)[0]
        files[f"program/{name}"] = expanded(root, room, source)
    for room in args.rooms:
        folder = os.path.join(root, room)
        solutions = os.path.join(folder, "solutions")
        if os.path.isdir(solutions):
            for kind in sorted(os.listdir(solutions)):
                sub = os.path.join(solutions, kind)
                if not os.path.isdir(sub):
                    continue
                for name in sorted(os.listdir(sub)):
                    if name.endswith(".cpp") or name.endswith(".py"):
                        path = os.path.join(sub, name)
                        files[f"{room}/solutions/{kind}/{name}"] = (
                            expanded(root, room, path) if name.endswith(".cpp") else open(path, encoding="utf-8").read())
        statement = os.path.join(folder, "problem", "statement.hpp")
        main_part = os.path.join(root, "toolkit", "input_validator.hpp")
        if os.path.isfile(statement):
            e = Expander(root, room)
            files[f"{room}/validator"] = e.expand(statement) + e.expand(main_part)
            files[f"{room}/validator-call"] = statement_namespace(statement)
        for program in ("output_validator", "output_visualizer"):
            source = os.path.join(folder, "problem", program + ".cpp")
            if os.path.isfile(source):
                files[f"{room}/{program}"] = expanded(root, room, source)
        md = os.path.join(folder, "problem", "statement.en.md")
        if os.path.isfile(md):
            with open(md, encoding="utf-8") as f:
                files[f"{room}/statement.md"] = f.read()
            if args.pandoc:
                files[f"{room}/statement.tex"] = tex(args.pandoc, md)

    out = ["// Generated by scripts/package_sources.py from the rooms' sources: do not edit.",
           '#include "tools/package_sources.hpp"', "", "namespace package_sources {", "",
           "const std::vector<file>& files()", "{", "    static const std::vector<file> list = {"]
    for key in sorted(files):
        out.append(f'        {{"{key}", {literal(files[key])}}},')
    out += ["    };", "    return list;", "}", "", "}  // namespace package_sources", ""]
    text = "\n".join(out)
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    sys.exit(main())
