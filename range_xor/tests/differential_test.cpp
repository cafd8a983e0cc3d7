// The five range-XOR programs against the plain-array oracle on seeded random
// instances, and the revisions that must agree against each other; one instance with
// more queries than the programs answer in one batch.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver.hpp"
#include "oracle.hpp"
#include "support.hpp"

namespace {

using rangexor_oracle::instance;
using rangexor_oracle::query;

std::int32_t random_value(support::rng& g)
{
    switch (g.uniform(0, 7)) {
    case 0: return static_cast<std::int32_t>(g.uniform(INT32_MIN, INT32_MAX));
    case 1: return static_cast<std::int32_t>(g.uniform(-40, -1));
    case 2: return static_cast<std::int32_t>((1 << 15) + g.uniform(-3, 3));   // around bit 15
    case 3: return static_cast<std::int32_t>((1 << 17) + g.uniform(-3, 3));   // around bit 17
    case 4: return static_cast<std::int32_t>(g.uniform(0, 1) << g.uniform(0, 30));
    default: return static_cast<std::int32_t>(g.uniform(0, 70));
    }
}

instance random_instance(support::rng& g)
{
    instance in;
    const std::int32_t n = g.chance(1, 12) ? 0 : static_cast<std::int32_t>(g.chance(1, 6) ? g.uniform(1, 300) : g.uniform(1, 20));
    std::int32_t u = 2;
    while (u <= n + 1) {
        u *= 2;
    }
    for (std::int32_t i = 0; i < n; ++i) {
        in.values.push_back(random_value(g));
    }
    const auto q = static_cast<std::int32_t>(g.chance(1, 15) ? 0 : g.uniform(1, 40));
    auto bound = [&]() -> std::int32_t {
        switch (g.uniform(0, 9)) {
        case 0: return 0;
        case 1: return static_cast<std::int32_t>(g.uniform(n + 1, u + 2));   // spare cells and past them
        case 2: return static_cast<std::int32_t>(g.uniform(-3, -1));
        default: return static_cast<std::int32_t>(g.uniform(1, std::max(n, 1)));
        }
    };
    static const std::vector<char> ops = {'=', '^', '|', '&', '?', 'x'};
    for (std::int32_t k = 0; k < q; ++k) {
        query qu{};
        const auto kind = g.uniform(0, 9);
        qu.t = kind < 4 ? 1 : kind < 6 ? 2 : kind < 9 ? 3 : static_cast<std::int32_t>(g.pick(std::vector<std::int64_t>{0, 4, -2}));
        qu.l = bound();
        qu.r = bound();
        if (qu.l > qu.r && !g.chance(1, 8)) {   // keep a few empty ranges
            std::swap(qu.l, qu.r);
        }
        qu.x = random_value(g);
        qu.op = g.pick(ops);
        in.queries.push_back(qu);
    }
    return in;
}

class RangeXorDifferential : public ::testing::TestWithParam<int> {};

TEST_P(RangeXorDifferential, MatchesOracleAndSiblingRevisions)
{
    constexpr int per_shard = 250;
    for (int k = 0; k < per_shard; ++k) {
        const std::uint64_t seed = 1000003ULL * static_cast<std::uint64_t>(GetParam()) + static_cast<std::uint64_t>(k);
        support::rng g(seed);
        const instance in = random_instance(g);
        const std::string text = rangexor_oracle::render(in);
        const std::string want15 = rangexor_oracle::answers(in, 15);
        const std::string want17 = rangexor_oracle::answers(in, 17);
        for (const char* p : {"rangexor-a", "rangexor-b", "rangexor-e"}) {
            ASSERT_TRUE(support::answers(p, text, want15)) << support::instance_report(seed, text);
        }
        for (const char* p : {"rangexor-c", "rangexor-d"}) {
            ASSERT_TRUE(support::answers(p, text, want17)) << support::instance_report(seed, text);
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
    instance in;
    for (std::int64_t i = 0; i < n; ++i) {
        in.values.push_back(random_value(g));
    }
    static const std::vector<char> ops = {'=', '^', '|', '&'};
    for (std::int64_t k = 0; k < batch + edge; ++k) {
        query qu{};
        if (k >= edge && k < batch - edge) {
            qu = g.chance(1, 2) ? query{1, 5, 3} : query{3, 1, static_cast<std::int32_t>(n), 9, '?'};
        } else {
            qu.t = g.chance(1, 2) ? 1 : g.chance(1, 3) ? 2 : 3;
            qu.l = static_cast<std::int32_t>(g.uniform(1, n));
            qu.r = static_cast<std::int32_t>(g.uniform(qu.l, n));
            qu.x = random_value(g);
            qu.op = g.pick(ops);
        }
        in.queries.push_back(qu);
    }
    const std::string text = rangexor_oracle::render(in);
    const std::string want15 = rangexor_oracle::answers(in, 15);
    const std::string want17 = rangexor_oracle::answers(in, 17);
    for (const char* p : {"rangexor-a", "rangexor-b", "rangexor-e"}) {
        EXPECT_TRUE(support::answers(p, text, want15)) << p << ", batch size " << batch;
    }
    for (const char* p : {"rangexor-c", "rangexor-d"}) {
        EXPECT_TRUE(support::answers(p, text, want17)) << p << ", batch size " << batch;
    }
}

}  // namespace
