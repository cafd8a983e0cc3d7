// The five range-XOR programs against the plain-array oracle on seeded random
// instances of every shape of the shared generator, and the revisions that must agree
// against each other; one instance with more queries than the programs answer in one batch,
// and one at the largest n the instance tools make.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "range_xor/driver.hpp"
#include "range_xor/problem/instances.hpp"
#include "range_xor/problem/oracle.hpp"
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

// The programs read rangexor::batch_size queries, answer them plane by plane, then read
// the next batch: updates late in one batch must reach the sums of the next, and no sum
// may carry over from one batch to the next. Random queries fill the first and the last
// `edge` places of the first batch and the batch after it; the middle is cheap queries
// that skip the trees (empty sums, unknown operators), so the instance stays fast
// whatever the batch size. A small array keeps the untagged updates of rangexor-a and
// rangexor-b, linear in their range, cheap.
TEST(RangeXorBatches, AnswersCrossBatchBoundaries)
{
    constexpr std::int64_t n = 20;
    const std::int64_t batch = rangexor::batch_size;
    const std::int64_t edge = std::min<std::int64_t>(batch, 1500);
    support::rng g(20240601);
    using rangexor_instances::query;
    rangexor_instances::instance in;
    for (std::int64_t i = 0; i < n; ++i) {
        in.values.push_back(rangexor_instances::detail::mixed_value(g));
    }
    for (std::int64_t k = 0; k < batch + edge; ++k) {
        query qu{};
        if (k >= edge && k < batch - edge) {
            qu = g.chance(1, 2) ? query{1, 5, 3} : query{3, 1, static_cast<std::int32_t>(n), 9, '?'};
        } else {
            qu.t = g.chance(1, 2) ? 1 : g.chance(1, 3) ? 2 : 3;
            qu.l = static_cast<std::int32_t>(g.uniform(1, n));
            qu.r = static_cast<std::int32_t>(g.uniform(qu.l, n));
            qu.x = rangexor_instances::detail::mixed_value(g);
            qu.op = rangexor_instances::detail::four_ops(g);
        }
        in.queries.push_back(qu);
    }
    const std::string text = rangexor_instances::render(in);
    const std::string want15 = rangexor_oracle::answers(in, 15);
    const std::string want17 = rangexor_oracle::answers(in, 17);
    for (const char* p : {"rangexor-a", "rangexor-b", "rangexor-e"}) {
        EXPECT_TRUE(support::answers(p, text, want15)) << p << ", batch size " << batch;
    }
    for (const char* p : {"rangexor-c", "rangexor-d"}) {
        EXPECT_TRUE(support::answers(p, text, want17)) << p << ", batch size " << batch;
    }
}

// n = 1048575 pads to u = 2^21, the largest size the problem's tools generate: plane 0
// then has 2^21 blocks, whose objects (80 MiB) are more than one arena chunk, and every
// array of every plane is at its largest. A few queries over random and whole ranges
// reach both ends; the untagged revisions are left out, whose whole-range updates
// would walk every block.
TEST(RangeXorLargest, AnswersAtTheLargestGeneratedSize)
{
    constexpr std::int32_t n = (1 << 20) - 1;
    ASSERT_EQ(rangexor_instances::cells(n), std::int64_t{1} << 21);
    support::rng g(20261220);
    using rangexor_instances::query;
    rangexor_instances::instance in;
    in.values.reserve(n);
    for (std::int32_t i = 0; i < n; ++i) {
        in.values.push_back(rangexor_instances::detail::mixed_value(g));
    }
    in.queries = {{1, 1, n}, {1, 0, (1 << 21) - 1}, {3, 1, n, 0x1ffff, '^'}, {1, n, n}, {1, 1, 1}};
    for (int k = 0; k < 12; ++k) {
        query qu{};
        qu.t = k % 2 == 0 ? 1 : g.chance(1, 2) ? 2 : 3;
        qu.l = static_cast<std::int32_t>(g.uniform(1, n));
        qu.r = static_cast<std::int32_t>(g.uniform(qu.l, n));
        qu.x = rangexor_instances::detail::mixed_value(g);
        qu.op = rangexor_instances::detail::four_ops(g);
        in.queries.push_back(qu);
    }
    in.queries.push_back({2, 1, n, 12345});
    in.queries.push_back({1, 1, n});
    const std::string text = rangexor_instances::render(in);
    EXPECT_TRUE(support::answers("rangexor-e", text, rangexor_oracle::answers(in, 15)));
    EXPECT_TRUE(support::answers("rangexor-c", text, rangexor_oracle::answers(in, 17)));
}

}  // namespace
