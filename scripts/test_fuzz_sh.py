#!/usr/bin/env python3
"""scripts/fuzz.sh where AFL++ is not needed: its arguments, the saved table, the
previous run kept, a whole run over a stand-in for afl-fuzz (the replay of the queues on
several cores at once, the table and its saved rows), and `case` shrinking a breach with
the replay.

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
import time
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent
PROGRAMS = ["ring-walk", "minwindow", "window-sum", "fuzz-replay"]

# A ring-walk that breaks the contract (two error lines) on any input holding an x.
TWO_LINES = """#!/bin/sh
input=$(cat)
case $input in *x*) echo 'ring-walk: one' >&2; echo 'ring-walk: two' >&2; exit 1 ;; esac
printf '%s\\n' "$input" | REAL
"""


# Stand-ins on PATH for a whole run: cmake (the fuzz build is not made) and afl-fuzz, which
# writes the stats of a run and a queue of its seeds plus one input holding an x.
FAKE_CMAKE = "#!/bin/sh\nexit 0\n"
FAKE_AFL = """#!/bin/sh
while [ $# -gt 0 ]; do
    case $1 in -i) seeds=$2; shift ;; -o) out=$2; shift ;; --) break ;; esac
    shift
done
mkdir -p "$out/default/queue"
cp "$seeds"/* "$out/default/queue/"
printf 'x\\n' > "$out/default/queue/id:000001"
printf 'execs_done        : 4321\\nexecs_per_sec     : 123.4\\ncorpus_count      : 2\\ncorpus_found      : 1\\nsaved_crashes     : 0\\nsaved_hangs       : 0\\n' > "$out/default/fuzzer_stats"
"""
# fuzz-replay as the run calls it, logging when each replay starts and ends.
TIMED_REPLAY = """#!/bin/sh
echo "start $(date +%s.%N)" >> "$0.times"
sleep 1
REAL "$@"
status=$?
echo "end $(date +%s.%N)" >> "$0.times"
exit $status
"""


class Tree:
    def __init__(self, root, bin_dir, fake=None):
        self.root = Path(tempfile.mkdtemp(dir=root))
        (self.root / "scripts").mkdir()
        (self.root / "fuzz").mkdir()
        for name in ("fuzz.sh", "shrink_breach.py"):
            shutil.copy(SOURCE / "scripts" / name, self.root / "scripts" / name)
        for table in SOURCE.glob("*/problem/fuzz.targets"):
            (self.root / table.parent.parent.name / "problem").mkdir(parents=True)
            shutil.copy(table, self.root / table.parent.parent.name / "problem" / "fuzz.targets")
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

    def run(self, *args, env=None):
        r = subprocess.run(["bash", str(self.root / "scripts" / "fuzz.sh"), *args], capture_output=True,
                           text=True, timeout=600, cwd=self.root, env=env)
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

        # A whole run over stand-ins: both queues replayed at once, the table printed and saved.
        tree = Tree(root, args.bin, {"ring-walk": TWO_LINES, "fuzz-replay": TIMED_REPLAY})
        (tree.root / "scripts" / "install-missing.sh").write_text("#!/bin/sh\nexit 0\n")
        tools = tree.root / "tools"
        tools.mkdir()
        for name, text in (("cmake", FAKE_CMAKE), ("afl-fuzz", FAKE_AFL)):
            (tools / name).write_text(text)
            (tools / name).chmod(0o755)
        env = dict(os.environ, PATH=f"{tools}:{os.environ['PATH']}")
        r = tree.run("5", "ring-walk", "minwindow", env=env)
        rows = {t: (tree.out / f"{t}.row").read_text() if (tree.out / f"{t}.row").exists() else "" for t in
                ("ring-walk", "minwindow")}
        expect(r[0] == 1 and "4321" in rows["ring-walk"] and "FAULTS" in rows["ring-walk"]
               and rows["ring-walk"].split()[7] == "1" and "no fault" in rows["minwindow"]
               and rows["ring-walk"] in r[1] and rows["minwindow"] in r[1],
               "a run replays each queue, and prints and saves its rows", r)
        times = (tree.bin / "fuzz-replay.times").read_text().split() if (tree.bin / "fuzz-replay.times").exists() else []
        starts = [float(v) for k, v in zip(times[::2], times[1::2]) if k == "start"]
        ends = [float(v) for k, v in zip(times[::2], times[1::2]) if k == "end"]
        if len(os.sched_getaffinity(0)) >= 2:
            expect(len(starts) == 2 and len(ends) == 2 and max(starts) < min(ends),
                   f"the two replays run at once (times {times})", r)
        r = tree.run("report", "ring-walk", "minwindow")
        replays = (tree.bin / "fuzz-replay.times").read_text().count("start") if times else 0
        expect(r[0] == 1 and rows["ring-walk"] in r[1] and replays == 2,
               "report prints the run's rows without replaying", r)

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
