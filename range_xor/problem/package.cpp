#include "range_xor/problem/package.hpp"

#include <algorithm>
#include <cstdint>

#include "range_xor/problem/instances.hpp"
#include "range_xor/problem/oracle.hpp"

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

struct room : problems::instance_code<revision, rangexor_instances::instance, rangexor_instances::shape,
                                      rangexor_instances::render, rangexor_instances::smaller> {
    static auto parse(std::string_view text, revision r) { return rangexor_instances::parse(text, r.planes); }
    static instance make(support::rng& g, dims size, shape s, revision) { return rangexor_instances::make(g, size, s); }
    static dims pick_size(support::rng& g, dims limit) { return rangexor_instances::pick_dims(g, limit); }
    static bool keeps(const instance& in, shape s, revision) { return rangexor_instances::keeps(in, s); }
    static problems::verdict judge(const instance& in, revision r)
    {
        return problems::oracle_within(oracle_cost(in), oracle_budget,
                                       [&] { return rangexor_oracle::answers(in, r.planes); });
    }
};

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
    return {name, domain, 0, true, nullptr};
}

}  // namespace

const problems::package& package()
{
    static const problems::package p = problems::room_package<room>(
        {"range-xor", "range sums of (a_p XOR p) under range assignment, AND, OR and XOR", {},
         "N[,Q]: n values and q queries (Q = N when left out)", {10, 10}, {(1 << 20) - 2, 4 * 1000000}, true,
         {300, 40}},
        {
            {revision_info("rangexor-a", any_instance_15), {15}},
            {revision_info("rangexor-b", any_instance_15), {15}},
            {revision_info("rangexor-c", any_instance_17), {17}},
            {revision_info("rangexor-d", any_instance_17), {17}},
            {revision_info("rangexor-e", any_instance_15), {15}},
        },
        rangexor_instances::shapes(),
        {
            {{"rangexor-a", "rangexor-b", "rangexor-e"}, "every instance (15 bit planes, another update form)", "",
             read_with_15},
            {{"rangexor-c", "rangexor-d"}, "every instance (one program built twice)", "", read_with_17},
            {{"rangexor-a", "rangexor-b", "rangexor-c", "rangexor-d", "rangexor-e"},
             "values and operands in [0, 2^15) and n <= 32766 (no bit at or above 15 anywhere)", "narrow", narrow},
        },
        // The test recipe of solver-judge and instance-gen --testdata (toolkit/package.hpp):
        // the full size is the benchmarks' size, where a solution's cost shows.
        {"rangexor-c",
         {{"mixed", {0, 0}},
          {"mixed", {1, 1}},
          {"spare-cells", {1, 6}},
          {"high-bits", {3, 10}},
          {"odd-queries", {6, 20}},
          {"mixed", {50, 50}},
          {"spare-cells", {100, 100}},
          {"narrow", {1000, 1000}}},
         {200000, 200000},
         {{"narrow", {rangexor_instances::narrow_max_n, 200000}}},
         {{"spare-cells", {1, 200000}}, {"mixed", {200000, 0}}},
         {}});
    return p;
}

}  // namespace rangexor_package
