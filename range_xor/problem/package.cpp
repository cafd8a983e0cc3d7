#include "range_xor/problem/package.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "range_xor/problem/instances.hpp"
#include "range_xor/problem/oracle.hpp"
#include "range_xor/problem/statement.hpp"

namespace rangexor_package {

namespace {

using problems::dims;

// What sets a revision apart for the judge: how many low bit planes it keeps. A text is
// read as that revision reads it (the memory n needs depends on the count), and the
// oracle sums with the same planes.
struct revision {
    int planes;
};

// The oracle walks every cell of every query's clipped range; past this many it would be
// too slow.
constexpr std::int64_t oracle_budget = 200000000;

std::int64_t oracle_cost(const rangexor_instances::instance& in)
{
    const std::int64_t u = rangexor_instances::cells(static_cast<std::int64_t>(in.values.size()));
    std::int64_t cost = u;
    for (const auto& q : in.queries) {
        const std::int64_t lo = std::max<std::int64_t>(q.l, 0);
        const std::int64_t hi = std::min<std::int64_t>(q.r, u - 1);
        cost += std::max<std::int64_t>(hi - lo + 1, 1);
    }
    return cost;
}

struct room : problems::instance_code<revision, rangexor_instances::instance, rangexor_instances::shape_table,
                                      rangexor_instances::render, rangexor_instances::smaller> {
    static auto parse(std::string_view text, const revision& r) { return rangexor_instances::parse(text, r.planes); }
    static instance make(support::rng& g, dims size, shape s, const revision&)
    {
        return rangexor_instances::make(g, size, s);
    }
    static dims pick_size(support::rng& g, dims limit) { return rangexor_instances::pick_dims(g, limit); }
    static bool keeps(const instance& in, shape s, const revision&) { return rangexor_instances::keeps(in, s); }
    // Into the statement's limits (the package's declaration below): at least one value,
    // kinds 1, 2, 3 and operators = ^ | &, every range inside the array and not empty.
    // Spare cells, empty ranges and the other kinds and operators are the programs' own
    // edges.
    static void to_statement(instance& in, const revision&)
    {
        if (in.values.empty()) {
            in.values.push_back(0);
        }
        const auto n = static_cast<std::int32_t>(in.values.size());
        for (rangexor_instances::query& q : in.queries) {
            if (q.t < 1 || q.t > 3) {
                q.t = 2;
            }
            if (q.t == 3 && std::string_view("=^|&").find(q.op) == std::string_view::npos) {
                q.op = '=';
            }
            q.l = std::clamp(q.l, 1, n);
            q.r = std::clamp(q.r, 1, n);
            if (q.l > q.r) {
                std::swap(q.l, q.r);
            }
        }
    }
    // Values at and near the 32-bit limits, sums over long ranges: a sum of the full
    // size is beyond 32 bits, whatever the plane count. The updates are short, so that
    // the revisions that walk an update down to every block stay quick.
    static instance make_large(support::rng& g, dims size, problems::domain, const revision&)
    {
        instance in;
        const std::int64_t n = std::max<std::int64_t>(size.first, 1);
        const auto value = [&] {
            switch (g.uniform(0, 5)) {
            case 0: return INT32_MAX;
            case 1: return -1;
            case 2: return INT32_MIN;
            default: return static_cast<std::int32_t>(g.uniform(INT32_MIN, INT32_MAX));
            }
        };
        for (std::int64_t i = 0; i < n; ++i) {
            in.values.push_back(value());
        }
        const auto tenth = std::max<std::int64_t>(n / 10, 1);
        for (std::int64_t k = 0; k < size.second; ++k) {
            rangexor_instances::query q;
            const auto kind = g.uniform(0, 7);
            q.t = kind < 4 ? 1 : kind < 6 ? 2 : 3;
            if (q.t == 1) {
                q.l = static_cast<std::int32_t>(g.uniform(1, tenth));
                q.r = static_cast<std::int32_t>(g.uniform(std::max<std::int64_t>(n - tenth, q.l), n));
            } else {
                q.l = static_cast<std::int32_t>(g.uniform(1, n));
                q.r = static_cast<std::int32_t>(std::min<std::int64_t>(n, q.l + g.uniform(0, 63)));
            }
            q.x = value();
            q.op = "=^|&"[g.uniform(0, 3)];
            in.queries.push_back(q);
        }
        return in;
    }
    static problems::verdict judge(const instance& in, const revision& r)
    {
        return problems::oracle_within(oracle_cost(in), oracle_budget,
                                       [&] { return rangexor_oracle::answers(in, r.planes); });
    }
};

// The room's optional hooks, each its function or no_hook (toolkit/package.hpp).
constexpr problems::room_hooks<room> hooks{.to_statement = room::to_statement,
                                            .make_large = room::make_large,
                                            .all = problems::no_hook,
                                            .statement_fault = rangexor_statement::fault};

// The agreements' domains: texts every revision of a plane count reads, and the narrow
// shape's instances.
bool read_with_15(std::string_view text) { return rangexor_instances::parse(text, 15).instance.has_value(); }
bool read_with_17(std::string_view text) { return rangexor_instances::parse(text, 17).instance.has_value(); }

bool narrow(std::string_view text)
{
    return problems::holds_on(rangexor_instances::parse(text, 17), [](const rangexor_instances::instance& in) {
        return rangexor_instances::keeps(in, rangexor_instances::shape::narrow);
    });
}

constexpr std::string_view any_instance_15 = "any instance: values and operands over all 32 bits (15 bit planes kept)";
constexpr std::string_view any_instance_17 = "any instance: values and operands over all 32 bits (17 bit planes kept)";

// An instance may ask no sum, and then the answer is empty.
problems::program_info revision_info(std::string_view name, std::string_view domain)
{
    return {.name = name, .domain = domain, .may_print_nothing = true};
}

}  // namespace

const problems::package& package()
{
    static const problems::package p = problems::room_package<room>({
        .problem = {.name = "range-xor",
                    .solves = "range sums of (a_p XOR p) under range assignment, AND, OR and XOR",
                    .size = "N[,Q]: n values and q queries (Q = N when left out)", .usual = {10, 10},
                    .largest = {(1 << 20) - 2, 4 * 1000000}, .two_sizes = true, .random_limit = {300, 40}},
        .programs =
            {
                {.info = revision_info("rangexor-a", any_instance_15), .facts = {15}},
                {.info = revision_info("rangexor-b", any_instance_15), .facts = {15}},
                {.info = revision_info("rangexor-c", any_instance_17), .facts = {17}},
                {.info = revision_info("rangexor-d", any_instance_17), .facts = {17}},
                {.info = revision_info("rangexor-e", any_instance_15), .facts = {15}},
            },
        .agreements =
            {
                {.programs = {"rangexor-a", "rangexor-b", "rangexor-e"},
                 .where = "every instance (15 bit planes, another update form)",
                 .holds = read_with_15},
                {.programs = {"rangexor-c", "rangexor-d"},
                 .where = "every instance (one program built twice)",
                 .holds = read_with_17},
                {.programs = {"rangexor-a", "rangexor-b", "rangexor-c", "rangexor-d", "rangexor-e"},
                 .where = "values and operands in [0, 2^15) and n <= 32766 (no bit at or above 15 anywhere)",
                 .shape = "narrow",
                 .holds = narrow},
            },
        // The test recipe of solver-judge and instance-gen --testdata (toolkit/package.hpp):
        // the full size is the benchmarks' size, where a solution's cost shows.
        .recipe = {.program = "rangexor-c",
                   .small = {{.shape = "mixed", .size = {0, 0}}, {.shape = "mixed", .size = {1, 1}},
                             {.shape = "spare-cells", .size = {1, 6}}, {.shape = "high-bits", .size = {3, 10}},
                             {.shape = "odd-queries", .size = {6, 20}}, {.shape = "mixed", .size = {50, 50}},
                             {.shape = "spare-cells", .size = {100, 100}}, {.shape = "narrow", .size = {1000, 1000}}},
                   .full = {200000, 200000},
                   .full_for_shape = {{.shape = "narrow", .size = {rangexor_instances::narrow_max_n, 200000}}},
                   .extremes = {{.shape = "spare-cells", .size = {1, 200000}},
                                {.shape = "mixed", .size = {200000, 0}}}},
        // A contestant's statement: every range inside the array, the three kinds and the
        // four operators it names; n and q up to the full size of the stress runs.
        .statement = {.limits = {{.name = "n", .lower = 1, .upper = 200000, .counts = "values"},
                                 {.name = "q", .lower = 0, .upper = 50000, .counts = "queries"},
                                 {.name = "a_i", .lower = INT32_MIN, .upper = INT32_MAX, .counts = "each value"},
                                 {.name = "t", .lower = 1, .upper = 3, .counts = "each query's kind"},
                                 {.name = "l", .lower = 1, .upper = 200000, .counts = "each query's first position",
                                  .upper_is = "n"},
                                 {.name = "r", .lower = 1, .upper = 200000, .counts = "each query's last position",
                                  .lower_is = "l", .upper_is = "n"},
                                 {.name = "x", .lower = INT32_MIN, .upper = INT32_MAX,
                                  .counts = "each update's operand"},
                                 {.name = "op", .counts = "each kind-3 query's operator", .one_of = "= ^ | &"}},
                      .program_adds = "spare cells, empty ranges, other kinds and operators",
                      .full = {200000, 50000}},
        .hooks = hooks,
        // The problem as its package names it; the uuid is fixed for good.
        .contest = {.title = "Range XOR sums", .uuid = "d8338739-c2e1-400f-af2f-4a8b7924be53"},
        // The solutions solver-judge's limits are set with, beside the judged program.
        .judging = {.accepted = {{.name = "accepted-rangexor-lazy-trees", .answers_as = {"rangexor-c", "rangexor-d"}}},
                    .time_out = {{.name = "slow-rangexor-naive", .answers_as = {"rangexor-c", "rangexor-d"}}},
                    .memory_mib = 256},
    });
    return p;
}

}  // namespace rangexor_package
