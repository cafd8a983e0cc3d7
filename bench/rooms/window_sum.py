"""Window sums: 10^6 values for minwindow and window-sum, few and many repeats, beside a
read-only run with the same default (synchronised) streams."""
import random

N = 1000000


def few_repeats(f, seed=11):
    """Values spread over [1, 2 * 10^9]: almost all distinct; windows of 10^6 in [1, 2 * 10^9]."""
    g = random.Random(seed)
    f.write(f"{N} 2000000000 1000000\n")
    f.write(" ".join(str(g.randint(1, 2000000000)) for _ in range(N)) + "\n")


def many_repeats(f, seed=12):
    """Values in [1, 1000], about 1000 copies of each; windows of 10 in [1, 1000]."""
    g = random.Random(seed)
    f.write(f"{N} 1000 10\n")
    f.write(" ".join(str(g.randint(1, 1000)) for _ in range(N)) + "\n")


def cases(ctx):
    base = ctx.program("read-only", "sync", "ints")
    target = "<= 1.5 x read-only"
    out = []
    for label, name, make in (("few repeats", "window-few-repeats.txt", few_repeats),
                              ("many repeats", "window-many-repeats.txt", many_repeats)):
        path = ctx.input_file(name, make)
        for program in ("minwindow", "window-sum"):
            out.append(ctx.case(f"{program} n=1e6 {label}", ctx.program(program), path, base, target))
    return out
