"""ring-walk timings: a 10^6-character ring and a 10^6-character query, beside a read-only run."""
import random

N = 10**6


def forward_walk(f, seed=5):
    """Ring over 16 letters; the query walks the ring forward with jumps, so every pair is
    a step and the whole query is scanned (answer YES)."""
    g = random.Random(seed)
    letters = "abcdefghijklmnop"
    ring = "".join(g.choice(letters) for _ in range(N))
    query = []
    at = g.randrange(N)
    for _ in range(N):
        query.append(ring[at])
        at = g.randrange(N) if g.random() < 0.001 and at + 1 < N else (at + 1) % N
    f.write(f"{N}\n{ring}\n{''.join(query)}\n")


def cases(ctx):
    base = ctx.program("read-only", "sync", "words")
    walk = ctx.input_file("ring-walk-forward.txt", forward_walk)
    return [ctx.case("ring-walk ring=query=1e6", ctx.program("ring-walk"), walk, base, "<= 0.3 s")]
