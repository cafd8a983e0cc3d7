"""stamp-cover timings: a 1008 x 1008 grid, beside a read-only run."""
import random

N = M = 1008


def stamped(f, seed=6):
    """Marked cells laid down by random stamps that avoid a sprinkling of free cells, so
    every cell is tested and the answer is YES."""
    g = random.Random(seed)
    grid = [["."] * M for _ in range(N)]
    for _ in range(N * M // 3):
        r, c = g.randrange(N), g.randrange(M)
        shape = ((-1, 0), (1, 0), (0, -1), (0, 1)) if g.random() < 0.5 else ((-1, -1), (-1, 1), (1, -1), (1, 1), (0, 0))
        for dr, dc in shape:
            if 0 <= r + dr < N and 0 <= c + dc < M:
                grid[r + dr][c + dc] = "#"
    f.write(f"{N} {M}\n" + "\n".join("".join(row) for row in grid) + "\n")


def cases(ctx):
    base = ctx.program("read-only", "sync", "chars")
    grid = ctx.input_file("stamp-cover-1008.txt", stamped)
    return [ctx.case("stamp-cover 1008x1008", ctx.program("stamp-cover"), grid, base, "<= 0.2 s")]
