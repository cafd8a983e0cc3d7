"""min-subsets at n = 26 beside the plain loop that walks every mask on its own."""


def cases(ctx):
    largest = ctx.generated("min-subsets", "any", 26)
    plain = ctx.program("plain-min-subsets")
    return [
        ctx.case("min-subsets n=26 (ratio: vs plain loop)", ctx.program("min-subsets"), largest, plain,
                 "<= 0.1 s"),
    ]
