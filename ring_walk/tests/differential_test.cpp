// ring-walk against a brute-force reading of the definition on seeded random instances
// of every shape of the shared generator: small alphabets with bytes above 127 and NUL,
// repeated characters, n below the word's length, n <= 0, one-character queries.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "ring_walk/problem/instances.hpp"
#include "ring_walk/problem/oracle.hpp"
#include "support.hpp"

namespace {

using ring_instances::shape;

class RingWalkDifferential : public ::testing::TestWithParam<int> {};

TEST_P(RingWalkDifferential, MatchesDefinition)
{
    // The mixed shape hits every edge at once; each other shape gets a few cases of its own.
    constexpr int mixed_cases = 300;
    const int other_shapes = static_cast<int>(ring_instances::shapes().size()) - 1;
    for (int k = 0; k < mixed_cases + 10 * other_shapes; ++k) {
        const std::uint64_t seed = 7919ULL * static_cast<std::uint64_t>(GetParam()) + static_cast<std::uint64_t>(k);
        support::rng g(seed);
        const auto s = static_cast<shape>(k < mixed_cases ? 0 : 1 + (k - mixed_cases) % other_shapes);
        const auto in = ring_instances::make(g, ring_instances::pick_dims(g, {12, 10}), s);
        const std::string text = ring_instances::render(in);
        ASSERT_TRUE(support::answers("ring-walk", text, ring_oracle::answer(in))) << support::instance_report(seed, text);
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, RingWalkDifferential, ::testing::Range(0, 4));

}  // namespace
