#include "quadrant_split/problem/package.hpp"

#include <cstdint>

#include "quadrant_split/problem/instances.hpp"
#include "quadrant_split/problem/oracle.hpp"
#include "quadrant_split/problem/statement.hpp"

namespace quadsplit_package {

namespace {

using problems::dims;
using quadsplit_instances::instance;

// What sets a program apart for the judge: how it reads, whether its answer is the
// quadrant count only inside quadsplit-b's bounds (its generated instances keep to them),
// and what it must print there.
struct program_facts {
    quadsplit_instances::reader reader;
    bool bounded;
    std::string (*oracle)(const instance&);
};

// The oracle tries every corner against every point; past this many points it would be
// too slow.
constexpr std::int64_t oracle_budget = 100;

struct room : problems::instance_code<program_facts, quadsplit_instances::instance, quadsplit_instances::shape_table,
                                      quadsplit_instances::render, quadsplit_instances::smaller> {
    static auto parse(std::string_view text, const program& p) { return quadsplit_instances::parse(text, p.reader); }
    static instance make(support::rng& g, dims size, shape s, const program& p)
    {
        return quadsplit_instances::make(g, size.first, s, p.bounded);
    }
    static dims pick_size(support::rng& g, dims limit) { return {quadsplit_instances::pick_count(g, limit.first), 0}; }
    static bool keeps(const instance& in, shape s, const program& p)
    {
        return quadsplit_instances::keeps(in, s) && (!p.bounded || quadsplit_instances::within_b_bounds(in));
    }
    // Into the statement's limits (the package's declaration below): half the points is
    // a whole number of them. An odd n is each program's own edge.
    static void to_statement(instance& in, const program&)
    {
        if (in.size() % 2 != 0) {
            in.pop_back();
        }
    }
    static instance make_large(support::rng& g, dims size, problems::domain, const program& p)
    {
        return quadsplit_instances::make(g, size.first, quadsplit_instances::shape::extremes, p.bounded);
    }
    static problems::verdict judge(const instance& in, const program& p)
    {
        if (p.bounded && !quadsplit_instances::within_b_bounds(in)) {
            return problems::unjudged("a first value below 0 or a second value above 1000000000: quadsplit-b's "
                                      "answer is not the quadrant count there");
        }
        const auto n = static_cast<std::int64_t>(in.size());
        return problems::oracle_within(n, oracle_budget, [&] { return p.oracle(in); });
    }
};

// The room's optional hooks, each its function or no_hook (toolkit/package.hpp).
constexpr problems::room_hooks<room> hooks{.to_statement = room::to_statement,
                                            .make_large = room::make_large,
                                            .all = problems::no_hook,
                                            .statement_fault = quadsplit_statement::fault};

// The agreements' domains, read as quadsplit-b and quadsplit-c read.
auto read_all(std::string_view text)
{
    return quadsplit_instances::parse(text, quadsplit_instances::reader::reads_all);
}
bool bounded(std::string_view text) { return problems::holds_on(read_all(text), quadsplit_instances::within_b_bounds); }
bool even_and_bounded(std::string_view text)
{
    return problems::holds_on(read_all(text), [](const instance& in) {
        return quadsplit_instances::keeps(in, quadsplit_instances::shape::even);
    });
}

}  // namespace

const problems::package& package()
{
    using quadsplit_instances::reader;
    static const problems::package p = problems::room_package<room>({
        .problem = {.name = "quadrant-split", .solves = "half-size subsets cut out by a closed lower-left quadrant",
                    .size = "N: n points", .usual = {8, 0}, .largest = {10000000, 0}, .random_limit = {36, 0}},
        .programs =
            {
                {.info = {.name = "quadsplit-a", .domain = "any signed 32-bit coordinates and any n (an odd n prints 0)"},
                 .facts = {.reader = reader::stops_at_odd_n, .bounded = false, .oracle = quadsplit_oracle::expected_a}},
                {.info = {.name = "quadsplit-b",
                          .domain = "first values >= 0 and second values <= 1000000000, where its answer is the "
                                    "quadrant count"},
                 .facts = {.reader = reader::reads_all, .bounded = true, .oracle = quadsplit_oracle::expected_floor_half}},
                {.info = {.name = "quadsplit-c",
                          .domain = "any signed 32-bit coordinates; at most 3000 points (its cost is cubic)",
                          .largest = 3000},
                 .facts = {.reader = reader::reads_all, .bounded = false, .oracle = quadsplit_oracle::expected_floor_half}},
            },
        .agreements =
            {
                {.programs = {"quadsplit-a", "quadsplit-b", "quadsplit-c"},
                 .where = "even n, first values >= 0 and second values <= 1000000000",
                 .shape = "even",
                 .holds = even_and_bounded},
                {.programs = {"quadsplit-b", "quadsplit-c"},
                 .where = "first values >= 0 and second values <= 1000000000, any n",
                 .holds = bounded},
            },
        // The test recipe of solver-judge and instance-gen --testdata (toolkit/package.hpp):
        // the full size is the benchmarks' size, where a solution's cost shows.
        .recipe = {.program = "quadsplit-a",
                   .small = {{.shape = "mixed", .size = {0, 0}}, {.shape = "mixed", .size = {1, 0}},
                             {.shape = "mixed", .size = {2, 0}}, {.shape = "extremes", .size = {3, 0}},
                             {.shape = "copies", .size = {4, 0}}, {.shape = "one-column", .size = {6, 0}},
                             {.shape = "diagonal", .size = {7, 0}}, {.shape = "even", .size = {10, 0}},
                             {.shape = "mixed", .size = {51, 0}}},
                   .full = {200000, 0},
                   .full_for = {{.program = "quadsplit-c", .size = {300, 0}}},
                   .extremes = {{.shape = "mixed", .size = {199999, 0}}},
                   // negative first values, a second value above 1000000000: outside quadsplit-b's bounds
                   .samples_not_for = {{.program = "quadsplit-b", .example = "quadsplit.negative"},
                                       {.program = "quadsplit-b", .example = "quadsplit.sentinel"}}},
        // A contestant's statement: an even number of points with 32-bit coordinates (and
        // quadsplit-b's bounds, where its answer is the quadrant count); n up to the full
        // size of the stress runs, and quadsplit-c's cost limit.
        .statement = {.limits = {{.name = "n", .lower = 0, .upper = 200000, .counts = "points", .multiple_of = 2},
                                 {.name = "x_i", .lower = INT32_MIN, .upper = INT32_MAX, .counts = "each first value"},
                                 {.name = "y_i", .lower = INT32_MIN, .upper = INT32_MAX, .counts = "each second value"},
                                 {.name = "x_i", .lower = quadsplit_instances::b_first_floor, .upper = INT32_MAX,
                                  .counts = "each first value", .program = "quadsplit-b"},
                                 {.name = "y_i", .lower = INT32_MIN, .upper = quadsplit_instances::b_second_ceiling,
                                  .counts = "each second value", .program = "quadsplit-b"},
                                 {.name = "n", .lower = 0, .upper = 3000, .counts = "points", .multiple_of = 2,
                                  .program = "quadsplit-c"}},
                      .program_adds = "odd n",
                      .full = {200000, 0}},
        .hooks = hooks,
        // The problem as its package names it; the uuid is fixed for good.
        .contest = {.title = "Quadrant split", .uuid = "fa4f7c93-b075-4694-ae0a-672060057df3"},
        // The solutions solver-judge's limits are set with, beside the judged program.
        .judging = {.accepted = {{.name = "accepted-plain-quadsplit",
                                  .answers_as = {"quadsplit-a", "quadsplit-b", "quadsplit-c"}}},
                    .time_out = {{.name = "slow-quadsplit-resort", .answers_as = {"quadsplit-a"}}},
                    .memory_mib = 256},
    });
    return p;
}

}  // namespace quadsplit_package
