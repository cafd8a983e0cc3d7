"""stamp-cover timings: a 1008 x 1008 grid, beside a read-only run."""
N = M = 1008


def cases(ctx):
    base = ctx.program("read-only", "sync", "chars")
    # Marked cells laid down by random stamps that avoid a sprinkling of free cells, so
    # every cell is tested and the answer is YES.
    grid = ctx.generated("stamp-cover", "stamped", f"{N},{M}", 6)
    return [ctx.case("stamp-cover 1008x1008", ctx.program("stamp-cover"), grid, base, "<= 0.2 s")]
