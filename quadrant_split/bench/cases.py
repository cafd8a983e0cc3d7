"""Quadrant half-split timings: n = 200000 for the sweeps, n = 300 for the cubic scan,
each beside a read-only run (reading is a large part of what quadsplit-a and -b cost):
quadsplit-b's with its own synchronised streams, quadsplit-a's with the standard
library's unsynchronised streams (the plain floor of an unsynchronised reader; quadsplit-a
reads with the suite's faster reader), and the room's sweep."""
N = 200000
N_CUBIC = 300


def points(ctx, n, shape, seed):
    """n points within quadsplit-b's bounds: 'distinct' spreads both coordinates over
    [0, 10^9], 'many-equal' keeps them in [0, n/15] (999 at n = N, 20 at n = N_CUBIC)."""
    return ctx.generated("quadsplit-b", shape, n, seed)


def cases(ctx):
    unsync = ctx.program("read-only", "std-unsync", "ints")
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
    # plain-quadsplit: std::sort and a Fenwick tree over the second values' ranks, the
    # room's reference (same synchronised streams as quadsplit-b).
    for label, path in inputs:
        out.append(ctx.case(f"quadsplit-b {label} n=2e5 (vs plain)", ctx.program("quadsplit-b"), path,
                            note="(reported)", reference=ctx.program("plain-quadsplit")))
    # The cubic scan is not reading: no compared run, its time is the figure.
    cubic = [
        ("random", points(ctx, N_CUBIC, "distinct", 3)),
        ("many equal values", points(ctx, N_CUBIC, "many-equal", 4)),
    ]
    for label, path in cubic:
        out.append(ctx.case(f"quadsplit-c {label} n=300", ctx.program("quadsplit-c"), path,
                            note="(reported; cubic)"))
    return out


def sweep(ctx):
    """Distinct points: quadsplit-a and -b from 2000 to 200000 (O(n log n)), quadsplit-c
    from 10 to 1000 (distinct first x distinct second values x n = n^3), and the read-only
    run with quadsplit-b's synchronised streams."""
    sizes = ctx.sizes(2000, 200000)
    series = [ctx.series(p, ctx.program(p), [(n, points(ctx, n, "distinct", 1)) for n in sizes], "n log n")
              for p in ("quadsplit-a", "quadsplit-b")]
    series.append(ctx.series("quadsplit-c", ctx.program("quadsplit-c"),
                             [(n, points(ctx, n, "distinct", 3)) for n in ctx.sizes(10, 1000)], "n^3"))
    series.append(ctx.series("read-only sync ints", ctx.program("read-only", "sync", "ints"),
                             [(n, points(ctx, n, "distinct", 1)) for n in sizes], kind="read-only"))
    return ctx.plot("quadrant half-split: distinct points", "n (points)", series)
