"""Range-XOR timings: n = q = 200000, every revision, beside a read-only run."""
import random

N = Q = 200000


def mixed(f, seed=1):
    """Sums, assignments and all three operators over random ranges."""
    g = random.Random(seed)
    f.write(f"{N} {Q}\n")
    f.write(" ".join(str(g.randrange(0, 1 << 17)) for _ in range(N)) + "\n")
    ops = "^|&="
    lines = []
    for _ in range(Q):
        l, r = sorted((g.randint(1, N), g.randint(1, N)))
        kind = g.randrange(4)
        if kind < 2:
            lines.append(f"1 {l} {r}")
        elif kind == 2:
            lines.append(f"2 {l} {r} {g.randrange(0, 1 << 17)}")
        else:
            lines.append(f"3 {l} {r} {g.randrange(0, 1 << 17)} {g.choice(ops)}")
    f.write("\n".join(lines) + "\n")


def wide_assign(f, seed=2):
    """Assignments over long ranges and sums: what an untagged assignment pays for."""
    g = random.Random(seed)
    f.write(f"{N} {Q}\n")
    f.write(" ".join(str(g.randrange(0, 1 << 15)) for _ in range(N)) + "\n")
    lines = []
    for i in range(Q):
        l = g.randint(1, N // 10)
        r = g.randint(N - N // 10, N)
        lines.append(f"2 {l} {r} {g.randrange(0, 1 << 15)}" if i % 2 else f"1 {l} {r}")
    f.write("\n".join(lines) + "\n")


def cases(ctx):
    base = ctx.program("read-only", "unsync", "ints")
    mix = ctx.input_file("rangexor-mixed.txt", mixed)
    out = []
    for rev in "abcde":
        target = "<= 1 s, <= 250 MB" if rev in "cde" else "(reported)"
        out.append(ctx.case(f"rangexor-{rev} mixed n=q=2e5", ctx.program(f"rangexor-{rev}"), mix, base, target))
    wide = ctx.input_file("rangexor-wide-assign.txt", wide_assign)
    for rev in "abe":
        note = "linear per assignment in plane 0 (by design)" if rev == "a" else "tagged assignment"
        out.append(ctx.case(f"rangexor-{rev} long assignments", ctx.program(f"rangexor-{rev}"), wide, base, note))
    return out
