// The five range-XOR programs against the plain-array oracle on seeded random
// instances of every shape of the shared generator, and the revisions that must agree
// against each other.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "instances.hpp"
#include "oracle.hpp"
#include "support.hpp"

namespace {

using rangexor_instances::shape;

class RangeXorDifferential : public ::testing::TestWithParam<int> {};

TEST_P(RangeXorDifferential, MatchesOracleAndSiblingRevisions)
{
    // The mixed shape hits every edge at once; each other shape gets a few cases of its own.
    constexpr int mixed_cases = 250;
    const int other_shapes = static_cast<int>(rangexor_instances::shapes().size()) - 1;
    for (int k = 0; k < mixed_cases + 4 * other_shapes; ++k) {
        const std::uint64_t seed = 1000003ULL * static_cast<std::uint64_t>(GetParam()) + static_cast<std::uint64_t>(k);
        support::rng g(seed);
        const auto s = static_cast<shape>(k < mixed_cases ? 0 : 1 + (k - mixed_cases) % other_shapes);
        const auto in = rangexor_instances::make(g, rangexor_instances::pick_dims(g, {300, 40}), s);
        const std::string text = rangexor_instances::render(in);
        const std::string want15 = rangexor_oracle::answers(in, 15);
        const std::string want17 = rangexor_oracle::answers(in, 17);
        for (const char* p : {"rangexor-a", "rangexor-b", "rangexor-e"}) {
            ASSERT_TRUE(support::answers(p, text, want15)) << support::instance_report(seed, text);
        }
        for (const char* p : {"rangexor-c", "rangexor-d"}) {
            ASSERT_TRUE(support::answers(p, text, want17)) << support::instance_report(seed, text);
        }
        if (s == shape::narrow) {
            ASSERT_EQ(want15, want17) << "narrow instances are where every revision agrees\n"
                                      << support::instance_report(seed, text);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, RangeXorDifferential, ::testing::Range(0, 8));

}  // namespace
