"""min-subsets at n = 26 beside plain-min-subsets (the room's reference solution: a table
of the fewest positions that finish the walk from each position and value, O(n^2)),
which must print the same answer, beside the
read and write floor (read n, write the answer's bytes: starting a process, as the answer
is two short lines), and the sweep of both over n."""
import math

PLAIN = "plain-min-subsets"


def cases(ctx):
    largest = ctx.generated("min-subsets", "any", 26)
    solver = ctx.program("min-subsets")
    return [
        ctx.case("min-subsets n=26 (vs the table)", solver, largest, note="<= 0.1 s",
                 reference=ctx.program("plain-min-subsets"), against=PLAIN),
        ctx.case("min-subsets n=26 (vs its floor)", solver, largest, ctx.floor("unsync", "ints", solver, largest),
                 note="<= 0.1 s", against="read+write unsync ints"),
    ]


def sweep(ctx):
    """n = 14 ... 26, plotted against the number of masks 2^n: the reference's table costs
    n^2, the solver's meet in the middle 2^(n/2) x n (both a few milliseconds at n = 26, so
    their lines are mostly the start of a process)."""
    ns = [14, 17, 20, 23, 26]
    inputs = [(2 ** n, ctx.generated("min-subsets", "any", n)) for n in ns]
    return ctx.plot("min-subsets: n positions, 2^n masks", "2^n (masks)", [
        ctx.series("min-subsets", ctx.program("min-subsets"), inputs,
                   ("2^(n/2) n", lambda x: x ** 0.5 * math.log2(x))),
        ctx.series("plain-min-subsets (table)", ctx.program("plain-min-subsets"), inputs,
                   ("n^2", lambda x: math.log2(x) ** 2), kind="reference"),
    ])
