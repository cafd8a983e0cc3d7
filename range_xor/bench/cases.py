"""Range-XOR timings at n = 200000, every revision, and its sweep.

The tagged revisions (c, d, e) run the full mixed workload (q = 200000) beside the
references, one lazy tree holding every bit's count per node: rangexor-one-tree (17
bits), which must print what c and d print, and rangexor-one-tree-15 (15 bits), which
must print what e prints. Revisions a and b walk an untagged update down to every block
it covers, which in plane 0 is linear in the range's length: they run shorter workloads
beside e, which must print what they print. Their cost is not reading, so no case is
compared with a read-only run.
"""
N = 200000


def mixed(ctx, q, seed=1, n=N):
    """n values below 2^17; sums, assignments and all three operators over random ranges."""
    return ctx.generated("range-xor", "bench-mixed", f"{n},{q}", seed)


def long_updates(ctx, q, shape, seed=2):
    """Updates over long ranges alternating with sums: what an untagged update pays for."""
    return ctx.generated("range-xor", shape, f"{N},{q}", seed)


def cases(ctx):
    tagged = ctx.program("rangexor-e")
    out = []
    full = mixed(ctx, 200000)
    for rev in "cde":
        one_tree = ctx.program("rangexor-one-tree-15" if rev == "e" else "rangexor-one-tree")
        out.append(ctx.case(f"rangexor-{rev} mixed q=2e5", ctx.program(f"rangexor-{rev}"), full,
                            note="<= 1.6 x ref, <= 100 MiB", reference=one_tree))
    # Revision a pays the range's length for every assignment-like update (=, |, &) in every
    # plane (2^-b of it in plane b), b only for flips: they get smaller workloads.
    out.append(ctx.case("rangexor-a mixed q=2e3", ctx.program("rangexor-a"), mixed(ctx, 2000),
                        note="untagged assignments, linear in the range", reference=tagged))
    out.append(ctx.case("rangexor-b mixed q=2e4", ctx.program("rangexor-b"), mixed(ctx, 20000),
                        note="untagged flips, linear in the range", reference=tagged))
    out.append(ctx.case("rangexor-a long assignments q=2e3", ctx.program("rangexor-a"),
                        long_updates(ctx, 2000, "long-assign"), note="linear per assignment (by design)",
                        reference=tagged))
    out.append(ctx.case("rangexor-b long flips q=2e3", ctx.program("rangexor-b"),
                        long_updates(ctx, 2000, "long-flip"), note="linear per flip (by design)",
                        reference=tagged))
    return out


def sweep(ctx):
    """n = q: the tagged revisions and the reference from 2000 to 200000 (the README's cost:
    building O(B u), a query B tree operations of O(log u)); a and b, whose untagged
    updates are linear in the range, from 632 to 63200."""
    tagged_sizes = ctx.sizes(2000, 200000)
    untagged_sizes = ctx.sizes(632, 63200)
    series = [ctx.series(f"rangexor-{rev}", ctx.program(f"rangexor-{rev}"),
                         [(n, mixed(ctx, n, n=n)) for n in tagged_sizes], "n log n") for rev in "cde"]
    series.append(ctx.series("rangexor-one-tree", ctx.program("rangexor-one-tree"),
                             [(n, mixed(ctx, n, n=n)) for n in tagged_sizes], "n log n", kind="reference"))
    for rev in "ab":
        series.append(ctx.series(f"rangexor-{rev}", ctx.program(f"rangexor-{rev}"),
                                 [(n, mixed(ctx, n, n=n)) for n in untagged_sizes],
                                 ("n q (untagged updates)", lambda x: x * x)))
    return ctx.plot("range-XOR: mixed workload, n values and q = n queries", "n = q", series)
