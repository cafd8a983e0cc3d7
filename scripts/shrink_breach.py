#!/usr/bin/env python3
"""Shrinks an input that breaches the replay's checks while it keeps the same breach.

    shrink_breach.py [--bin DIR] [--runs N] FUZZ_REPLAY TARGET FILE OUT

A breach is a failure of `fuzz-replay TARGET FILE` that is no crash: a wrong answer, a
refusal of a well-formed instance, a second error line, output on standard error with
status 0, siblings that disagree. afl-tmin keeps an input's coverage path, which a
wrong answer need not follow, so a breach is shrunk here with the replay itself as the
test: a smaller candidate is kept only when the replay still fails with the same kind of
fault (the words of its first failure before any quoted or bracketed detail). Candidates
drop chunks of lines, then chunks of bytes, halving the chunk until single bytes, then
shorten numbers, until nothing smaller keeps the breach or N replays (default 3000) have
run. Writes the smallest input to OUT and prints its fault and size.

Status: 0 when OUT is written; 2 on bad arguments, or when FILE passes the replay.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile


def fault_kind(text):
    """The kind of the first failure in fuzz-replay's output, or None when it passed."""
    m = re.search(r"^FAIL \S+ .*?: (.*)$", text, re.M)
    if not m:
        return None
    return re.split(r"[\"(:]", m.group(1), maxsplit=1)[0].strip().rstrip(",")


class Replay:
    def __init__(self, replay, target, bin_dir, runs):
        self.command = [replay, "--timeout", "10000"] + (["--bin", bin_dir] if bin_dir else []) + [target]
        self.runs_left = runs
        self.scratch = tempfile.NamedTemporaryFile(prefix="shrink-breach.", delete=False)
        self.scratch.close()

    def kind(self, data):
        with open(self.scratch.name, "wb") as f:
            f.write(data)
        r = subprocess.run(self.command + [self.scratch.name], capture_output=True, text=True,
                           errors="replace", timeout=600)
        if r.returncode == 2:
            raise SystemExit(f"shrink_breach.py: fuzz-replay refused its arguments: {r.stderr.strip()}")
        return fault_kind(r.stdout) if r.returncode == 1 else None

    def close(self):
        os.unlink(self.scratch.name)


def shrink(data, keeps, budget):
    """The smallest input found by removals and shortenings that `keeps`."""
    def attempt(candidate):
        if budget() <= 0 or candidate == data:
            return False
        return keeps(candidate)

    # Chunks of lines, then chunks of bytes: each pass halves the chunk size.
    for split in (lambda d: d.splitlines(keepends=True), lambda d: [bytes([b]) for b in d]):
        pieces = split(data)
        size = max(1, len(pieces) // 2)
        while size >= 1 and budget() > 0:
            i = 0
            changed = False
            while i < len(pieces) and budget() > 0:
                candidate = b"".join(pieces[:i] + pieces[i + size:])
                if attempt(candidate):
                    data, pieces, changed = candidate, pieces[:i] + pieces[i + size:], True
                else:
                    i += size
            if not changed:
                size //= 2
        data = b"".join(pieces)
    # Numbers: a shorter one in each place (drop its last digit, or make it 0 or 1).
    changed = True
    while changed and budget() > 0:
        changed = False
        for m in list(re.finditer(rb"\d{2,}|[2-9]", data)):
            for replacement in (m.group()[:-1], b"0", b"1"):
                if not replacement:
                    continue
                candidate = data[:m.start()] + replacement + data[m.end():]
                if len(candidate) <= len(data) and attempt(candidate):
                    data, changed = candidate, True
                    break
            if changed:
                break
    return data


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--bin", help="the folder of the programs (default: fuzz-replay's own)")
    parser.add_argument("--runs", type=int, default=3000, help="at most this many replays")
    parser.add_argument("replay", help="the fuzz-replay executable")
    parser.add_argument("target", help="a fuzz target (a line of a room's problem/fuzz.targets)")
    parser.add_argument("file", help="the input that breaches")
    parser.add_argument("out", help="where the shrunk input goes")
    args = parser.parse_args()
    if args.runs < 1:
        print("shrink_breach.py: --runs must be at least 1", file=sys.stderr)
        return 2
    try:
        with open(args.file, "rb") as f:
            data = f.read()
    except OSError as e:
        print(f"shrink_breach.py: cannot read {args.file}: {e.strerror}", file=sys.stderr)
        return 2
    replay = Replay(args.replay, args.target, args.bin, args.runs)
    try:
        kind = replay.kind(data)
        if kind is None:
            print(f"shrink_breach.py: {args.file} passes the replay: no breach to keep", file=sys.stderr)
            return 2
        used = [0]

        def keeps(candidate):
            used[0] += 1
            return replay.kind(candidate) == kind

        small = shrink(data, keeps, lambda: args.runs - used[0])
    finally:
        replay.close()
    with open(args.out, "wb") as f:
        f.write(small)
    print(f"{args.out}: {len(data)} -> {len(small)} bytes in {used[0]} replays, still: {kind}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
