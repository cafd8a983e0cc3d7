#!/usr/bin/env python3
"""Whole-program timings of the suite.

For every case a room defines (bench/rooms/<room>.py, function cases(ctx)), it makes the
input once with instance-gen (seeded, so every run measures the same bytes), runs the program and its
read-only baseline alternately several times, and reports the best wall time and the peak
resident memory of the program, the read-only time, and their ratio.

    bench.py --bin BUILD/bin --work DIR [--rooms range_xor,...] [--repeat 5]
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

    def case(self, label, command, input_path, baseline=None, note="", extra=0.0):
        return Case(label, command, input_path, baseline, note, extra)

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
    def __init__(self, label, command, input_path, baseline=None, note="", extra=0.0):
        self.label = label
        self.command = command
        self.input_path = input_path
        self.baseline = baseline   # command of the read-only run, or None
        self.note = note           # the target, in words
        self.extra = extra         # seconds the target allows beyond the ratio (output)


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


def measure(ctx, case, repeat):
    """Best wall seconds and peak MiB of the program, and best seconds of its baseline.

    The program and its baseline run alternately, so a load that comes and goes weighs
    on both alike; the best of the runs is the figure least disturbed by other work.
    """
    times, base_times, peak = [], [], 0
    for _ in range(repeat):
        seconds, kib = run_once(ctx, case.command, case.input_path)
        times.append(seconds)
        peak = max(peak, kib)
        if case.baseline:
            base_times.append(run_once(ctx, case.baseline, case.input_path)[0])
    return min(times), peak / 1024, (min(base_times) if base_times else None)


def load_rooms(names):
    here = pathlib.Path(__file__).resolve().parent / "rooms"
    for path in sorted(here.glob("*.py")):
        if names and path.stem not in names:
            continue
        module_spec = importlib.util.spec_from_file_location(path.stem, path)
        module = importlib.util.module_from_spec(module_spec)
        module_spec.loader.exec_module(module)
        yield path.stem, module


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--rooms", default="")
    ap.add_argument("--repeat", type=int, default=5)
    args = ap.parse_args()
    ctx = Context(args.bin, args.work)
    names = set(filter(None, args.rooms.split(",")))

    print(f"best of {args.repeat} runs; ratio = (time - allowance) / read-only time")
    print(f"{'case':<44} {'time s':>8} {'MiB':>8} {'read s':>8} {'ratio':>6}  target")
    for room, module in load_rooms(names):
        print(f"[{room}]")
        for case in module.cases(ctx):
            t, mem, tb = measure(ctx, case, args.repeat)
            if tb is not None:
                ratio = f"{(t - case.extra) / tb:6.3g}" if tb > 0 else "     -"
                base = f"{tb:8.3f}"
            else:
                ratio, base = "     -", "       -"
            print(f"{case.label:<44} {t:8.3f} {mem:8.1f} {base} {ratio}  {case.note}", flush=True)


if __name__ == "__main__":
    main()
