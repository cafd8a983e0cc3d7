#!/usr/bin/env python3
"""scripts/fuzz.sh where AFL++ is not needed: its arguments, the saved table, the
previous run kept, and `case` shrinking a breach with the replay.

    test_fuzz_sh.py --bin DIR

Each case runs a copy of the script in a scratch tree whose build/fuzz/bin/ holds links
to DIR's programs and fuzz-replay, and whose install-missing.sh only records that it was
called and fails: no case may need AFL++ or install anything unless it says so. Status
0 when every case holds; the failing cases are printed otherwise.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent
PROGRAMS = ["ring-walk", "minwindow", "window-sum", "fuzz-replay"]

# A ring-walk that breaks the contract (two error lines) on any input holding an x.
TWO_LINES = """#!/bin/sh
input=$(cat)
case $input in *x*) echo 'ring-walk: one' >&2; echo 'ring-walk: two' >&2; exit 1 ;; esac
printf '%s\\n' "$input" | REAL
"""


class Tree:
    def __init__(self, root, bin_dir, fake=None):
        self.root = Path(tempfile.mkdtemp(dir=root))
        (self.root / "scripts").mkdir()
        (self.root / "fuzz").mkdir()
        for name in ("fuzz.sh", "shrink_breach.py"):
            shutil.copy(SOURCE / "scripts" / name, self.root / "scripts" / name)
        shutil.copy(SOURCE / "fuzz" / "targets", self.root / "fuzz" / "targets")
        self.installed = self.root / "installed"
        install = self.root / "scripts" / "install-missing.sh"
        install.write_text(f"#!/bin/sh\necho \"$@\" >> '{self.installed}'\necho 'no installing in tests' >&2\nexit 1\n")
        self.bin = self.root / "build" / "fuzz" / "bin"
        self.bin.mkdir(parents=True)
        for p in PROGRAMS:
            real = Path(bin_dir).resolve() / p
            if fake and p in fake:
                (self.bin / p).write_text(fake[p].replace("REAL", str(real)))
                (self.bin / p).chmod(0o755)
            else:
                os.symlink(real, self.bin / p)
        self.out = self.root / "build" / "fuzz" / "out"

    def run(self, *args):
        r = subprocess.run(["bash", str(self.root / "scripts" / "fuzz.sh"), *args], capture_output=True,
                           text=True, timeout=600, cwd=self.root)
        return r.returncode, r.stdout, r.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--bin", required=True)
    args = parser.parse_args()
    failures = []

    def expect(ok, what, result):
        if not ok:
            status, out, err = result
            failures.append(f"{what}: status {status}\n  stdout: {out.strip()}\n  stderr: {err.strip()}")

    with tempfile.TemporaryDirectory() as root:
        # Bad arguments: one line, status 2, nothing installed or built.
        for bad in (["0"], ["00"], ["5", "no-such-target"], ["no-such-target"], ["case", "ring-walk"],
                    ["case", "ring-walk", "/no/such/finding", "n", "d"], ["report", "no-such-target"]):
            tree = Tree(root, args.bin)
            r = tree.run(*bad)
            expect(r[0] == 2 and r[2].count("\n") == 1 and r[2].startswith("fuzz.sh: ") and not tree.installed.exists(),
                   f"fuzz.sh {' '.join(bad)} is refused", r)

        # report prints the saved rows, replays nothing, and fails on faults or on no row.
        tree = Tree(root, args.bin, {"fuzz-replay": "#!/bin/sh\ntouch \"$0.ran\"\nexit 1\n"})
        tree.out.mkdir(parents=True)
        (tree.out / "ring-walk.row").write_text("ring-walk           231993     387     33     17        0      0         0  no fault\n")
        (tree.out / "minwindow.row").write_text("minwindow           1000     10     3     1        1      0         0  FAULTS: somewhere\n")
        r = tree.run("report", "ring-walk")
        expect(r[0] == 0 and "231993     387" in r[1] and not (tree.bin / "fuzz-replay.ran").exists(),
               "report prints the saved row without a replay", r)
        r = tree.run("report", "ring-walk", "minwindow")
        expect(r[0] == 1 and "FAULTS: somewhere" in r[1], "report fails on a saved row with faults", r)
        r = tree.run("report", "window-sum")
        expect(r[0] == 1 and "no saved run" in r[1], "report says when a target has no saved run", r)

        # A new run keeps the previous one (here the run stops at the install, after moving it).
        (tree.out / "ring-walk" / "default" / "queue").mkdir(parents=True)
        (tree.out / "ring-walk" / "default" / "queue" / "id:000000").write_text("3\nabc\nabca\n")
        r = tree.run("5", "ring-walk")
        kept = list((tree.root / "build" / "fuzz" / "runs").glob("*/ring-walk/default/queue/id:000000"))
        expect(len(kept) == 1 and not (tree.out / "ring-walk").exists()
               and list((tree.root / "build" / "fuzz" / "runs").glob("*/ring-walk.row"))
               and "kept in build/fuzz/runs/" in r[1], "a run moves the previous run aside, deleting nothing", r)

        # case shrinks a breach with the replay: the smallest input keeping it is "x".
        tree = Tree(root, args.bin, {"ring-walk": TWO_LINES})
        finding = tree.root / "finding"
        finding.write_text("3\nabc\nabxa\n")
        r = tree.run("case", "ring-walk", str(finding), "two-lines", "two error lines")
        found = tree.root / "fuzz" / "corpus" / "ring-walk" / "found-two-lines"
        expect(r[0] == 0 and found.exists() and found.read_bytes() == b"x"
               and (found.parent / "found-two-lines.desc").read_text() == "two error lines\n"
               and not tree.installed.exists(), "case shrinks a breach to the input that keeps it", r)
        # ... and refuses an input that passes.
        finding.write_text("3\nabc\nabca\n")
        r = tree.run("case", "ring-walk", str(finding), "nothing", "nothing")
        expect(r[0] == 2 and "passes" in r[2] and not (found.parent / "found-nothing").exists(),
               "case refuses an input that passes the replay", r)

    for f in failures:
        print(f"!! {f}")
    print(f"fuzz.sh: {'all cases hold' if not failures else f'{len(failures)} case(s) fail'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
