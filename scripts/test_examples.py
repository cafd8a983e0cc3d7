#!/usr/bin/env python3
"""The examples check against the faults it exists to catch.

    test_examples.py --bin DIR PROG ...

Runs `examples.py check` on a folder of the built programs (links to DIR's) in which
tube-check is replaced by a fake, once per fake; each fake gets one example wrong
(tube-check.wrong, the one that ends with status 1), and the check must report exactly
that one example as differing. With the real programs the check passes. Status 0 when
every case holds; otherwise the failing cases are printed and the status is 1.
"""

import argparse
import os
import subprocess
import sys
import tempfile
from pathlib import Path

EXAMPLES = Path(__file__).resolve().parent / "examples.py"

# name, script replacing tube-check (REAL is the built one)
FAKES = [
    ("another reason with the same status (the expected standard error)",
     'REAL "$@" 2>/dev/null && exit 0; echo "tube-check: another reason" >&2; exit 1'),
    ("the right report with status 0 (the exit status)",
     'REAL "$@"; exit 0'),
    ("the right report with status 2 (the exit status)",
     'REAL "$@" && exit 0; exit 2'),
]


def check(bin_dir, programs):
    r = subprocess.run([sys.executable, str(EXAMPLES), "check", "--bin", str(bin_dir), *programs],
                       capture_output=True, text=True, timeout=600)
    return r.returncode, r.stdout + r.stderr


def folder_with(bin_dir, programs, root, fake=None):
    folder = Path(tempfile.mkdtemp(dir=root))
    for p in programs:
        if fake is not None and p == "tube-check":
            script = folder / p
            script.write_text("#!/bin/sh\n" + fake.replace("REAL", str(Path(bin_dir).resolve() / p)) + "\n")
            script.chmod(0o755)
        else:
            os.symlink(Path(bin_dir).resolve() / p, folder / p)
    return folder


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--bin", required=True)
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    failures = []
    with tempfile.TemporaryDirectory() as root:
        status, text = check(folder_with(args.bin, args.programs, root), args.programs)
        if status != 0 or " 0 differ" not in text:
            failures.append(f"the real programs: status {status}\n{text}")
        for name, script in FAKES:
            status, text = check(folder_with(args.bin, args.programs, root, script), args.programs)
            caught = (status == 1 and ", 1 differ" in text
                      and "!! tube_sort/examples/tube-check.wrong: tube-check" in text)
            if not caught:
                failures.append(f"a tube-check giving {name} is not caught: status {status}\n{text}")
    for f in failures:
        print(f"!! {f}")
    print(f"examples check: {len(FAKES) + 1 - len(failures)} of {len(FAKES) + 1} cases hold")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
