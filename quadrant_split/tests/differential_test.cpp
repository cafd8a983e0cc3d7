// The three quadrant programs against the definition's brute force on seeded random
// instances of every shape of the shared generator, each on its own domain, and against
// each other where their domains meet: all three on even n within quadsplit-b's bounds,
// quadsplit-b and quadsplit-c on odd n within them. Past the brute force, the two sweeps
// against a fast oracle (itself checked against the brute force here) on an instance
// whose rank set passes 2^17 keys.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quadrant_split/problem/instances.hpp"
#include "quadrant_split/problem/oracle.hpp"
#include "support.hpp"

namespace {

using quadsplit_instances::point;
using quadsplit_instances::shape;

// Runs `program` on `input`; a well-formed run has status 0 and nothing on stderr.
std::string output_of(const char* program, const std::string& input, std::uint64_t seed)
{
    const support::run_result r = support::run(program, input);
    EXPECT_EQ(r.status, 0) << program << " " << support::instance_report(seed, input);
    EXPECT_EQ(r.err, "") << program << " " << support::instance_report(seed, input);
    return r.out;
}

class QuadsplitDifferential : public ::testing::TestWithParam<int> {};

TEST_P(QuadsplitDifferential, EachMatchesTheDefinitionOnItsDomain)
{
    // The mixed shape hits every edge at once; each other shape gets a few cases of its own.
    constexpr int mixed_cases = 100;
    const int other_shapes = static_cast<int>(quadsplit_instances::shapes().size()) - 1;
    for (int k = 0; k < mixed_cases + 3 * other_shapes; ++k) {
        const std::uint64_t seed = 7000003ULL * static_cast<std::uint64_t>(GetParam()) + static_cast<std::uint64_t>(k);
        support::rng g(seed);
        const auto s = static_cast<shape>(k < mixed_cases ? 0 : 1 + (k - mixed_cases) % other_shapes);
        const std::int64_t n = quadsplit_instances::pick_count(g, 36);
        const std::vector<point> points = quadsplit_instances::make(g, n, s, false);
        const std::string text = quadsplit_instances::render(points);
        const std::string floor_half = quadsplit_oracle::expected_floor_half(points);
        ASSERT_EQ(std::to_string(quadsplit_oracle::count_cuts_fast(points, points.size() / 2)) + "\n", floor_half)
            << "the fast oracle " << support::instance_report(seed, text);

        const std::string a = output_of("quadsplit-a", text, seed);
        const std::string b = output_of("quadsplit-b", text, seed);
        const std::string c = output_of("quadsplit-c", text, seed);
        ASSERT_EQ(a, quadsplit_oracle::expected_a(points)) << "quadsplit-a " << support::instance_report(seed, text);
        ASSERT_EQ(c, floor_half) << "quadsplit-c " << support::instance_report(seed, text);
        if (quadsplit_instances::within_b_bounds(points)) {
            ASSERT_EQ(b, floor_half) << "quadsplit-b " << support::instance_report(seed, text);
            ASSERT_EQ(b, c) << support::instance_report(seed, text);
            if (points.size() % 2 == 0) {
                ASSERT_EQ(a, b) << support::instance_report(seed, text);
            }
        } else {
            ASSERT_NE(s, shape::even) << "even instances stay within quadsplit-b's bounds";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, QuadsplitDifferential, ::testing::Range(0, 12));

// Larger instances, past the brute force: the programs against each other on the shared
// domain (quadsplit-c only up to a few hundred points, its cost being cubic).
TEST(QuadsplitAgreement, LargerInstancesOnTheSharedDomain)
{
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        support::rng g(seed);
        const bool with_cubic = seed <= 4;
        const std::int64_t n = 2 * (with_cubic ? g.uniform(60, 150) : g.uniform(1000, 5000));
        const std::vector<point> points = quadsplit_instances::make(g, n, shape::mixed, true);
        const std::string text = quadsplit_instances::render(points);
        const std::string a = output_of("quadsplit-a", text, seed);
        ASSERT_EQ(output_of("quadsplit-b", text, seed), a) << support::instance_report(seed, text);
        if (with_cubic) {
            ASSERT_EQ(output_of("quadsplit-c", text, seed), a) << support::instance_report(seed, text);
        }
    }
}

// 2^18 points, so every query from the half-th point on is made in a rank set of more
// than 2^17 keys: a subtree size narrower than 32 bits, or a select or a rotation that
// goes wrong only in a large tree, changes the answer. The points rise in both
// coordinates, which inserts the keys in ascending order (a set that stopped
// rebalancing would become a chain and the sweep quadratic: the test's timeout stops
// that), and after the first half they dip now and then below the half-th second
// value, so that late queries keep adding subsets: the count is about two thousand.
TEST(QuadsplitLarge, LateQueriesInARankSetOfMoreThanTwoToTheSeventeenKeys)
{
    constexpr std::int64_t n = std::int64_t{1} << 18;
    support::rng g(2024);
    std::vector<point> points;
    for (std::int64_t i = 0; i < n; ++i) {
        const bool dip = i >= n / 2 && g.chance(1, 64);
        const std::int64_t second = dip ? g.uniform(0, 3 * i) : 3 * i + 1;
        const std::int64_t first = g.chance(1, 16) ? i - 1 : i;   // a few runs of two
        points.emplace_back(static_cast<std::int32_t>(std::max<std::int64_t>(first, 0)),
                            static_cast<std::int32_t>(second));
    }
    const std::string text = quadsplit_instances::render(points);
    const std::int64_t count = quadsplit_oracle::count_cuts_fast(points, points.size() / 2);
    ASSERT_GT(count, 1000);
    ASSERT_TRUE(quadsplit_instances::within_b_bounds(points));
    for (const char* program : {"quadsplit-a", "quadsplit-b"}) {
        EXPECT_TRUE(support::answers(program, text, std::to_string(count) + "\n")) << program;
    }
}

}  // namespace
