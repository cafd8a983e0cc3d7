#include "min_subsets/problem/package.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "min_subsets/problem/instances.hpp"
#include "min_subsets/problem/large_outputs.hpp"
#include "min_subsets/problem/oracle.hpp"
#include "min_subsets/problem/statement.hpp"

namespace min_subsets_package {

namespace {

using problems::dims;

struct room : problems::one_program_code<min_subsets_instances::instance, min_subsets_instances::shape_table,
                                        min_subsets_instances::parse, min_subsets_instances::render,
                                        min_subsets_instances::smaller> {
    // The plain loop answers below first_stored_n; the largest n have their outputs stored
    // (written by the plain loop; the slow test re-derives them).
    static problems::verdict judge(const instance& in, const problems::no_facts&)
    {
        if (in.n < min_subsets_oracle::first_stored_n) {
            return problems::expected(min_subsets_oracle::output(in.n));
        }
        for (const auto& stored : min_subsets_oracle::large_outputs()) {
            if (stored.n == in.n) {
                return problems::expected(stored.output);
            }
        }
        return problems::too_slow();
    }
    // n is the whole instance: no randomness and no shape.
    static instance make(support::rng&, dims size, shape, const problems::no_facts&)
    {
        return min_subsets_instances::make(size.first);
    }
    static dims pick_size(support::rng& g, dims limit)
    {
        return {g.uniform(0, std::clamp<std::int64_t>(limit.first, 0, 26)), 0};
    }
    // The domain is small: n = 0 .. 26, 27 instances, each tried once instead of sampled.
    static std::vector<instance> all(dims limit, std::size_t most)
    {
        std::vector<instance> every;
        const std::int64_t top = std::clamp<std::int64_t>(limit.first, 0, 26);
        if (static_cast<std::size_t>(top + 1) <= most) {
            for (std::int64_t n = 0; n <= top; ++n) {
                every.push_back(min_subsets_instances::make(n));
            }
        }
        return every;
    }
};

// The room's optional hooks, each its function or no_hook (toolkit/package.hpp).
constexpr problems::room_hooks<room> hooks{.to_statement = problems::no_hook,
                                            .make_large = problems::no_hook,
                                            .all = room::all,
                                            .statement_fault = min_subsets_statement::fault};

}  // namespace

const problems::package& package()
{
    static const problems::package p = problems::room_package<room>({
        .problem = {.name = "min-subsets", .solves = "smallest subsets of 1..n that pass a doubling test",
                    .size = "N: n itself", .usual = {8, 0}, .largest = {26, 0}, .random_limit = {26, 0}},
        .programs = {{.info = {.name = "min-subsets", .domain = "n in 0 .. 26"}, .facts = {}}},
        .agreements = {},
        // The test recipe of solver-judge and instance-gen --testdata (toolkit/package.hpp):
        // the full size is the benchmarks' size, where a solution's cost shows.
        .recipe = {.program = "min-subsets",
                   .small = {{.shape = "any", .size = {0, 0}}, {.shape = "any", .size = {1, 0}},
                             {.shape = "any", .size = {2, 0}}, {.shape = "any", .size = {3, 0}},
                             {.shape = "any", .size = {4, 0}}, {.shape = "any", .size = {5, 0}},
                             {.shape = "any", .size = {7, 0}}, {.shape = "any", .size = {10, 0}},
                             {.shape = "any", .size = {13, 0}}, {.shape = "any", .size = {16, 0}}},
                   .full = {26, 0},
                   .extremes = {{.shape = "any", .size = {20, 0}}, {.shape = "any", .size = {23, 0}},
                                {.shape = "any", .size = {24, 0}}, {.shape = "any", .size = {25, 0}}}},
        // The statement is the program's domain.
        .statement = {.limits = {{.name = "n", .lower = 0, .upper = 26, .counts = "the set 1 .. n"}},
                      .program_adds = "nothing: the same domain",
                      .full = {26, 0}},
        .hooks = hooks,
        // The problem as its package names it; the uuid is fixed for good.
        .contest = {.title = "Smallest accepted subsets", .uuid = "64ad80b0-f290-4924-bca6-1caa711e65ad"},
        // The solutions solver-judge's limits are set with, beside the judged program.
        .judging = {.accepted = {{.name = "accepted-min-subsets-halves"}},
                    .time_out = {{.name = "slow-min-subsets-masks"}},
                    .memory_mib = 256},
    });
    return p;
}

}  // namespace min_subsets_package
