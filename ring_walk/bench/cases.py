"""ring-walk timings: a 10^6-character ring and a 10^6-character query, beside a read-only
run (reading dominates) and beside plain-ring-walk (the plain table of steps, the room's
reference), and the sweep."""
N = 10**6


def forward(ctx, n):
    """Ring over 16 letters; the query walks the ring forward with rare jumps, so every pair
    is a step and the whole query is scanned (answer YES)."""
    return ctx.generated("ring-walk", "forward", f"{n},{n}", 5)


def cases(ctx):
    base = ctx.program("read-only", "sync", "words")
    path = forward(ctx, N)
    return [ctx.case("ring-walk ring=query=1e6", ctx.program("ring-walk"), path, base, "<= 0.3 s"),
            ctx.case("ring-walk ring=query=1e6 (vs plain)", ctx.program("ring-walk"), path, note="<= 0.3 s",
                     reference=ctx.program("plain-ring-walk"))]


def sweep(ctx):
    """Ring and query of n characters each, 10^4 to 10^6: O(n + |q|)."""
    inputs = [(n, forward(ctx, n)) for n in ctx.sizes(10**4, 10**6)]
    return ctx.plot("ring-walk: ring and query of n characters", "n (ring = query length)", [
        ctx.series("ring-walk", ctx.program("ring-walk"), inputs, "n"),
        ctx.series("read-only sync words", ctx.program("read-only", "sync", "words"), inputs, kind="read-only"),
    ])
