"""Tube-sort timings: n = 200000 and 1000000, random pairings and one single large cycle,
each beside the read and write floor (reading the input and writing the answer's bytes,
with tube-sort's synchronised streams: the answer is about 1.5 times the input) and beside
plain-tube-sort, the room's reference (the moves replayed on the tubes the plain way, with
the same streams; its moves are not tube-sort's, so tube-check judges its answer), and the
sweep of both."""
TARGET = "<= 1.5 x read and write"
PLAIN = "plain-tube-sort"


def dealt(ctx, n):
    """The 2n balls dealt at random: a few long cycles, about n/4 chains."""
    return ctx.generated("tube-sort", "dealt", n, 5)


def cases(ctx):
    tube = ctx.program("tube-sort")
    inputs = [
        ("random pairing n=2e5", dealt(ctx, 200000)),
        # One directed cycle through every colour, tubes and colours shuffled.
        ("single cycle n=2e5", ctx.generated("tube-sort", "one-cycle", 200000, 6)),
        ("random pairing n=1e6", dealt(ctx, 1000000)),
    ]
    out = [ctx.case(f"tube-sort {label}", tube, path, ctx.floor("sync", "ints", tube, path), TARGET,
                    against="read+write sync ints")
           for label, path in inputs]
    out += [ctx.case(f"tube-sort {label} vs plain", tube, path, note="(reported)",
                     reference=ctx.program(PLAIN), same_output=False, checker=ctx.program("tube-check"))
            for label, path in inputs]
    return out


def sweep(ctx):
    """Random pairings of 10^4 to 10^6 tubes: linear in n."""
    inputs = [(n, dealt(ctx, n)) for n in ctx.sizes(10**4, 10**6)]
    return ctx.plot("tube-sort: n tubes, balls dealt at random", "n (tubes)", [
        ctx.series("tube-sort", ctx.program("tube-sort"), inputs, "n"),
        ctx.series(PLAIN, ctx.program(PLAIN), inputs, "n", kind="reference"),
        ctx.series("read-only sync ints", ctx.program("read-only", "sync", "ints"), inputs, kind="read-only"),
    ])
