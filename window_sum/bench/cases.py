"""Window sums: 10^6 values for minwindow and window-sum, few and many repeats, beside a
read-only run with the same default (synchronised) streams (reading is most of the time)
and beside plain-window-sum (std::sort, prefix sums and a binary search per window, the
room's reference; minwindow prints the same on few repeats, whose values are distinct), and
the sweep."""
N = 1000000


def cases(ctx):
    base = ctx.program("read-only", "sync", "ints")
    target = "<= 1.5 x read-only"
    out = []
    # few repeats: values spread over [1, 2 * 10^9], windows of 10^6 in [1, 2 * 10^9];
    # many repeats: values in [1, 1000], about 1000 copies of each, windows of 10 in [1, 1000].
    for label, shape, seed in (("few repeats", "bench-few-repeats", 11), ("many repeats", "bench-many-repeats", 12)):
        path = ctx.generated("window-sum", shape, N, seed)
        for program in ("minwindow", "window-sum"):
            out.append(ctx.case(f"{program} n=1e6 {label}", ctx.program(program), path, base, target))
        for program in ("minwindow", "window-sum") if label == "few repeats" else ("window-sum",):
            out.append(ctx.case(f"{program} n=1e6 {label} (vs plain)", ctx.program(program), path,
                                note="(reported)", reference=ctx.program("plain-window-sum")))
    return out


def sweep(ctx):
    """Few repeats, 10^4 to 10^6 values: O(n log n) for the sort, linear after it."""
    inputs = [(n, ctx.generated("window-sum", "bench-few-repeats", n, 11)) for n in ctx.sizes(10**4, 10**6)]
    return ctx.plot("window sums: n values, few repeats", "n (values)", [
        ctx.series("minwindow", ctx.program("minwindow"), inputs, "n log n"),
        ctx.series("window-sum", ctx.program("window-sum"), inputs, "n log n"),
        ctx.series("read-only sync ints", ctx.program("read-only", "sync", "ints"), inputs, kind="read-only"),
    ])
