"""Range-XOR timings at n = 200000, every revision, beside a read-only run.

The tagged revisions (c, d, e) run the full mixed workload (q = 200000) beside the
reference rangexor-one-tree, one lazy tree holding all 17 bits per node, which must print
what c and d print (e keeps 15 bits, so its answers differ; it is timed against the same
reference). Revisions a and b walk an untagged update down to every block it covers, which
in plane 0 is linear in the range's length: they run shorter workloads that show that
cost beside e.
"""
import random

N = 200000


def instance(q, value_bits, query, seed):
    """n = N random values below 2^value_bits, then q lines query(g, i)."""
    def make(f):
        g = random.Random(seed)
        f.write(f"{N} {q}\n")
        f.write(" ".join(str(g.randrange(0, 1 << value_bits)) for _ in range(N)) + "\n")
        f.write("\n".join(query(g, i) for i in range(q)) + "\n")
    return make


def mixed(q, seed=1):
    """Sums, assignments and all three operators over random ranges."""
    def query(g, _):
        l, r = sorted((g.randint(1, N), g.randint(1, N)))
        kind = g.randrange(4)
        if kind < 2:
            return f"1 {l} {r}"
        if kind == 2:
            return f"2 {l} {r} {g.randrange(0, 1 << 17)}"
        return f"3 {l} {r} {g.randrange(0, 1 << 17)} {g.choice('^|&=')}"
    return instance(q, 17, query, seed)


def long_updates(q, update, seed=2):
    """Updates over long ranges alternating with sums: what an untagged update pays for."""
    def query(g, i):
        l = g.randint(1, N // 10)
        r = g.randint(N - N // 10, N)
        return update(l, r, g.randrange(1, 1 << 15)) if i % 2 else f"1 {l} {r}"
    return instance(q, 15, query, seed)


def cases(ctx):
    base = ctx.program("read-only", "unsync", "ints")
    one_tree = ctx.program("rangexor-one-tree")
    out = []
    full = ctx.input_file("rangexor-mixed-200k.txt", mixed(200000))
    for rev in "cde":
        out.append(ctx.case(f"rangexor-{rev} mixed q=2e5", ctx.program(f"rangexor-{rev}"), full, base,
                            "<= 1.5 x ref (stretch 1.25), <= 160 MiB", reference=one_tree,
                            same_output=rev != "e"))
    # Revision a pays the range's length for every assignment-like update (=, |, &) in every
    # plane (2^-b of it in plane b), b only for flips: they get smaller workloads.
    small = ctx.input_file("rangexor-mixed-2k.txt", mixed(2000))
    for rev in "ae":
        out.append(ctx.case(f"rangexor-{rev} mixed q=2e3", ctx.program(f"rangexor-{rev}"), small, base,
                            "a: untagged assignments, linear in the range" if rev == "a" else "tagged"))
    short = ctx.input_file("rangexor-mixed-20k.txt", mixed(20000))
    for rev in "be":
        out.append(ctx.case(f"rangexor-{rev} mixed q=2e4", ctx.program(f"rangexor-{rev}"), short, base,
                            "b: untagged flips, linear in the range" if rev == "b" else "tagged"))
    assign = ctx.input_file("rangexor-long-assign-2k.txt", long_updates(2000, lambda l, r, x: f"2 {l} {r} {x}"))
    flip = ctx.input_file("rangexor-long-flip-2k.txt", long_updates(2000, lambda l, r, x: f"3 {l} {r} {x} ^"))
    for rev in "ae":
        out.append(ctx.case(f"rangexor-{rev} long assignments q=2e3", ctx.program(f"rangexor-{rev}"), assign, base,
                            "a: linear per assignment (by design)" if rev == "a" else "tagged"))
    for rev in "be":
        out.append(ctx.case(f"rangexor-{rev} long flips q=2e3", ctx.program(f"rangexor-{rev}"), flip, base,
                            "b: linear per flip (by design)" if rev == "b" else "tagged"))
    return out
