"""Tube-sort timings: n = 200000, random pairings and one single large cycle."""
N = 200000


def cases(ctx):
    base = ctx.program("read-only", "sync", "ints")
    target = "<= 1.5 x read + 0.05 s"
    return [
        # The 2n balls dealt at random: a few long cycles, about n/4 chains.
        ctx.case("tube-sort random pairing n=2e5", ctx.program("tube-sort"),
                 ctx.generated("tube-sort", "dealt", N, 5), base, target, extra=0.05),
        # One directed cycle through every colour, tubes and colours shuffled.
        ctx.case("tube-sort single cycle n=2e5", ctx.program("tube-sort"),
                 ctx.generated("tube-sort", "one-cycle", N, 6), base, target, extra=0.05),
    ]
