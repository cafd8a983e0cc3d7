#!/usr/bin/env python3
"""Whole-program timings of the suite (docs/benchmarks.md has the full story).

For every case a room defines (<room>/bench/cases.py, function cases(ctx)), it makes the
input once with instance-gen (seeded, so every run measures the same bytes) and runs the
program and what the case compares it with -- a reference program that must print the
same answer (or, where answers are many, one the case's checker accepts; checked on the
case's input before timing), or a floor that merely reads the same input (and, where the
answer is large, writes the answer's bytes) -- in turn, several rounds. It prints per case
the median wall, user and system seconds and the peak memory of the program, the median
time of the compared run and the median of the rounds' own ratios, with the lowest and
highest round.

    bench.py --bin BUILD/bin --work DIR [--rooms range_xor,...] [--cases TEXT] [--repeat 5]
             [--cold | --warm | --both] [--idle 3] [--drop-caches] [--cpus 0-3]
    bench.py --sweep --bin BUILD/bin --work DIR [--rooms ...] [--repeat 3] [--max-size N] [...]
    bench.py --replot DIR/results/sweep-latest.json

Modes: --cold (the default) measures the single run a user gets: before each timed run the
runner lets the machine sit for --idle seconds after any of its own runs that used much
memory (and, where the kernel counts it, until free memory has been reported to the host
since), so the kernel has handed that freed memory back and the next program does not
inherit it; after a run that peaked below COLD_MIB it does not rest (the summary says how
long it rested in all); the compared run and the program alternate which goes first. --warm times each
run straight after an untimed run of the same command (the back-to-back case). --both
times both, round by round, and prints them on adjacent rows.

--sweep times each room's sweep (function sweep(ctx) in its cases.py): every program and
its reference at 4-5 sizes over two orders of magnitude, and draws a log-log plot per room
(PNG and SVG; needs python3-matplotlib) with each program's documented cost drawn beside
it and the fitted slope in the legend.

Results: DIR/results/{bench,sweep}-latest.{json,csv} (overwritten by each run), the same
under DIR/results/history/ with the start time in the name (kept), and the plots
DIR/results/<room>-sweep.{png,svg}. Progress (round i of n, elapsed) goes to standard error.
"""
import argparse
import csv
import datetime
import importlib.util
import json
import math
import os
import pathlib
import platform
import shutil
import statistics
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent

# A run whose peak memory is at least this leaves enough freshly freed memory for the next
# program to inherit; in cold mode the next timed run waits --idle seconds after it.
# Smaller runs free too little to change what the next run pays for its memory.
COLD_MIB = 16

# Where the kernel counts the free memory it has reported to the host (free page reporting;
# not every kernel has it). A cold run also waits, up to REPORT_WAIT_S more, until the count
# has moved since our last run ended: a reporting pass has then seen what that run freed.
REPORTED_KIB = pathlib.Path("/sys/module/page_reporting/parameters/reported_kib")
REPORT_WAIT_S = 5.0


def reported_kib():
    try:
        return int(REPORTED_KIB.read_text())
    except (OSError, ValueError):
        return None


# ---------------------------------------------------------------- documented costs

def _log(x):
    return math.log(max(x, 2.0))


# name -> f(x): the cost a room README documents, as a function of the plot's x.
COSTS = {
    "n": lambda x: x,
    "n log n": lambda x: x * _log(x),
    "n^2": lambda x: x * x,
    "n^3": lambda x: x ** 3,
}


def cost(documented):
    """(label, f) from a name in COSTS or a (label, function) pair."""
    if isinstance(documented, str):
        return documented, COSTS[documented]
    return documented


# ---------------------------------------------------------------- what rooms describe

class Context:
    def __init__(self, bin_dir, work_dir):
        self.bin = pathlib.Path(bin_dir)
        self.work = pathlib.Path(work_dir)
        self.work.mkdir(parents=True, exist_ok=True)
        self.answers = set()

    def program(self, name, *args):
        return [str(self.bin / name), *args]

    def case(self, *args, **kwargs):
        """A case of a room (the arguments of Case)."""
        return Case(*args, **kwargs)

    def series(self, *args, **kwargs):
        """A line of a room's sweep (the arguments of Series)."""
        return Series(*args, **kwargs)

    def plot(self, *args, **kwargs):
        """A room's sweep: the arguments of Sweep."""
        return Sweep(*args, **kwargs)

    @staticmethod
    def sizes(lo, hi, count=5):
        """`count` sizes from lo to hi, evenly spaced on a log scale, to 3 significant digits."""
        return [int(float(f"{lo * (hi / lo) ** (k / (count - 1)):.3g}")) for k in range(count)]

    def input_file(self, name, make):
        """Path of input `name`, written by make(file) unless already there."""
        path = self.work / name
        if not path.exists():
            tmp = path.with_suffix(".tmp")
            with open(tmp, "w") as f:
                make(f)
            tmp.rename(path)
        return path

    def answer(self, command, input_path):
        """Path of what `command` prints on input_path, written once per run of bench.py
        (a floor that writes the answer's bytes must write this run's program's bytes)."""
        name = f"{input_path.stem}.{pathlib.Path(command[0]).name}.answer"
        path = self.work / name
        if path not in self.answers:
            tmp = path.with_suffix(".tmp")
            with open(input_path, "rb") as stdin, open(tmp, "wb") as f:
                subprocess.run(command, stdin=stdin, stdout=f, check=True)
            tmp.rename(path)
            self.answers.add(path)
        return path

    def floor(self, setup, mode, answer_of=None, input_path=None):
        """The read-only command with stream set-up `setup` reading `mode` tokens; with
        answer_of (a program's command) it also writes what that program prints on
        input_path: the read and write floor of a program whose answer is large."""
        command = self.program("read-only", setup, mode)
        if answer_of is not None:
            command.append(str(self.answer(answer_of, input_path)))
        return command

    def generated(self, problem, shape, size, seed=1):
        """Path of the instance `instance-gen problem --shape shape --size size --seed seed`
        prints (the suite's one generator per problem), made unless already there."""
        name = f"{problem}-{shape}-{str(size).replace(',', 'x')}-s{seed}.txt"
        command = [str(self.bin / "instance-gen"), problem, "--shape", shape, "--size", str(size), "--seed", str(seed)]
        return self.input_file(name, lambda f: subprocess.run(command, stdout=f, check=True))


def _name_of(command):
    """What a command is called in the tables: the program and its arguments."""
    return " ".join([pathlib.Path(command[0]).name, *command[1:]])


class Case:
    """A timed case: the program, and at most one run it is compared with.

    reference: a program that must print what the program prints (unless same_output is
    False; then, given checker, a command `checker INPUT ANSWER` that must accept the
    reference's answer, for a problem with many right answers); the ratio is program
    time / reference time. baseline: a read-only run of the same input; the ratio is
    (program time - extra) / read-only time, for programs whose cost is mostly reading. against names the compared run in the tables (default: its
    command)."""

    def __init__(self, label, command, input_path, baseline=None, note="", extra=0.0, reference=None,
                 same_output=True, against=None, checker=None):
        if baseline and reference:
            raise ValueError(f"{label}: a case compares with a reference or a read-only run, not both")
        self.label = label
        self.command = command
        self.input_path = input_path
        self.baseline = baseline          # command of the read-only run, or None
        self.note = note                  # the target, in words
        self.extra = extra                # seconds the target allows beyond the read-only ratio (output)
        self.reference = reference        # command of a program the time is compared with, or None
        self.same_output = same_output    # whether the reference must print what the program prints
        self.checker = checker            # command that judges the reference's answer, or None
        self.other = reference or baseline
        self.kind = "reference" if reference else "read-only" if baseline else None
        self.against = against or (_name_of(self.other) if self.other else "")


class Series:
    """One line of a sweep: `command` timed at every (x, input path) in points.

    kind: "program", "reference" (a reference solution) or "read-only" (the read-only run);
    cost: the documented cost as a name in COSTS ("n log n") or a (label, f(x)) pair, or
    None (read-only runs: reading is linear)."""

    def __init__(self, label, command, points, cost=None, kind="program"):
        self.label = label
        self.command = command
        self.points = points
        self.cost = cost
        self.kind = kind


class Sweep:
    def __init__(self, title, x_label, series, note=""):
        self.title = title
        self.x_label = x_label
        self.series = series
        self.note = note


def load_rooms(names):
    # The rooms (top-level folders holding problem/package.cpp) that have benchmark cases.
    rooms = sorted(p.parent.parent for p in ROOT.glob("*/problem/package.cpp"))
    for path in (room / "bench" / "cases.py" for room in rooms if (room / "bench" / "cases.py").is_file()):
        room = path.parent.parent.name
        if names and room not in names:
            continue
        module_spec = importlib.util.spec_from_file_location(room, path)
        module = importlib.util.module_from_spec(module_spec)
        module_spec.loader.exec_module(module)
        yield room, module


# ---------------------------------------------------------------- running

class Progress:
    """One line on standard error while a case runs: rewritten in place on a terminal,
    a line every few seconds otherwise (logs)."""

    def __init__(self):
        self.tty = sys.stderr.isatty()
        self.last = 0.0
        self.width = 0

    def show(self, what, done, total, started, unit="round"):
        now = time.monotonic()
        text = f"  {what}: {unit} {done} of {total}, {now - started:.0f} s"
        if self.tty:
            sys.stderr.write("\r" + text.ljust(self.width))
            self.width = len(text)
            sys.stderr.flush()
        elif now - self.last >= 5 or done == total:
            sys.stderr.write(text + "\n")
            self.last = now

    def clear(self):
        if self.tty and self.width:
            sys.stderr.write("\r" + " " * self.width + "\r")
            sys.stderr.flush()
            self.width = 0


class Runner:
    """Runs commands through run-measured and keeps the cold runs apart."""

    def __init__(self, ctx, idle, drop_caches):
        self.ctx = ctx
        self.idle = idle
        self.drop_caches = drop_caches
        self.last_peak_mib = float("inf")   # peak of the run just before (unknown at start)
        self.rests = 0                    # cold runs that rested first, and how long in all
        self.rested_s = 0.0
        self.skipped = 0                  # cold runs that needed no rest
        # A file of its own per bench.py process: two runs may share a --work folder.
        self.result = ctx.work / f"run-measured-{os.getpid()}.out"
        self.ended = time.monotonic()     # when our last run (or anything else we ran) ended
        self.reported = reported_kib()    # the kernel's reported-memory count then (None: not kept)
        self.report_waits = 0             # cold runs whose rest ended with no report seen
        self.dropped = None               # whether the caches could be dropped (None: not tried)

    def once(self, command, input_path):
        """(wall, user, sys seconds, peak KiB) of one run of `command` < input_path > /dev/null."""
        result = self.result
        with open(input_path, "rb") as stdin, open(os.devnull, "wb") as devnull:
            subprocess.run([str(self.ctx.bin / "run-measured"), str(result), *command],
                           stdin=stdin, stdout=devnull, check=True)
        self.ended = time.monotonic()
        self.reported = reported_kib()
        fields = result.read_text().split()
        result.unlink()
        if int(fields[2]) != 0:
            sys.exit(f"bench.py: {_name_of(command)} failed with status {fields[2]} on {input_path}")
        sample = {"wall": float(fields[0]), "user": float(fields[3]), "sys": float(fields[4]),
                  "peak_kib": int(fields[1])}
        self.last_peak_mib = sample["peak_kib"] / 1024
        return sample

    def ran_untimed(self):
        """Something not counted (an output check, making an input) ran: the next cold run waits."""
        self.last_peak_mib = float("inf")
        self.ended = time.monotonic()
        self.reported = reported_kib()

    def settle(self, input_path):
        """Before a cold run: when the run just before peaked at COLD_MIB or more (or
        something untimed ran), wait until `idle` seconds have passed since it ended and,
        where the kernel keeps the count, until it has reported free memory since then (at
        most REPORT_WAIT_S more); then (with --drop-caches) drop the page cache and compact
        free memory, and read the input back in. After a smaller run there is no rest:
        what it freed does not change what the next run pays for its memory."""
        if self.last_peak_mib < COLD_MIB:
            self.skipped += 1
            return
        began = time.monotonic()
        wait = self.idle - (began - self.ended)
        if wait > 0:
            time.sleep(wait)
        if self.reported is not None:
            limit = time.monotonic() + REPORT_WAIT_S
            while reported_kib() == self.reported and time.monotonic() < limit:
                time.sleep(0.05)
            if reported_kib() == self.reported:
                self.report_waits += 1
        self.rests += 1
        self.rested_s += time.monotonic() - began
        if self.drop_caches:
            self._drop(input_path)

    def _drop(self, input_path):
        try:
            os.sync()
            with open("/proc/sys/vm/drop_caches", "w") as f:
                f.write("3")
            with open("/proc/sys/vm/compact_memory", "w") as f:
                f.write("1")
            self.dropped = True
        except OSError as e:
            if self.dropped is None:
                print(f"bench.py: --drop-caches: cannot drop the caches ({e.strerror}; root is needed); "
                      "the cold runs only idle", file=sys.stderr)
            self.dropped = False
            return
        # The input comes back into the page cache: the run should not time the disk.
        with open(input_path, "rb") as f:
            while f.read(1 << 20):
                pass

    def timed(self, command, input_path, mode):
        if mode == "cold":
            self.settle(input_path)
        else:
            self.once(command, input_path)   # untimed: the timed run inherits its memory
        return self.once(command, input_path)


def median_of(samples, key):
    return statistics.median(s[key] for s in samples) if samples else None


def summary(samples):
    return {key: median_of(samples, key) for key in ("wall", "user", "sys")} | \
           {"peak_mib": max(s["peak_kib"] for s in samples) / 1024}


def output_of(command, input_path):
    with open(input_path, "rb") as stdin:
        return subprocess.run(command, stdin=stdin, stdout=subprocess.PIPE, check=True).stdout


def check_reference(case, work_dir):
    """Stops the run unless the reference prints exactly what the program prints, or, where
    it need not, unless the case's checker accepts the reference's answer."""
    if not case.reference:
        return
    if not case.same_output:
        if case.checker:
            answer = work_dir / f"{case.input_path.stem}.{pathlib.Path(case.reference[0]).name}.checked"
            answer.write_bytes(output_of(case.reference, case.input_path))
            verdict = subprocess.run([*case.checker, str(case.input_path), str(answer)], capture_output=True, text=True)
            answer.unlink()
            if verdict.returncode != 0:
                sys.exit(f"FAILED: {case.label}: {pathlib.Path(case.checker[0]).name} rejects the answer of "
                         f"{pathlib.Path(case.reference[0]).name} on {case.input_path}: {verdict.stderr.strip()}")
        return
    mine = output_of(case.command, case.input_path)
    theirs = output_of(case.reference, case.input_path)
    if mine != theirs:
        lines = [(k, a, b) for k, (a, b) in enumerate(zip(mine.split(b"\n"), theirs.split(b"\n"))) if a != b]
        where = f"first difference at line {lines[0][0] + 1}" if lines else "the outputs differ in length"
        sys.exit(f"FAILED: {case.label}: {pathlib.Path(case.reference[0]).name} and "
                 f"{pathlib.Path(case.command[0]).name} print different answers on {case.input_path} ({where})")


def measure_case(runner, progress, case, repeat, modes):
    """Per mode: the rounds (program and compared run), their medians and the ratio.

    Each round times the program and the compared run one after the other, so a load that
    comes and goes weighs on both alike, and the ratio is the median of the rounds' own
    ratios: on a shared machine both times drift by a fifth from round to round, and a pair
    run together drifts together far more than two medians taken apart. The order within
    a round alternates, so neither always runs first."""
    rounds = {mode: [] for mode in modes}
    started = time.monotonic()
    for r in range(repeat):
        for mode in modes:
            pair = {}
            order = ["program", "other"] if r % 2 == 0 else ["other", "program"]
            for who in order:
                if who == "program":
                    pair["program"] = runner.timed(case.command, case.input_path, mode)
                elif case.other:
                    pair["other"] = runner.timed(case.other, case.input_path, mode)
            rounds[mode].append(pair)
        progress.show(case.label, r + 1, repeat, started)
    progress.clear()
    out = {}
    for mode, pairs in rounds.items():
        program = [p["program"] for p in pairs]
        entry = {"rounds": pairs, "program": summary(program)}
        if case.other:
            other = [p["other"] for p in pairs]
            entry["other"] = summary(other)
            ratios = [(p["program"]["wall"] - case.extra) / p["other"]["wall"] for p in pairs if p["other"]["wall"] > 0]
            if ratios:
                entry["ratio"] = {"median": statistics.median(ratios), "low": min(ratios), "high": max(ratios)}
        out[mode] = entry
    return out


# ---------------------------------------------------------------- tables and files

def _f(x, width, digits=3):
    return f"{x:{width}.{digits}f}" if x is not None else f"{'-':>{width}}"


def _ratio(x):
    """Three significant digits; a small ratio (a speed-up over a plain loop) as 5.1e-4."""
    return f"{x:.3g}" if x >= 0.01 else f"{x:.1e}".replace("e-0", "e-")


TABLE = "{case:<40} {mode:<4} {time:>7} {user:>7} {sys:>7} {mib:>7}  {against:<24} {its:>7} {its_sys:>7} {ratio:>7} {range:<15} {target}"


def table_header(args, modes):
    how = {"cold": f"cold (after {args.idle:g} s idle past runs of >= {COLD_MIB} MiB"
                   + (" and a report of free memory to the host" if REPORTED_KIB.exists() else "")
                   + (", caches dropped" if args.drop_caches else "") + ")",
           "warm": "warm (straight after an untimed run of the same command)"}
    pinned = f", pinned to cores {args.cpus}" if args.cpus else ""
    print(f"median of {args.repeat} rounds{pinned}; " + "; ".join(how[m] for m in modes))
    print("time, user, sys: the program's wall, user and system seconds; MiB: its peak memory; against: the run")
    print("it is compared with (a reference prints the same answer, or one its checker accepts; read-only merely")
    print("reads the input, read+write also writes the answer's bytes), its wall")
    print("and system seconds; ratio: median of the rounds' (time - allowance) / that run's time, (lowest-highest)")
    print(TABLE.format(case="case", mode="mode", time="time s", user="user s", sys="sys s", mib="MiB",
                       against="against", its="its s", its_sys="its sys", ratio="ratio", range="(range)", target="target"))


def table_rows(case, result):
    first = True
    for mode, entry in result.items():
        p, o, q = entry["program"], entry.get("other"), entry.get("ratio")
        print(TABLE.format(case=case.label if first else "", mode=mode, time=_f(p["wall"], 7), user=_f(p["user"], 7),
                           sys=_f(p["sys"], 7), mib=_f(p["peak_mib"], 7, 1),
                           against=(case.against or "-") if first else "",
                           its=_f(o["wall"] if o else None, 7), its_sys=_f(o["sys"] if o else None, 7), ratio=_ratio(q["median"]) if q else "-",
                           range=f"({_ratio(q['low'])}-{_ratio(q['high'])})" if q else "",
                           target=case.note if first else "").rstrip(), flush=True)
        first = False


def git_commit():
    try:
        return subprocess.run(["git", "-C", str(ROOT), "describe", "--always", "--dirty"], capture_output=True,
                              text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return None


def metadata(args, kind, modes, started):
    return {"kind": kind, "started": started.isoformat(timespec="seconds"),
            "finished": datetime.datetime.now(datetime.timezone.utc).isoformat(timespec="seconds"),
            "commit": git_commit(), "host": platform.node(), "kernel": platform.release(),
            "cpus": os.cpu_count(), "load_average": os.getloadavg(),
            "settings": {"modes": modes, "repeat": args.repeat, "idle_s": args.idle, "cold_mib": COLD_MIB,
                         "drop_caches": args.drop_caches,
                         "waits_for_reporting": REPORTED_KIB.exists(), "pinned": args.cpus or None,
                         "rooms": args.rooms or None, "cases": args.cases or None,
                         "max_size": getattr(args, "max_size", None)}}


def note_waits(runner, document):
    document["cold_runs_without_report"] = runner.report_waits
    document["rests"] = {"count": runner.rests, "seconds": round(runner.rested_s, 3), "skipped": runner.skipped}
    if runner.rests or runner.skipped:
        print(f"rested {runner.rested_s:.1f} s before {runner.rests} cold runs; {runner.skipped} cold runs "
              f"followed a run that peaked below {COLD_MIB} MiB and did not rest")
    if runner.report_waits:
        print(f"note: {runner.report_waits} cold runs started {REPORT_WAIT_S:g} s past the rest with no report of "
              "free memory seen since the run before (they may be less cold)")


def save(results_dir, kind, started, document, header, rows):
    """Writes <kind>-latest.{json,csv} and history/<kind>-<start time>.{json,csv}; returns the
    latest JSON's path."""
    history = results_dir / "history"
    history.mkdir(parents=True, exist_ok=True)
    stamp = started.strftime("%Y%m%dT%H%M%SZ")
    latest = results_dir / f"{kind}-latest"
    for suffix in (".json", ".csv"):
        path = latest.with_suffix(suffix)
        with open(path, "w", newline="") as f:
            if suffix == ".json":
                json.dump(document, f, indent=1)
                f.write("\n")
            else:
                w = csv.writer(f)
                w.writerow(header)
                w.writerows(rows)
        shutil.copyfile(path, history / f"{kind}-{stamp}{suffix}")
    return latest.with_suffix(".json")


def csv_number(x, digits=4):
    return "" if x is None else f"{x:.{digits}f}"


def run_cases(args, ctx, runner, modes, names, started):
    progress = Progress()
    table_header(args, modes)
    document, rows = metadata(args, "bench", modes, started), []
    document["cases"] = []
    for room, module in load_rooms(names):
        print(f"[{room}]", flush=True)
        for case in module.cases(ctx):
            if args.cases not in case.label:
                continue
            check_reference(case, ctx.work)
            runner.ran_untimed()
            result = measure_case(runner, progress, case, args.repeat, modes)
            table_rows(case, result)
            document["cases"].append({"room": room, "case": case.label, "command": case.command,
                                      "input": str(case.input_path), "against_kind": case.kind,
                                      "against": case.against or None, "against_command": case.other,
                                      "allowance_s": case.extra, "target": case.note, "modes": result})
            for mode, entry in result.items():
                p, o, q = entry["program"], entry.get("other") or {}, entry.get("ratio") or {}
                rows.append([room, case.label, mode, len(entry["rounds"]), csv_number(p["wall"]),
                             csv_number(p["user"]), csv_number(p["sys"]), csv_number(p["peak_mib"], 1),
                             case.kind or "", case.against, csv_number(o.get("wall")), csv_number(o.get("sys")),
                             csv_number(q.get("median")), csv_number(q.get("low")), csv_number(q.get("high")),
                             csv_number(case.extra, 3), case.note])
    header = ["room", "case", "mode", "rounds", "time_s", "user_s", "sys_s", "peak_mib", "against_kind",
              "against", "against_s", "against_sys_s", "ratio", "ratio_low", "ratio_high", "allowance_s", "target"]
    note_waits(runner, document)
    path = save(args.work / "results", "bench", started, document, header, rows)
    print(f"results: {path} (and .csv; history in {path.parent / 'history'})")


# ---------------------------------------------------------------- sweeps

def fit_slope(points, start):
    """Least-squares slope of log(time - start) against log size, `start` being the time a
    process takes to start and stop (measured), over the points that take at least
    4 x start (below that a run is mostly starting the process); None under two such points."""
    use = [(x, t - start) for x, t in points if t >= 4 * start and t > start]
    if len(use) < 2:
        return None
    lx = [math.log(x) for x, _ in use]
    lt = [math.log(t) for _, t in use]
    mx, mt = statistics.fmean(lx), statistics.fmean(lt)
    den = sum((a - mx) ** 2 for a in lx)
    return sum((a - mx) * (b - mt) for a, b in zip(lx, lt)) / den if den else None


def start_time(runner, modes, repeat):
    """Median wall seconds of a process that reads an empty input: what every run pays to
    start and stop, per mode."""
    empty = runner.ctx.work / "empty.txt"
    empty.write_bytes(b"")
    command = runner.ctx.program("read-only", "unsync", "ints")
    return {mode: statistics.median(runner.timed(command, empty, mode)["wall"] for _ in range(max(repeat, 5)))
            for mode in modes}


def documented_slope(f, lo, hi):
    """The slope a documented cost f has on a log-log plot between sizes lo and hi."""
    return math.log(f(hi) / f(lo)) / math.log(hi / lo) if hi > lo else None


def documented_curve(f, points):
    """The documented cost f scaled through the largest size's time, sampled for the plot
    (none under two points)."""
    if len(points) < 2:
        return []
    lo, (hi, t_hi) = points[0][0], points[-1]
    grid = [lo * (hi / lo) ** (i / 40) for i in range(41)]
    return [[x, t_hi * f(x) / f(hi)] for x in grid]


def run_sweeps(args, ctx, runner, modes, names, started):
    progress = Progress()
    document, rows = metadata(args, "sweep", modes, started), []
    document["rooms"] = []
    start = start_time(runner, modes, args.repeat)
    document["start_s"] = start
    print(f"sweep: median of {args.repeat} rounds per size, {' and '.join(modes)}; starting a process takes "
          + ", ".join(f"{start[m] * 1000:.1f} ms {m}" for m in modes))
    for room, module in load_rooms(names):
        if not hasattr(module, "sweep"):
            continue
        plan = module.sweep(ctx)
        runner.ran_untimed()
        entry = {"room": room, "title": plan.title, "x_label": plan.x_label, "note": plan.note, "series": []}
        print(f"[{room}]", flush=True)
        for s in plan.series:
            label, f = cost(s.cost) if s.cost else ("n (reading)", COSTS["n"])
            points = [(x, path) for x, path in s.points if args.max_size is None or x <= args.max_size]
            measured = {mode: [] for mode in modes}
            started_series = time.monotonic()
            for k, (x, path) in enumerate(points):
                samples = {mode: [] for mode in modes}
                for _ in range(args.repeat):
                    for mode in modes:
                        samples[mode].append(runner.timed(s.command, path, mode))
                for mode in modes:
                    m = summary(samples[mode])
                    measured[mode].append({"size": x, "input": str(path), **m})
                    rows.append([room, s.label, s.kind, x, mode, args.repeat, csv_number(m["wall"]),
                                 csv_number(m["user"]), csv_number(m["sys"]), csv_number(m["peak_mib"], 1)])
                progress.show(f"{s.label} sweep", k + 1, len(points), started_series, unit="size")
            progress.clear()
            xs = [x for x, _ in points]
            doc = documented_slope(f, min(xs), max(xs)) if len(xs) > 1 else None
            fits = {mode: fit_slope([(p["size"], p["wall"]) for p in measured[mode]], start[mode]) for mode in modes}
            curves = {mode: documented_curve(f, [(p["size"], p["wall"]) for p in measured[mode]])
                      for mode in modes} if s.kind != "read-only" else {}
            entry["series"].append({"label": s.label, "kind": s.kind, "command": s.command, "cost": label,
                                    "documented_slope": doc, "fitted_slope": fits, "points": measured,
                                    "documented_curve": curves})
            times = "  ".join(f"{p['size']:g}: {p['wall']:.4f}" for p in measured[modes[0]])
            fitted = ", ".join(f"{mode} {fits[mode]:.2f}" if fits[mode] is not None else f"{mode} -" for mode in modes)
            print(f"  {s.label:<26} fit {fitted}; documented {label}"
                  + (f" ({doc:.2f})" if doc is not None else "") + f"   [{modes[0]} s] {times}", flush=True)
        document["rooms"].append(entry)
    header = ["room", "series", "kind", "size", "mode", "rounds", "time_s", "user_s", "sys_s", "peak_mib"]
    note_waits(runner, document)
    path = save(args.work / "results", "sweep", started, document, header, rows)
    print(f"results: {path} (and .csv; history in {path.parent / 'history'})")
    draw(document, args.work / "results", path)


SYSTEM_PYTHON = "/usr/bin/python3"   # where Debian's python3-matplotlib is installed


def draw(document, out_dir, json_path=None):
    """A log-log plot per room, PNG and SVG, into out_dir. Without matplotlib in this
    Python, the system's Python draws them from the saved JSON when it has matplotlib;
    otherwise it says so and returns."""
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        other = pathlib.Path(SYSTEM_PYTHON)
        if (json_path and other.exists() and other.resolve() != pathlib.Path(sys.executable).resolve()
                and subprocess.run([SYSTEM_PYTHON, "-c", "import matplotlib"], capture_output=True).returncode == 0):
            subprocess.run([SYSTEM_PYTHON, __file__, "--replot", str(json_path)], check=True)
            return
        print(f"bench.py: matplotlib is missing (Debian: apt-get install python3-matplotlib; this is {sys.executable}): "
              "the sweep's JSON and CSV are written, the plots are not", file=sys.stderr)
        return
    modes = document["settings"]["modes"]
    mode = "cold" if "cold" in modes else modes[0]
    other = [m for m in modes if m != mode]
    start = document["start_s"][mode]
    for room in document["rooms"]:
        fig, ax = plt.subplots(figsize=(8, 5.4), dpi=90)
        colours = plt.rcParams["axes.prop_cycle"].by_key()["color"]
        times = []
        for k, s in enumerate(room["series"]):
            pts = s["points"][mode]
            if not pts:
                continue
            xs, ts = [p["size"] for p in pts], [p["wall"] for p in pts]
            times += ts
            reading = s["kind"] == "read-only"
            colour = "0.4" if reading else colours[k % len(colours)]
            marker = {"program": "o", "reference": "s", "read-only": "^"}.get(s["kind"], "o")
            fit = s["fitted_slope"][mode]
            what = f"fit {fit:.2f}" if fit is not None else "no fit (all near the start time)"
            if reading:
                label = f"{s['label']} (reading only): {what}"
            else:
                doc = s["documented_slope"]
                cost_text = f"{s['cost']}" + (f", slope {doc:.2f} here" if doc is not None else "")
                ref = " (reference)" if s["kind"] == "reference" else ""
                label = f"{s['label']}{ref}: {what}; documented {cost_text}"
            ax.plot(xs, ts, marker=marker, color=colour, linewidth=1.8, markersize=5,
                    linestyle=":" if reading else "-", label=label)
            for m in other:
                warm = s["points"][m]
                times += [p["wall"] for p in warm]
                ax.plot([p["size"] for p in warm], [p["wall"] for p in warm], marker=marker, color=colour,
                        linewidth=0.8, markersize=4, markerfacecolor="none", alpha=0.8)
            curve = s["documented_curve"].get(mode) or []
            if curve:
                ax.plot([c[0] for c in curve], [c[1] for c in curve], color=colour, linewidth=1, linestyle="--",
                        alpha=0.7)
        ax.set_xscale("log")
        ax.set_yscale("log")
        if times:
            ax.set_ylim(min(min(times), start) / 2.5, max(times) * 2.5)
            ax.axhspan(ax.get_ylim()[0], 4 * start, color="0.5", alpha=0.08, linewidth=0)
            ax.axhline(start, color="0.5", linewidth=0.8, linestyle="-.")
            ax.text(0.99, 0.01, f"dash-dot: starting a process ({start * 1000:.1f} ms), taken off before the fit; "
                    "shaded: under 4 x that, not fitted", transform=ax.transAxes, ha="right", va="bottom",
                    fontsize=7, color="0.35")
        ax.set_xlabel(room["x_label"])
        rounds = document["settings"]["repeat"]
        ax.set_ylabel(f"wall seconds, median of {rounds} {mode} runs")
        extra = f"; thin, hollow: {', '.join(other)}" if other else ""
        ax.set_title(f"{room['title']}\n(dashed: the documented cost through the largest size{extra})", fontsize=10)
        ax.grid(True, which="major", alpha=0.4)
        ax.grid(True, which="minor", alpha=0.12)
        ax.legend(fontsize=7.5, loc="upper left", framealpha=0.9)
        fig.tight_layout()
        for suffix in ("png", "svg"):
            path = out_dir / f"{room['room']}-sweep.{suffix}"
            fig.savefig(path, **({"metadata": {"Date": None}} if suffix == "svg" else {}))
        plt.close(fig)
        print(f"plot: {out_dir / (room['room'] + '-sweep.png')} (and .svg)")


# ---------------------------------------------------------------- command line

def parse_cpus(text):
    """ "0-3,6" -> {0, 1, 2, 3, 6}."""
    cpus = set()
    for part in filter(None, text.split(",")):
        lo, _, hi = part.partition("-")
        cpus.update(range(int(lo), int(hi or lo) + 1))
    return cpus


def main():
    ap = argparse.ArgumentParser(description="Whole-program timings of the suite (see docs/benchmarks.md).")
    ap.add_argument("--bin", help="the folder of the built programs (build/release/bin)")
    ap.add_argument("--work", help="the folder for inputs and results (build/release/bench-data)")
    ap.add_argument("--rooms", default="", help="only these rooms, e.g. range_xor,tube_sort")
    ap.add_argument("--cases", default="", help="only the cases whose label contains this text")
    ap.add_argument("--repeat", type=int, default=None, help="rounds per case (default 5; 3 per sweep size)")
    group = ap.add_mutually_exclusive_group()
    group.add_argument("--cold", dest="mode", action="store_const", const="cold",
                       help="time single cold runs (the default)")
    group.add_argument("--warm", dest="mode", action="store_const", const="warm",
                       help="time each run straight after an untimed run of the same command")
    group.add_argument("--both", dest="mode", action="store_const", const="both", help="cold and warm, side by side")
    ap.add_argument("--idle", type=float, default=3.0,
                    help=f"seconds of rest before a cold run after runs of >= {COLD_MIB} MiB (default 3)")
    ap.add_argument("--drop-caches", action="store_true",
                    help="before each cold run also drop the page cache and compact memory (root only)")
    ap.add_argument("--sweep", action="store_true", help="time each room's sweep and draw its log-log plot")
    ap.add_argument("--max-size", type=float, default=None, help="sweep: leave out sizes above this")
    ap.add_argument("--replot", metavar="JSON", help="draw the plots again from a saved sweep JSON, then stop")
    ap.add_argument("--cpus", default=os.environ.get("BENCH_CPUS", ""),
                    help='pin every run to these cores, e.g. "2" or "0-3" (default: no pinning)')
    args = ap.parse_args()
    if args.replot:
        with open(args.replot) as f:
            draw(json.load(f), pathlib.Path(args.replot).resolve().parent, args.replot)
        return
    if not args.bin or not args.work:
        ap.error("--bin and --work are needed (unless --replot)")
    if args.repeat is None:
        args.repeat = 3 if args.sweep else 5
    if args.repeat < 1 or args.idle < 0:
        ap.error("--repeat must be at least 1 and --idle not negative")
    args.work = pathlib.Path(args.work)
    modes = {"cold": ["cold"], "warm": ["warm"], "both": ["cold", "warm"], None: ["cold"]}[args.mode]
    if args.cpus:
        os.sched_setaffinity(0, parse_cpus(args.cpus))   # inherited by every run started below
    ctx = Context(args.bin, args.work)
    runner = Runner(ctx, args.idle, args.drop_caches)
    names = set(filter(None, args.rooms.split(",")))
    started = datetime.datetime.now(datetime.timezone.utc)
    if args.sweep:
        run_sweeps(args, ctx, runner, modes, names, started)
    else:
        run_cases(args, ctx, runner, modes, names, started)


if __name__ == "__main__":
    main()
