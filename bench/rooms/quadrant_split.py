"""Quadrant half-split timings: n = 200000 for the sweeps, n = 300 for the cubic scan,
each beside a read-only run with the same stream set-up."""
import random

N = 200000
N_CUBIC = 300


def points(n, first_hi, second_hi, seed):
    """n points, first in [0, first_hi], second in [0, second_hi] (quadsplit-b's bounds)."""
    def make(f):
        g = random.Random(seed)
        f.write(f"{n}\n")
        f.write("\n".join(f"{g.randint(0, first_hi)} {g.randint(0, second_hi)}" for _ in range(n)) + "\n")
    return make


def cases(ctx):
    unsync = ctx.program("read-only", "unsync", "ints")
    sync = ctx.program("read-only", "sync", "ints")
    inputs = [
        ("random", ctx.input_file("quadsplit-random.txt", points(N, 10**9, 10**9, 1))),
        ("many equal values", ctx.input_file("quadsplit-equal.txt", points(N, 999, 999, 2))),
    ]
    out = []
    for label, path in inputs:
        out.append(ctx.case(f"quadsplit-a {label} n=2e5", ctx.program("quadsplit-a"), path, unsync, "<= 0.3 s"))
    for label, path in inputs:
        out.append(ctx.case(f"quadsplit-b {label} n=2e5", ctx.program("quadsplit-b"), path, sync,
                            "<= 1.5 x read-only sync ints"))
    cubic = [
        ("random", ctx.input_file("quadsplit-cubic-random.txt", points(N_CUBIC, 10**9, 10**9, 3))),
        ("many equal values", ctx.input_file("quadsplit-cubic-equal.txt", points(N_CUBIC, 20, 20, 4))),
    ]
    for label, path in cubic:
        out.append(ctx.case(f"quadsplit-c {label} n=300", ctx.program("quadsplit-c"), path, sync,
                            "(reported; cubic)"))
    return out
