"""Tube-sort timings: n = 200000 and 1000000, random pairings and one single large cycle,
beside a read-only run of the same input (reading dominates), and the sweep."""
TARGET = "<= 1.5 x read + 0.05 s"


def dealt(ctx, n):
    """The 2n balls dealt at random: a few long cycles, about n/4 chains."""
    return ctx.generated("tube-sort", "dealt", n, 5)


def cases(ctx):
    base = ctx.program("read-only", "sync", "ints")
    tube = ctx.program("tube-sort")
    return [
        ctx.case("tube-sort random pairing n=2e5", tube, dealt(ctx, 200000), base, TARGET, extra=0.05),
        # One directed cycle through every colour, tubes and colours shuffled.
        ctx.case("tube-sort single cycle n=2e5", tube, ctx.generated("tube-sort", "one-cycle", 200000, 6), base,
                 TARGET, extra=0.05),
        ctx.case("tube-sort random pairing n=1e6", tube, dealt(ctx, 1000000), base, TARGET, extra=0.05),
    ]


def sweep(ctx):
    """Random pairings of 10^4 to 10^6 tubes: linear in n."""
    inputs = [(n, dealt(ctx, n)) for n in ctx.sizes(10**4, 10**6)]
    return ctx.plot("tube-sort: n tubes, balls dealt at random", "n (tubes)", [
        ctx.series("tube-sort", ctx.program("tube-sort"), inputs, "n"),
        ctx.series("read-only sync ints", ctx.program("read-only", "sync", "ints"), inputs, kind="read-only"),
    ])
