#!/usr/bin/env python3
"""Whole-program timings of the suite.

For every case a room defines (<room>/bench/cases.py, function cases(ctx)), it makes the
input once with instance-gen (seeded, so every run measures the same bytes), runs the
program, its reference program (where the case has one) and its read-only baseline one
after the other, several rounds, and reports the median wall time and the peak resident
memory of the program, the median times of the reference and of the read-only run, and
the program's ratios to both (to the reference: the median of each round's own ratio,
with the lowest and highest). A reference must print what the program prints: the run
checks that on the case's input before timing and stops if they differ.

    bench.py --bin BUILD/bin --work DIR [--rooms range_xor,...] [--cases TEXT] [--repeat 5] [--cpus 0-3]

--cases keeps only the cases whose label contains TEXT (e.g. "q=2e5").

--cpus (or the environment variable BENCH_CPUS) pins every run to a list of cores such as
"2" or "0-3,6"; by default runs are not pinned.
"""
import argparse
import importlib.util
import os
import pathlib
import statistics
import subprocess
import sys


class Context:
    def __init__(self, bin_dir, work_dir):
        self.bin = pathlib.Path(bin_dir)
        self.work = pathlib.Path(work_dir)
        self.work.mkdir(parents=True, exist_ok=True)

    def program(self, name, *args):
        return [str(self.bin / name), *args]

    def case(self, *args, **kwargs):
        """A case of a room (the arguments of Case)."""
        return Case(*args, **kwargs)

    def input_file(self, name, make):
        """Path of input `name`, written by make(file) unless already there."""
        path = self.work / name
        if not path.exists():
            tmp = path.with_suffix(".tmp")
            with open(tmp, "w") as f:
                make(f)
            tmp.rename(path)
        return path

    def generated(self, problem, shape, size, seed=1):
        """Path of the instance `instance-gen problem --shape shape --size size --seed seed`
        prints (the suite's one generator per problem), made unless already there."""
        name = f"{problem}-{shape}-{str(size).replace(',', 'x')}-s{seed}.txt"
        command = [str(self.bin / "instance-gen"), problem, "--shape", shape, "--size", str(size), "--seed", str(seed)]
        return self.input_file(name, lambda f: subprocess.run(command, stdout=f, check=True))


class Case:
    def __init__(self, label, command, input_path, baseline=None, note="", extra=0.0, reference=None,
                 same_output=True):
        self.label = label
        self.command = command
        self.input_path = input_path
        self.baseline = baseline          # command of the read-only run, or None
        self.note = note                  # the target, in words
        self.extra = extra                # seconds the target allows beyond the read-only ratio (output)
        self.reference = reference        # command of a program the time is compared with, or None
        self.same_output = same_output    # whether the reference must print what the program prints


def run_once(ctx, command, input_path):
    """Wall seconds and peak RSS (KiB) of one run of `command` < input_path > /dev/null."""
    result = ctx.work / "run-measured.out"
    with open(input_path, "rb") as stdin, open(os.devnull, "wb") as devnull:
        subprocess.run([str(ctx.bin / "run-measured"), str(result), *command],
                       stdin=stdin, stdout=devnull, check=True)
    seconds, kib, status = result.read_text().split()
    if int(status) != 0:
        sys.exit(f"{command[0]} failed with status {status} on {input_path}")
    return float(seconds), int(kib)


def output_of(command, input_path):
    with open(input_path, "rb") as stdin:
        return subprocess.run(command, stdin=stdin, stdout=subprocess.PIPE, check=True).stdout


def check_reference(case):
    """Stops the run unless the reference prints exactly what the program prints."""
    if not case.reference or not case.same_output:
        return
    mine = output_of(case.command, case.input_path)
    theirs = output_of(case.reference, case.input_path)
    if mine != theirs:
        lines = [(k, a, b) for k, (a, b) in enumerate(zip(mine.split(b"\n"), theirs.split(b"\n"))) if a != b]
        where = f"first difference at line {lines[0][0] + 1}" if lines else "the outputs differ in length"
        sys.exit(f"FAILED: {case.label}: {pathlib.Path(case.reference[0]).name} and "
                 f"{pathlib.Path(case.command[0]).name} print different answers on {case.input_path} ({where})")


def measure(ctx, case, repeat):
    """Median wall seconds and peak MiB of the program, median seconds of its reference
    and of its baseline (None where the case has none), and the program's time over the
    reference's in each round (empty without a reference).

    The three run one after the other in each round, so a load that comes and goes weighs
    on all alike. The ratio to the reference is the median of the rounds' own ratios: on a
    shared machine both programs' times drift by a fifth from round to round, and a pair
    run back to back drifts together far more than two medians taken apart.
    """
    times, ref_times, base_times, pair_ratios, peak = [], [], [], [], 0
    for _ in range(repeat):
        seconds, kib = run_once(ctx, case.command, case.input_path)
        times.append(seconds)
        peak = max(peak, kib)
        if case.reference:
            ref_times.append(run_once(ctx, case.reference, case.input_path)[0])
            if ref_times[-1] > 0:
                pair_ratios.append(seconds / ref_times[-1])
        if case.baseline:
            base_times.append(run_once(ctx, case.baseline, case.input_path)[0])
    median = lambda xs: statistics.median(xs) if xs else None
    return median(times), peak / 1024, median(ref_times), median(base_times), pair_ratios


def parse_cpus(text):
    """ "0-3,6" -> {0, 1, 2, 3, 6}."""
    cpus = set()
    for part in filter(None, text.split(",")):
        lo, _, hi = part.partition("-")
        cpus.update(range(int(lo), int(hi or lo) + 1))
    return cpus


def load_rooms(names):
    root = pathlib.Path(__file__).resolve().parent.parent
    for path in sorted(root.glob("*/bench/cases.py")):
        room = path.parent.parent.name
        if names and room not in names:
            continue
        module_spec = importlib.util.spec_from_file_location(room, path)
        module = importlib.util.module_from_spec(module_spec)
        module_spec.loader.exec_module(module)
        yield room, module


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--rooms", default="")
    ap.add_argument("--cases", default="", help="only the cases whose label contains this text")
    ap.add_argument("--repeat", type=int, default=5)
    ap.add_argument("--cpus", default=os.environ.get("BENCH_CPUS", ""),
                    help='pin every run to these cores, e.g. "2" or "0-3" (default: no pinning)')
    args = ap.parse_args()
    if args.cpus:
        os.sched_setaffinity(0, parse_cpus(args.cpus))   # inherited by every run started below
    ctx = Context(args.bin, args.work)
    names = set(filter(None, args.rooms.split(",")))

    pinned = f", pinned to cores {args.cpus}" if args.cpus else ""
    print(f"median of {args.repeat} rounds (program, reference, read-only){pinned}")
    print("x ref = median over the rounds of time / reference time in that round, with the rounds'")
    print("lowest and highest ratio; x read = (time - allowance) / read-only time")
    print(f"{'case':<44} {'time s':>8} {'MiB':>8} {'ref s':>8} {'x ref':>6} {'(range)':>11} {'read s':>8} {'x read':>6}  target")
    for room, module in load_rooms(names):
        print(f"[{room}]")
        for case in module.cases(ctx):
            if args.cases not in case.label:
                continue
            check_reference(case)
            t, mem, tr, tb, pairs = measure(ctx, case, args.repeat)
            ref = "       -" if tr is None else f"{tr:8.3f}"
            if pairs:
                ref_ratio = f"{statistics.median(pairs):6.2f} {f'({min(pairs):.2f}-{max(pairs):.2f})':>11}"
            else:
                ref_ratio = f"{'-':>6} {'':>11}"
            base, ratio = ("       -", "     -") if tb is None else (f"{tb:8.3f}", f"{(t - case.extra) / tb:6.3g}" if tb > 0 else "     -")
            print(f"{case.label:<44} {t:8.3f} {mem:8.1f} {ref} {ref_ratio} {base} {ratio}  {case.note}", flush=True)


if __name__ == "__main__":
    main()
