// The three quadrant programs against the definition's brute force on seeded random
// instances, each on its own domain, and against each other where their domains meet:
// all three on even n within quadsplit-b's bounds, quadsplit-b and quadsplit-c on odd n
// within them. Past the brute force, the two sweeps against a fast oracle (itself
// checked against the brute force here) on an instance whose rank set passes 2^17 keys.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "oracle.hpp"
#include "support.hpp"

namespace {

using quadsplit_oracle::point;

constexpr std::int64_t lo32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t hi32 = std::numeric_limits<std::int32_t>::max();

// A value for one coordinate; `floor` and `ceiling` keep it inside a domain.
std::int32_t random_coordinate(support::rng& g, std::int64_t floor, std::int64_t ceiling)
{
    std::int64_t v = 0;
    switch (g.uniform(0, 9)) {
    case 0: v = g.uniform(lo32, hi32); break;
    case 1: v = g.chance(1, 2) ? lo32 + g.uniform(0, 2) : hi32 - g.uniform(0, 2); break;
    case 2: v = 1000000000 + g.uniform(-2, 2); break;   // around the sentinel of quadsplit-b
    case 3: v = g.uniform(-6, -1); break;
    case 4: v = 0; break;
    default: v = g.uniform(0, 9); break;
    }
    return static_cast<std::int32_t>(std::min(ceiling, std::max(floor, v)));
}

// A few values per axis, so that runs of equal first values and of equal second values
// are long and often; some points are copies of earlier ones.
std::vector<point> random_points(support::rng& g, std::int64_t n, bool within_b_bounds)
{
    const std::int64_t first_floor = within_b_bounds ? 0 : lo32;
    const std::int64_t second_ceiling = within_b_bounds ? 1000000000 : hi32;
    auto palette = [&](std::int64_t floor, std::int64_t ceiling) {
        std::vector<std::int32_t> values;
        const std::int64_t size = g.chance(1, 6) ? 1 : g.uniform(1, n + 1);
        for (std::int64_t k = 0; k < size; ++k) {
            values.push_back(random_coordinate(g, floor, ceiling));
        }
        return values;
    };
    const std::vector<std::int32_t> firsts = palette(first_floor, hi32);
    const std::vector<std::int32_t> seconds = palette(lo32, second_ceiling);
    std::vector<point> points;
    for (std::int64_t k = 0; k < n; ++k) {
        if (!points.empty() && g.chance(1, 8)) {
            points.push_back(g.pick(points));
        } else {
            points.emplace_back(g.pick(firsts), g.pick(seconds));
        }
    }
    return points;
}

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
    constexpr int per_shard = 100;
    for (int k = 0; k < per_shard; ++k) {
        const std::uint64_t seed = 7000003ULL * static_cast<std::uint64_t>(GetParam()) + static_cast<std::uint64_t>(k);
        support::rng g(seed);
        const std::int64_t n = g.chance(1, 10) ? g.uniform(0, 3) : g.chance(1, 5) ? g.uniform(15, 36) : g.uniform(2, 14);
        const std::vector<point> points = random_points(g, n, g.chance(2, 3));
        const std::string text = quadsplit_oracle::render(points);
        const std::string floor_half = quadsplit_oracle::expected_floor_half(points);
        ASSERT_EQ(std::to_string(quadsplit_oracle::count_cuts_fast(points, points.size() / 2)) + "\n", floor_half)
            << "the fast oracle " << support::instance_report(seed, text);

        const std::string a = output_of("quadsplit-a", text, seed);
        const std::string b = output_of("quadsplit-b", text, seed);
        const std::string c = output_of("quadsplit-c", text, seed);
        ASSERT_EQ(a, quadsplit_oracle::expected_a(points)) << "quadsplit-a " << support::instance_report(seed, text);
        ASSERT_EQ(c, floor_half) << "quadsplit-c " << support::instance_report(seed, text);
        if (quadsplit_oracle::within_b_bounds(points)) {
            ASSERT_EQ(b, floor_half) << "quadsplit-b " << support::instance_report(seed, text);
            ASSERT_EQ(b, c) << support::instance_report(seed, text);
            if (n % 2 == 0) {
                ASSERT_EQ(a, b) << support::instance_report(seed, text);
            }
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
        const std::vector<point> points = random_points(g, n, true);
        const std::string text = quadsplit_oracle::render(points);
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
    const std::string text = quadsplit_oracle::render(points);
    const std::int64_t count = quadsplit_oracle::count_cuts_fast(points, points.size() / 2);
    ASSERT_GT(count, 1000);
    ASSERT_TRUE(quadsplit_oracle::within_b_bounds(points));
    for (const char* program : {"quadsplit-a", "quadsplit-b"}) {
        EXPECT_TRUE(support::answers(program, text, std::to_string(count) + "\n")) << program;
    }
}

}  // namespace
