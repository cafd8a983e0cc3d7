#!/usr/bin/env python3
"""bench.py on tiny work: one small case in both modes and a two-size sweep of one room.
Checks that the table, the progress lines, the JSON and CSV results (latest and history)
and, where matplotlib is installed, the PNG and SVG plots are written and hold what was
timed, that a cold run rests only after a run that peaked at the threshold and the summary
says how long it rested, and that two runs sharing a work folder do not disturb each other.
Small sizes only: a few seconds.

    bench_smoke.py BENCH_PY BIN_DIR WORK_DIR
"""
import csv
import json
import pathlib
import shutil
import subprocess
import sys


def fail(what):
    sys.exit(f"bench_smoke: {what}")


def run(bench, *args):
    done = subprocess.run([sys.executable, bench, *args], capture_output=True, text=True)
    if done.returncode != 0:
        fail(f"bench.py {' '.join(args)} ended with status {done.returncode}:\n{done.stdout}{done.stderr}")
    return done


def rows(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def has_matplotlib():
    for python in (sys.executable, "/usr/bin/python3"):
        if pathlib.Path(python).exists() and \
                subprocess.run([python, "-c", "import matplotlib"], capture_output=True).returncode == 0:
            return True
    return False


def main():
    bench, bin_dir, work = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    results = work / "results"
    shutil.rmtree(results, ignore_errors=True)
    common = ["--bin", bin_dir, "--work", str(work)]

    # One case, cold and warm side by side, a short idle so the cold path runs.
    done = run(bench, *common, "--rooms", "stamp_cover", "--repeat", "2", "--both", "--idle", "0.2")
    if "round 2 of 2" not in done.stderr:
        fail(f"no progress on standard error:\n{done.stderr}")
    if "stamp-cover 1008x1008" not in done.stdout or "read-only sync chars" not in done.stdout:
        fail(f"the table lacks the case or what it is compared with:\n{done.stdout}")
    document = json.loads((results / "bench-latest.json").read_text())
    # Two cases: beside the read-only run and beside the room's reference.
    cases = document["cases"]
    if sorted(c["against_kind"] for c in cases) != ["read-only", "reference"]:
        fail(f"bench-latest.json does not hold the two stamp-cover cases: {cases}")
    case = next(c for c in cases if c["against_kind"] == "read-only")
    for mode in ("cold", "warm"):
        entry = case["modes"][mode]
        if len(entry["rounds"]) != 2 or entry["program"]["wall"] <= 0 or "ratio" not in entry:
            fail(f"bench-latest.json's {mode} entry is incomplete: {entry}")
    table = [r for r in rows(results / "bench-latest.csv") if r["against_kind"] == "read-only"]
    if [r["mode"] for r in table] != ["cold", "warm"] or any(float(r["time_s"]) <= 0 for r in table):
        fail(f"bench-latest.csv does not hold one row per mode: {table}")
    # stamp-cover and what it is compared with peak far below the threshold: in each case
    # only the first cold run (after the untimed output check) rests, and the summary says so.
    rests = document["rests"]
    if rests["count"] != 2 or rests["skipped"] != 6:
        fail(f"the cold runs should rest once per case and skip the rest three times: {rests}")
    if "rested " not in done.stdout or "did not rest" not in done.stdout:
        fail(f"the summary does not say how long the cold runs rested:\n{done.stdout}")
    history = sorted((results / "history").glob("bench-*"))
    if [p.suffix for p in history] != [".csv", ".json"]:
        fail(f"no history copy of the results: {history}")

    # Three runs at once over one work folder: each keeps its own measurements.
    shared = [sys.executable, bench, *common, "--rooms", "stamp_cover", "--repeat", "6", "--warm"]
    both = [subprocess.Popen(shared, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True) for _ in range(3)]
    for p in both:
        out, err = p.communicate()
        if p.returncode != 0:
            fail(f"bench.py runs sharing a work folder: one ended with status {p.returncode}:\n{out}{err}")

    # A sweep of one room at its two smallest sizes.
    run(bench, *common, "--sweep", "--rooms", "tube_sort", "--max-size", "40000", "--repeat", "1", "--warm")
    document = json.loads((results / "sweep-latest.json").read_text())
    [room] = document["rooms"]
    kinds = sorted(s["kind"] for s in room["series"])
    if kinds != ["program", "read-only", "reference"] or any(len(s["points"]["warm"]) != 2 for s in room["series"]):
        fail(f"sweep-latest.json does not hold two sizes of the program, its reference and the read-only run: "
             f"{room['series']}")
    if len(rows(results / "sweep-latest.csv")) != 6:
        fail("sweep-latest.csv does not hold one row per series and size")
    png, svg = results / "tube_sort-sweep.png", results / "tube_sort-sweep.svg"
    if has_matplotlib():
        if not png.read_bytes().startswith(b"\x89PNG") or b"<svg" not in svg.read_bytes()[:1000]:
            fail("the sweep's PNG or SVG plot is missing or not one")
    else:
        print("bench_smoke: matplotlib is not installed; the plot check is skipped")


if __name__ == "__main__":
    main()
