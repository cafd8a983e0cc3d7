#include "min_subsets/problem/package.hpp"

#include <algorithm>
#include <cstdint>

#include "min_subsets/problem/instances.hpp"
#include "min_subsets/problem/large_outputs.hpp"
#include "min_subsets/problem/oracle.hpp"

namespace min_subsets_package {

namespace {

using problems::dims;

struct room : problems::one_program_code<min_subsets_instances::instance, min_subsets_instances::shape,
                                        min_subsets_instances::parse, min_subsets_instances::render,
                                        min_subsets_instances::smaller> {
    // The plain loop answers below first_stored_n; the largest n have their outputs stored
    // (written by the plain loop; the slow test re-derives them).
    static problems::verdict judge(const instance& in, problems::no_facts)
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
    static instance make(support::rng&, dims size, shape, problems::no_facts)
    {
        return min_subsets_instances::make(size.first);
    }
    static dims pick_size(support::rng& g, dims limit)
    {
        return {g.uniform(0, std::clamp<std::int64_t>(limit.first, 0, 26)), 0};
    }
};

}  // namespace

const problems::package& package()
{
    static const problems::package p = problems::room_package<room>(
        {"min-subsets", "smallest subsets of 1..n that pass a doubling test", {}, "N: n itself", {8, 0}, {26, 0}, false,
         {26, 0}},
        {{{"min-subsets", "n in 0 .. 26"}, {}}}, min_subsets_instances::shapes(), {},
        // The test recipe of solver-judge and instance-gen --testdata (toolkit/package.hpp):
        // the full size is the benchmarks' size, where a solution's cost shows.
        {"min-subsets",
         {{"any", {0, 0}},
          {"any", {1, 0}},
          {"any", {2, 0}},
          {"any", {3, 0}},
          {"any", {4, 0}},
          {"any", {5, 0}},
          {"any", {7, 0}},
          {"any", {10, 0}},
          {"any", {13, 0}},
          {"any", {16, 0}}},
         {26, 0},
         {},
         {{"any", {20, 0}}, {"any", {23, 0}}, {"any", {24, 0}}, {"any", {25, 0}}},
         {}});
    return p;
}

}  // namespace min_subsets_package
