// stamp-cover against a brute-force reading of the definition on seeded random grids of
// every shape of the shared generator: free borders, all free, all marked, 1 x 1, thin
// 1 x m and n x 1 grids, sparse and dense free cells, varied marks and separators.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "stamp_cover/problem/instances.hpp"
#include "stamp_cover/problem/oracle.hpp"
#include "support.hpp"

namespace {

using stamp_instances::shape;

class StampCoverDifferential : public ::testing::TestWithParam<int> {};

TEST_P(StampCoverDifferential, MatchesDefinition)
{
    // The mixed shape hits every edge at once; each other shape gets a few cases of its own.
    constexpr int mixed_cases = 300;
    const int other_shapes = static_cast<int>(stamp_instances::shapes().size()) - 1;
    for (int k = 0; k < mixed_cases + 6 * other_shapes; ++k) {
        const std::uint64_t seed = 104729ULL * static_cast<std::uint64_t>(GetParam()) + static_cast<std::uint64_t>(k);
        support::rng g(seed);
        const auto s = static_cast<shape>(k < mixed_cases ? 0 : 1 + (k - mixed_cases) % other_shapes);
        const auto in = stamp_instances::make(g, stamp_instances::pick_dims(g, {7, 7}), s);
        const std::string text = stamp_instances::render(in);
        ASSERT_TRUE(support::answers("stamp-cover", text, stamp_oracle::answer(in))) << support::instance_report(seed, text);
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, StampCoverDifferential, ::testing::Range(0, 4));

}  // namespace
