"""ring-walk timings: a 10^6-character ring and a 10^6-character query, beside a read-only run."""
N = 10**6


def cases(ctx):
    base = ctx.program("read-only", "sync", "words")
    # Ring over 16 letters; the query walks the ring forward with rare jumps, so every pair
    # is a step and the whole query is scanned (answer YES).
    walk = ctx.generated("ring-walk", "forward", f"{N},{N}", 5)
    return [ctx.case("ring-walk ring=query=1e6", ctx.program("ring-walk"), walk, base, "<= 0.3 s")]
