#include "stamp_cover/problem/package.hpp"

#include "stamp_cover/problem/instances.hpp"
#include "stamp_cover/problem/oracle.hpp"
#include "stamp_cover/problem/statement.hpp"

namespace stamp_package {

namespace {

using problems::dims;

// The oracle tries the stamps around each marked cell: fast at every size the program
// reads, so every well-formed grid is judged.
struct room : problems::one_program_code<stamp_instances::instance, stamp_instances::shape_table, stamp_instances::parse,
                                        stamp_instances::render, stamp_instances::smaller> {
    static problems::verdict judge(const instance& in, const problems::no_facts&)
    {
        return problems::expected(stamp_oracle::answer(in));
    }
    static instance make(support::rng& g, dims size, shape s, const problems::no_facts&)
    {
        return stamp_instances::make(g, size, s);
    }
    static dims pick_size(support::rng& g, dims limit) { return stamp_instances::pick_dims(g, limit); }
    // Into the statement's limits (the package's declaration below): a grid of at least
    // one row and one column. n <= 0 or m <= 0 is the program's edge.
    static void to_statement(instance& in, const problems::no_facts&)
    {
        if (!stamp_instances::has_cells(in)) {
            in.n = std::max(in.n, 1);
            in.m = std::max(in.m, 1);
            in.grid.assign(static_cast<std::size_t>(in.n), std::string(static_cast<std::size_t>(in.m), '.'));
        }
        // Every mark the program takes (x, 0, NUL, bytes above 127, ...) marks a cell as
        // '#' does.
        for (std::string& row : in.grid) {
            for (char& c : row) {
                c = c == '.' ? '.' : '#';
            }
        }
    }
    static instance make_large(support::rng& g, dims size, problems::domain, const problems::no_facts&)
    {
        return stamp_instances::make(g, size, stamp_instances::shape::stamped);
    }
};

// The room's optional hooks, each its function or no_hook (toolkit/package.hpp).
constexpr problems::room_hooks<room> hooks{.to_statement = room::to_statement,
                                            .make_large = room::make_large,
                                            .all = problems::no_hook,
                                            .statement_fault = stamp_statement::fault};

}  // namespace

const problems::package& package()
{
    using stamp_instances::max_side;
    static const problems::package p = problems::room_package<room>({
        .problem = {.name = "stamp-cover",
                    .solves = "whether cross and diagonal stamps can cover a grid's marked cells",
                    .size = "N[,M]: N rows and M columns (M = N when left out; each 1 .. 1008)", .usual = {5, 5},
                    .largest = {max_side, max_side}, .two_sizes = true, .random_limit = {7, 7}},
        .programs = {{.info = {.name = "stamp-cover",
                               .domain = "grids of up to 1008 x 1008 cells, any non-blank marks, and n <= 0 or m <= 0"},
                      .facts = {}}},
        .agreements = {},
        // The test recipe of solver-judge and instance-gen --testdata (toolkit/package.hpp):
        // the full size is the benchmarks' size, where a solution's cost shows.
        .recipe = {.program = "stamp-cover",
                   .small = {{.shape = "empty", .size = {0, 0}}, {.shape = "mixed", .size = {1, 1}},
                             {.shape = "thin", .size = {1, 5}}, {.shape = "mixed", .size = {3, 3}},
                             {.shape = "all-marked", .size = {3, 3}}, {.shape = "free-border", .size = {5, 7}},
                             {.shape = "sparse", .size = {10, 10}}, {.shape = "mixed", .size = {30, 20}}},
                   .full = {1008, 1008},
                   .extremes = {{.shape = "thin", .size = {1, 1008}}, {.shape = "thin", .size = {1008, 1}}}},
        // A contestant's statement: a grid of at least one row and one column, at most
        // the program's table, each cell '.' or '#'.
        .statement = {.limits = {{.name = "n", .lower = 1, .upper = max_side, .counts = "rows"},
                                 {.name = "m", .lower = 1, .upper = max_side, .counts = "columns"},
                                 {.name = "the cells", .counts = "free or marked", .characters = ".#"}},
                      .program_adds = "grids without cells: n ≤ 0 or m ≤ 0; any byte but blanks as a mark",
                      .full = {max_side, max_side}},
        .hooks = hooks,
        // The problem as its package names it; the uuid is fixed for good.
        .contest = {.title = "Stamp cover", .uuid = "a472b030-7596-4e6d-892a-f0858a615804"},
        // The solutions solver-judge's limits are set with, beside the judged program.
        .judging = {.accepted = {{.name = "accepted-plain-stamp-cover"}}, .memory_mib = 256},
    });
    return p;
}

}  // namespace stamp_package
