#!/usr/bin/env python3
"""The bundled examples: run them, check them, and keep the READMEs' examples in step.

Every room has a folder examples/. An example is a name STEM with these files:

  STEM.in            standard input (optional: without it the program reads nothing)
  STEM.args          command-line arguments, one per line, each the name of a file in
                     the same examples/ folder (optional; only tube-check takes any)
  STEM.desc          one line saying what the example shows (optional)
  STEM.ans           the standard output every program of the example must print
  STEM.err           the standard error it must print; with it the exit status must be 1
                     (without it: status 0 and nothing on standard error)
  STEM.PROG.ans      the standard output of program PROG where it differs from STEM.ans
  STEM.PROG.err      likewise for standard error

Other files there are data that a .args file names (tube-check's move lists).

Which programs an example runs on: its family is STEM up to the first dot (rangexor for
rangexor.planes). It runs on the program named like the family, on every program whose
name is the family followed by a dash (rangexor-a .. rangexor-e), and on every program
that has its own STEM.PROG.ans or STEM.PROG.err. A program with files of its own is held
to those (a missing one means empty); the others to STEM.ans and STEM.err.

READMEs: a block between the lines

  <!-- examples: ITEM ITEM ... -->
  <!-- end examples -->

is generated from the examples. An ITEM is STEM:PROG (an example of the README's own
room) or ROOM/STEM:PROG; the block shows, for each item, the example's .desc line, a
command that feeds the input to the program, and what the program prints. A command
line "    $ ..." outside such a block is refused, so no README example is hand-written; the
one exception is a session between the lines "<!-- session -->" and "<!-- end session -->"
(or "<!-- judge-session -->" / "<!-- setter-session -->" and their "<!-- end ... -->"),
real output of the tools that the tests SolverStress.ReadmeSessionIsRealOutput,
SolverJudge.ReadmeSessionIsRealOutput and JudgeData.ReadmeSetterSessionIsRealOutput check.

Usage:
  examples.py demo  --bin DIR [PROG ...]   show every example, each answer, and whether
                                           it matches; status 1 on any mismatch
  examples.py check --bin DIR [PROG ...]   the same, printing only mismatches
  examples.py readme [--check]             rewrite the README example blocks from the
                                           examples (--check: only report drift)
  examples.py inputs PROG                  the standard-input files of the examples that
                                           run on PROG, one path a line (the fuzzing corpus
                                           takes them as seeds)
  examples.py embed --out FILE --programs LIST
                                           write FILE, a C++ source holding every example
                                           that has an input, with the programs it runs on
                                           (LIST: a file naming the suite's programs, one
                                           a line): the tools' sample tests. The build
                                           runs it, so this file is the one place that
                                           says which programs an example runs on.

PROG ... lists the suite's programs: they resolve the families, and each of them must be
run by at least one example. Without the list, the executables in DIR are used.
"""

import argparse
import difflib
import os
import re
import subprocess
import sys
import textwrap
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent
FIX_COMMAND = "python3 scripts/examples.py readme"
SHOWN_LINES = 20          # lines of input or output the demo shows per example
RUN_SECONDS = 60
DESC_WIDTH = 84           # a README block wraps an example's .desc line at this width


class ExampleError(Exception):
    """An example, or a README's use of one, that does not follow the rules."""


def rooms():
    """The room folders: a room is a top-level folder holding problem/package.cpp."""
    return sorted(p.parent.parent for p in SOURCE.glob("*/problem/package.cpp")
                  if (p.parent.parent / "examples").is_dir())


def read_text(path):
    return path.read_text(encoding="utf-8") if path.exists() else None


class Example:
    def __init__(self, folder, stem):
        self.folder = folder
        self.stem = stem
        self.family = stem.split(".", 1)[0]
        self.name = f"{folder.parent.name}/examples/{stem}"
        self.input = read_text(folder / f"{stem}.in")
        self.desc = (read_text(folder / f"{stem}.desc") or "").strip()
        args = read_text(folder / f"{stem}.args")
        self.args = [] if args is None else [a for a in args.splitlines() if a.strip()]
        for a in self.args:
            if "/" in a or a.startswith(".") or not (folder / a).is_file():
                raise ExampleError(f"{self.name}.args: '{a}' is not a file in {folder.parent.name}/examples/")
        # Programs that have answer files of their own, from STEM.PROG.ans / STEM.PROG.err.
        self.own = set()
        for path in folder.glob(f"{glob_escape(stem)}.*"):
            rest = path.name[len(stem) + 1:]
            m = re.fullmatch(r"([A-Za-z0-9_-]+)\.(ans|err)", rest)
            if m and not any((folder / f"{stem}.{m.group(1)}{s}").exists() for s in (".in", ".args")):
                self.own.add(m.group(1))   # not the answer of another example, STEM.LABEL

    def runs_on(self, program):
        return program == self.family or program.startswith(self.family + "-") or program in self.own

    def programs(self, available):
        chosen = sorted(p for p in available if self.runs_on(p))
        for p in sorted(self.own - set(chosen)):
            raise ExampleError(f"{self.name}: answer for '{p}', which is not a program of the suite")
        if not chosen:
            raise ExampleError(f"{self.name}: no program runs this example")
        return chosen

    def answer_files(self, program):
        """The name, without .ans or .err, of the answer files that hold `program`."""
        if not self.runs_on(program):
            raise ExampleError(f"{self.name} does not run on {program}")
        return f"{self.stem}.{program}" if program in self.own else self.stem

    def expected(self, program):
        """(standard output, standard error, exit status) that `program` must give."""
        base = self.answer_files(program)
        out = read_text(self.folder / f"{base}.ans")
        err = read_text(self.folder / f"{base}.err")
        if out is None and err is None:
            raise ExampleError(f"{self.name}: no answer for {program} ({base}.ans)")
        return out or "", err or "", 1 if err is not None else 0

    def run(self, bin_dir, program):
        path = Path(bin_dir).resolve() / program
        if not os.access(path, os.X_OK):
            raise ExampleError(f"{program} is not built in {bin_dir}")
        stdin = open(self.folder / f"{self.stem}.in", "rb") if self.input is not None else subprocess.DEVNULL
        try:
            r = subprocess.run([str(path), *self.args], stdin=stdin, capture_output=True,
                               cwd=self.folder, timeout=RUN_SECONDS)
        finally:
            if stdin is not subprocess.DEVNULL:
                stdin.close()
        return (r.stdout.decode("utf-8", "replace"), r.stderr.decode("utf-8", "replace"), r.returncode)


def glob_escape(text):
    return re.sub(r"([*?\[])", r"[\1]", text)


def examples_of(room):
    folder = room / "examples"
    stems = {p.name[:-len(p.suffix)] for p in folder.iterdir() if p.suffix in (".in", ".args")}
    return [Example(folder, s) for s in sorted(stems)]


def all_examples():
    return [e for room in rooms() for e in examples_of(room)]


def find_example(room, stem):
    folder = room / "examples"
    if not (folder / f"{stem}.in").exists() and not (folder / f"{stem}.args").exists():
        raise ExampleError(f"no example {room.name}/examples/{stem} (.in or .args)")
    return Example(folder, stem)


# ---- demo and check ------------------------------------------------------------------

def shown(text, prefix=""):
    lines = text.splitlines()
    more = len(lines) - SHOWN_LINES
    lines = lines[:SHOWN_LINES] + ([f"... ({more} more lines)"] if more > 0 else [])
    return "".join(f"{prefix}{line}\n" for line in lines)


def describe_mismatch(example, program, want, got):
    parts = [f"!! {example.name}: {program} does not give the expected answer"]
    if want[2] != got[2]:
        parts.append(f"   exit status {got[2]}, expected {want[2]}")
    for label, w, g in (("standard output", want[0], got[0]), ("standard error", want[1], got[1])):
        if w != g:
            diff = difflib.unified_diff(w.splitlines(), g.splitlines(), "expected", "printed", lineterm="", n=2)
            parts.append(f"   {label} differs:\n" + shown("\n".join(diff), "   "))
    return "\n".join(parts).rstrip("\n") + "\n"


def available_programs(bin_dir, listed):
    if listed:
        return sorted(set(listed))
    return sorted(p.name for p in Path(bin_dir).iterdir() if p.is_file() and os.access(p, os.X_OK))


def run_examples(bin_dir, listed, verbose):
    available = available_programs(bin_dir, listed)
    runs = failed = 0
    used = set()
    for example in all_examples():
        programs = example.programs(available)
        used.update(programs)
        if verbose:
            print(f"==== {example.name}" + (f": {example.desc}" if example.desc else ""))
            if example.args:
                print("   args: " + " ".join(example.args))
            if example.input is not None:
                print(shown(example.input, "   | "), end="")
        for program in programs:
            want = example.expected(program)
            got = example.run(bin_dir, program)
            runs += 1
            ok = got == want
            failed += not ok
            if verbose:
                verdict = "matches" if ok else "DIFFERS from"
                print(f"-- {program} prints ({verdict} {example.answer_files(program)}):")
                print(shown(got[0]) + shown(got[1], "stderr: "), end="")
                if got[2] != 0:
                    print(f"   (exit status {got[2]})")
            if not ok:
                print(describe_mismatch(example, program, want, got), end="")
        if verbose:
            print()
    unused = [p for p in listed if p not in used]
    for p in unused:
        print(f"!! no example runs {p}")
    print(f"examples: {runs} runs, {runs - failed} match, {failed} differ"
          + (f", {len(unused)} without an example" if unused else ""))
    return 1 if failed or unused else 0


def example_inputs(program):
    for example in all_examples():
        if example.input is not None and example.runs_on(program):
            print(example.folder / f"{example.stem}.in")
    return 0


# ---- the embedded examples ----------------------------------------------------------

def cxx_text(text):
    return text.replace("\\", "\\\\").replace('"', '\\"')


def embed(out, programs_file):
    """Writes the C++ table of the examples with an input (problems::example_inputs())."""
    available = sorted({line.strip() for line in Path(programs_file).read_text(encoding="utf-8").splitlines()
                        if line.strip()})
    entries = []
    for example in all_examples():
        path = example.folder / f"{example.stem}.in"
        if not path.exists():
            continue
        data = path.read_bytes()
        desc = (read_text(example.folder / f"{example.stem}.desc") or "").split("\n", 1)[0]
        if (example.folder / f"{example.stem}.err").exists():
            refused = ["*"]
        else:
            refused = sorted(p for p in example.own if (example.folder / f"{example.stem}.{p}.err").exists())
        runs = example.programs(available)
        entries.append((str(path), example.folder.parent.name, example.stem, data, desc, runs, refused))
    # In the order of the input files' paths, as the sample tests are numbered.
    entries.sort(key=lambda e: e[0])
    lines = []
    for _, room, stem, data, desc, runs, refused in entries:
        escaped = "".join(f"\\x{b:02x}" for b in data)
        listed = " ".join(runs)
        refusing = "".join(" " + r for r in refused)
        lines.append(f'        {{"{room}", "{stem}", std::string_view("{escaped}", {len(data)}), '
                     f'"{cxx_text(desc)}", " {listed} ", "{refusing} "}},\n')
    body = "".join(lines)
    text = ("// Generated by scripts/examples.py from the rooms' examples/*.in: do not edit.\n"
            '#include "toolkit/recipe.hpp"\n\nnamespace problems {\n\n'
            "const std::vector<example_input>& example_inputs()\n{\n"
            "    static const std::vector<example_input> list = {\n"
            f"{body}    }};\n    return list;\n}}\n\n}}  // namespace problems\n")
    out = Path(out)
    if not out.exists() or out.read_text(encoding="utf-8") != text:
        out.write_text(text, encoding="utf-8")
    return 0


# ---- README blocks -------------------------------------------------------------------

BEGIN = re.compile(r"^<!-- examples: (.*) -->$")
END = "<!-- end examples -->"
# A tools session, checked by its own test: "<!-- session -->" (solver-stress's) or
# "<!-- NAME-session -->" (solver-judge's is judge-session), closed by "<!-- end ... -->".
SESSION_BEGIN = re.compile(r"^<!-- ((?:[a-z]+-)?session) -->$")


def printf_quoted(text):
    if not all(ch == "\n" or ch == "\t" or " " <= ch <= "~" for ch in text):
        raise ExampleError("an input shown in a README must be printable ASCII")
    body = text.replace("\\", "\\\\").replace("%", "%%").replace("\n", "\\n").replace("\t", "\\t")
    return "'" + body.replace("'", "'\\''") + "'"


def render_block(readme, items):
    here = readme.parent
    lines = []
    last = None
    for item in items:
        m = re.fullmatch(r"(?:([A-Za-z0-9_]+)/)?([^:/\s]+):([A-Za-z0-9_-]+)", item)
        if not m:
            raise ExampleError(f"'{item}' is not STEM:PROGRAM or ROOM/STEM:PROGRAM")
        room = SOURCE / m.group(1) if m.group(1) else here
        example = find_example(room, m.group(2))
        program = m.group(3)
        out, err, _ = example.expected(program)
        if last is not None and last.name != example.name:
            lines.append("")   # a blank line between examples
        if example.desc and (last is None or last.name != example.name):
            lines.extend(f"# {line}" for line in textwrap.wrap(example.desc, DESC_WIDTH))
        last = example
        folder = os.path.relpath(example.folder, here)
        command = " ".join([program] + [f"{folder}/{a}" for a in example.args])
        if example.input is not None:
            command = f"printf {printf_quoted(example.input)} | {command}"
        lines.append(f"$ {command}")
        lines.extend((out + err).splitlines())
    # Lines are kept as printed (min-subsets ends its lines with a space); an empty line
    # stays empty.
    return "\n" + "".join((f"    {line}" if line else "") + "\n" for line in lines) + "\n"


def regenerate(readme):
    """The README's text with every examples block rendered anew."""
    text = readme.read_text(encoding="utf-8")
    lines = text.splitlines(keepends=True)
    result = []
    i = 0
    while i < len(lines):
        line = lines[i]
        m = BEGIN.match(line.rstrip("\n"))
        session = SESSION_BEGIN.match(line.rstrip("\n"))
        if session:   # checked by the tools' own test: kept as it is
            session_end = f"<!-- end {session.group(1)} -->"
            end = next((j for j in range(i + 1, len(lines)) if lines[j].rstrip("\n") == session_end), None)
            if end is None:
                raise ExampleError(f"{readme.relative_to(SOURCE)}:{i + 1}: no '{session_end}' after this session")
            result.extend(lines[i:end + 1])
            i = end + 1
            continue
        if not m:
            if line.startswith("    $ "):
                raise ExampleError(f"{readme.relative_to(SOURCE)}:{i + 1}: a command example outside an"
                                   " examples block; make it an example and list it in a block")
            result.append(line)
            i += 1
            continue
        end = next((j for j in range(i + 1, len(lines)) if lines[j].rstrip("\n") == END), None)
        if end is None:
            raise ExampleError(f"{readme.relative_to(SOURCE)}:{i + 1}: no '{END}' after this block")
        result.append(line)
        result.append(render_block(readme, m.group(1).split()))
        result.append(lines[end])
        i = end + 1
    return "".join(result)


def readmes():
    return [SOURCE / "README.md"] + [room / "README.md" for room in rooms() if (room / "README.md").exists()]


def update_readmes(check):
    drifted = 0
    for readme in readmes():
        old = readme.read_text(encoding="utf-8")
        new = regenerate(readme)
        if old == new:
            continue
        name = str(readme.relative_to(SOURCE))
        if check:
            drifted += 1
            print(f"!! {name}: its examples differ from the examples/ files")
            diff = difflib.unified_diff(old.splitlines(), new.splitlines(), name, "generated", lineterm="", n=1)
            print(shown("\n".join(diff), "   "), end="")
        else:
            readme.write_text(new, encoding="utf-8")
            print(f"rewrote the examples of {name}")
    if drifted:
        print(f"{drifted} README(s) drifted; to fix, run from the source folder: {FIX_COMMAND}")
    elif check:
        print(f"READMEs: every example block matches its examples ({len(readmes())} files)")
    return 1 if drifted else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    sub = parser.add_subparsers(dest="command", required=True)
    for name in ("demo", "check"):
        p = sub.add_parser(name)
        p.add_argument("--bin", required=True, help="the folder of the built programs")
        p.add_argument("programs", nargs="*", help="the suite's programs")
    p = sub.add_parser("readme")
    p.add_argument("--check", action="store_true", help="report drift, change nothing")
    p = sub.add_parser("inputs")
    p.add_argument("program", help="a program of the suite")
    p = sub.add_parser("embed")
    p.add_argument("--out", required=True, help="the C++ source to write")
    p.add_argument("--programs", required=True, help="a file naming the suite's programs, one a line")
    args = parser.parse_args()
    try:
        if args.command == "embed":
            return embed(args.out, args.programs)
        if args.command == "readme":
            return update_readmes(args.check)
        if args.command == "inputs":
            return example_inputs(args.program)
        return run_examples(args.bin, args.programs, verbose=args.command == "demo")
    except (ExampleError, OSError, subprocess.TimeoutExpired) as e:
        print(f"examples.py: {e}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
