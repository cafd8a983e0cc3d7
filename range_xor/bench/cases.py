"""Range-XOR timings at n = 200000, every revision, beside a read-only run.

The tagged revisions (c, d, e) run the full mixed workload (q = 200000) beside the
reference rangexor-one-tree, one lazy tree holding all 17 bits per node, which must print
what c and d print (e keeps 15 bits, so its answers differ; it is timed against the same
reference). Revisions a and b walk an untagged update down to every block it covers, which
in plane 0 is linear in the range's length: they run shorter workloads that show that
cost beside e.
"""
N = 200000


def mixed(ctx, q, seed=1):
    """n = N values below 2^17; sums, assignments and all three operators over random ranges."""
    return ctx.generated("range-xor", "bench-mixed", f"{N},{q}", seed)


def long_updates(ctx, q, shape, seed=2):
    """Updates over long ranges alternating with sums: what an untagged update pays for."""
    return ctx.generated("range-xor", shape, f"{N},{q}", seed)


def cases(ctx):
    base = ctx.program("read-only", "unsync", "ints")
    one_tree = ctx.program("rangexor-one-tree")
    out = []
    full = mixed(ctx, 200000)
    for rev in "cde":
        out.append(ctx.case(f"rangexor-{rev} mixed q=2e5", ctx.program(f"rangexor-{rev}"), full, base,
                            "<= 1.5 x ref (stretch 1.25), <= 160 MiB", reference=one_tree,
                            same_output=rev != "e"))
    # Revision a pays the range's length for every assignment-like update (=, |, &) in every
    # plane (2^-b of it in plane b), b only for flips: they get smaller workloads.
    small = mixed(ctx, 2000)
    for rev in "ae":
        out.append(ctx.case(f"rangexor-{rev} mixed q=2e3", ctx.program(f"rangexor-{rev}"), small, base,
                            "a: untagged assignments, linear in the range" if rev == "a" else "tagged"))
    short = mixed(ctx, 20000)
    for rev in "be":
        out.append(ctx.case(f"rangexor-{rev} mixed q=2e4", ctx.program(f"rangexor-{rev}"), short, base,
                            "b: untagged flips, linear in the range" if rev == "b" else "tagged"))
    assign = long_updates(ctx, 2000, "long-assign")
    flip = long_updates(ctx, 2000, "long-flip")
    for rev in "ae":
        out.append(ctx.case(f"rangexor-{rev} long assignments q=2e3", ctx.program(f"rangexor-{rev}"), assign, base,
                            "a: linear per assignment (by design)" if rev == "a" else "tagged"))
    for rev in "be":
        out.append(ctx.case(f"rangexor-{rev} long flips q=2e3", ctx.program(f"rangexor-{rev}"), flip, base,
                            "b: linear per flip (by design)" if rev == "b" else "tagged"))
    return out
