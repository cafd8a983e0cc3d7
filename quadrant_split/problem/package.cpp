#include "quadrant_split/problem/package.hpp"

#include <cstdint>

#include "quadrant_split/problem/instances.hpp"
#include "quadrant_split/problem/oracle.hpp"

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

struct room : problems::instance_code<program_facts, quadsplit_instances::instance, quadsplit_instances::shape,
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
    static const problems::package p = problems::room_package<room>(
        {"quadrant-split", "half-size subsets cut out by a closed lower-left quadrant", {}, "N: n points", {8, 0},
         {10000000, 0}, false, {36, 0}},
        {
            {{"quadsplit-a", "any signed 32-bit coordinates and any n (an odd n prints 0)"},
             {reader::stops_at_odd_n, false, quadsplit_oracle::expected_a}},
            {{"quadsplit-b",
              "first values >= 0 and second values <= 1000000000, where its answer is the quadrant count"},
             {reader::reads_all, true, quadsplit_oracle::expected_floor_half}},
            {{"quadsplit-c", "any signed 32-bit coordinates; at most 3000 points (its cost is cubic)", 3000},
             {reader::reads_all, false, quadsplit_oracle::expected_floor_half}},
        },
        quadsplit_instances::shapes(),
        {
            {{"quadsplit-a", "quadsplit-b", "quadsplit-c"}, "even n, first values >= 0 and second values <= 1000000000",
             "even", even_and_bounded},
            {{"quadsplit-b", "quadsplit-c"}, "first values >= 0 and second values <= 1000000000, any n", "", bounded},
        },
        // The test recipe of solver-judge and instance-gen --testdata (toolkit/package.hpp):
        // the full size is the benchmarks' size, where a solution's cost shows.
        {"quadsplit-a",
         {{"mixed", {0, 0}},
          {"mixed", {1, 0}},
          {"mixed", {2, 0}},
          {"extremes", {3, 0}},
          {"copies", {4, 0}},
          {"one-column", {6, 0}},
          {"diagonal", {7, 0}},
          {"even", {10, 0}},
          {"mixed", {51, 0}}},
         {200000, 0},
         {{"quadsplit-c", {300, 0}}},
         {{"mixed", {199999, 0}}},
         // negative first values, a second value above 1000000000: outside quadsplit-b's bounds
         {{"quadsplit-b", "quadsplit.negative"}, {"quadsplit-b", "quadsplit.sentinel"}}});
    return p;
}

}  // namespace quadsplit_package
