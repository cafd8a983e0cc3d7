"""Tube-sort timings: n = 200000, random pairings and one single large cycle."""
import random

N = 200000


def write(f, tubes):
    f.write(f"{len(tubes)}\n")
    f.write("\n".join(f"{x} {y}" for x, y in tubes) + "\n")


def random_pairing(f, seed=5):
    """The 2n balls dealt at random: a few long cycles, about n/4 chains."""
    g = random.Random(seed)
    balls = [c for c in range(1, N + 1) for _ in (0, 1)]
    g.shuffle(balls)
    write(f, list(zip(balls[0::2], balls[1::2])))


def single_cycle(f, seed=6):
    """One directed cycle through every colour, tubes and colours shuffled."""
    g = random.Random(seed)
    colours = list(range(1, N + 1))
    g.shuffle(colours)
    tubes = [(colours[i], colours[(i + 1) % N]) for i in range(N)]
    g.shuffle(tubes)
    write(f, tubes)


def cases(ctx):
    base = ctx.program("read-only", "sync", "ints")
    target = "<= 1.5 x read + 0.05 s"
    return [
        ctx.case("tube-sort random pairing n=2e5", ctx.program("tube-sort"),
                 ctx.input_file("tube-sort-random.txt", random_pairing), base, target, extra=0.05),
        ctx.case("tube-sort single cycle n=2e5", ctx.program("tube-sort"),
                 ctx.input_file("tube-sort-cycle.txt", single_cycle), base, target, extra=0.05),
    ]
