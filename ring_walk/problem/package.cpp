#include "ring_walk/problem/package.hpp"

#include <algorithm>
#include <cstdint>

#include "ring_walk/problem/instances.hpp"
#include "ring_walk/problem/oracle.hpp"

namespace ring_package {

namespace {

using problems::dims;

// The oracle tries every step of the ring for every pair of the query; past this many
// tries it would be too slow.
constexpr std::int64_t oracle_budget = 20000000;

struct room : problems::one_program_code<ring_instances::instance, ring_instances::shape, ring_instances::parse,
                                        ring_instances::render, ring_instances::smaller> {
    static problems::verdict judge(const instance& in, problems::no_facts)
    {
        const std::int64_t tries = std::max<std::int64_t>(in.n, 1) * static_cast<std::int64_t>(in.query.size());
        return problems::oracle_within(tries, oracle_budget, [&] { return ring_oracle::answer(in); });
    }
    static instance make(support::rng& g, dims size, shape s, problems::no_facts)
    {
        return ring_instances::make(g, size, s);
    }
    static dims pick_size(support::rng& g, dims limit) { return ring_instances::pick_dims(g, limit); }
};

}  // namespace

const problems::package& package()
{
    static const problems::package p = problems::room_package<room>(
        {"ring-walk", "whether every adjacent pair of a word is a forward step of a ring", {},
         "N[,Q]: a ring of N characters and a query of Q (Q = N when left out; each at least 1)", {8, 8},
         {10000000, 10000000}, true, {12, 10}},
        {{{"ring-walk", "any instance: n at most the ring's length, any bytes but blanks in the words"}, {}}},
        ring_instances::shapes(), {},
        // The test recipe of solver-judge and instance-gen --testdata (toolkit/package.hpp):
        // the full size is the benchmarks' size, where a solution's cost shows.
        {"ring-walk",
         {{"mixed", {1, 1}},
          {"one-char", {1, 1}},
          {"repeats", {2, 5}},
          {"high-bytes", {3, 8}},
          {"mixed", {8, 8}},
          {"forward", {100, 100}}},
         {1000000, 1000000},
         {{"one-char", {1000000, 1}}},
         {{"forward", {1000000, 1}}, {"repeats", {1, 1000000}}},
         {}});
    return p;
}

}  // namespace ring_package
