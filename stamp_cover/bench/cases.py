"""stamp-cover timings: a 1008 x 1008 grid, beside a read-only run (reading dominates) and
beside plain-stamp-cover (every stamp tried over a vector of rows, the room's reference),
and the sweep."""
N = M = 1008


def stamped(ctx, n, m):
    """Marked cells laid down by random stamps that avoid a sprinkling of free cells, so
    every cell is tested and the answer is YES."""
    return ctx.generated("stamp-cover", "stamped", f"{n},{m}", 6)


def cases(ctx):
    base = ctx.program("read-only", "sync", "chars")
    path = stamped(ctx, N, M)
    return [ctx.case("stamp-cover 1008x1008", ctx.program("stamp-cover"), path, base, "<= 0.2 s"),
            ctx.case("stamp-cover 1008x1008 (vs plain)", ctx.program("stamp-cover"), path, note="<= 0.2 s",
                     reference=ctx.program("plain-stamp-cover"))]


def sweep(ctx):
    """Square grids of 100^2 to 1008^2 cells (two orders of magnitude of cells): O(n m)."""
    inputs = [(side * side, stamped(ctx, side, side)) for side in (100, 178, 317, 565, 1008)]
    return ctx.plot("stamp-cover: square grids", "n m (cells)", [
        ctx.series("stamp-cover", ctx.program("stamp-cover"), inputs, ("n m", lambda x: x)),
        ctx.series("read-only sync chars", ctx.program("read-only", "sync", "chars"), inputs, kind="read-only"),
    ])
