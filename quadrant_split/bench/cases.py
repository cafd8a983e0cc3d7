"""Quadrant half-split timings: n = 200000 for the sweeps, n = 300 for the cubic scan,
each beside a read-only run with the same stream set-up."""
N = 200000
N_CUBIC = 300


def points(ctx, n, shape, seed):
    """n points within quadsplit-b's bounds: 'distinct' spreads both coordinates over
    [0, 10^9], 'many-equal' keeps them in [0, n/15] (999 at n = N, 20 at n = N_CUBIC)."""
    return ctx.generated("quadsplit-b", shape, n, seed)


def cases(ctx):
    unsync = ctx.program("read-only", "unsync", "ints")
    sync = ctx.program("read-only", "sync", "ints")
    inputs = [
        ("random", points(ctx, N, "distinct", 1)),
        ("many equal values", points(ctx, N, "many-equal", 2)),
    ]
    out = []
    for label, path in inputs:
        out.append(ctx.case(f"quadsplit-a {label} n=2e5", ctx.program("quadsplit-a"), path, unsync, "<= 0.3 s"))
    for label, path in inputs:
        out.append(ctx.case(f"quadsplit-b {label} n=2e5", ctx.program("quadsplit-b"), path, sync,
                            "<= 1.5 x read-only sync ints"))
    cubic = [
        ("random", points(ctx, N_CUBIC, "distinct", 3)),
        ("many equal values", points(ctx, N_CUBIC, "many-equal", 4)),
    ]
    for label, path in cubic:
        out.append(ctx.case(f"quadsplit-c {label} n=300", ctx.program("quadsplit-c"), path, sync,
                            "(reported; cubic)"))
    return out
