// The ordered rank set: signed lexicographic key order, distinct keys, select at every
// rank and at ranks no key has.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "rank_set.hpp"
#include "support.hpp"

namespace quadsplit {
namespace {

constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();

TEST(RankSet, EmptySetHasNoRanks)
{
    const rank_set s;
    EXPECT_EQ(s.size(), 0u);
    EXPECT_FALSE(select(s, 0));
    EXPECT_FALSE(select(s, -1));
}

TEST(RankSet, KeysRankBySignedFirstThenSignedSecond)
{
    const std::vector<rank_key> scrambled = {{3, 1},  {-1, 5}, {3, -2}, {hi, lo}, {lo, hi},
                                             {0, 0},  {-1, -5}, {lo, lo}, {hi, hi}, {3, 0}};
    rank_set s;
    for (const rank_key& k : scrambled) {
        EXPECT_TRUE(s.insert(k).second);
    }
    const std::vector<rank_key> sorted = {{lo, lo}, {lo, hi}, {-1, -5}, {-1, 5}, {0, 0},
                                          {3, -2},  {3, 0},   {3, 1},    {hi, lo}, {hi, hi}};
    ASSERT_EQ(s.size(), sorted.size());
    for (std::size_t k = 0; k < sorted.size(); ++k) {
        EXPECT_EQ(select(s, static_cast<std::int64_t>(k)), sorted[k]) << "rank " << k;
    }
}

TEST(RankSet, ReinsertingAKeyChangesNothing)
{
    rank_set s;
    s.insert({7, 1});
    s.insert({7, 2});
    EXPECT_FALSE(s.insert({7, 1}).second);
    EXPECT_EQ(s.size(), 2u);
    EXPECT_EQ(select(s, 1), (rank_key{7, 2}));
    EXPECT_FALSE(select(s, 2));
}

TEST(RankSet, RanksOutsideTheSetHaveNoKey)
{
    rank_set s;
    for (std::int32_t i = 0; i < 5; ++i) {
        s.insert({i, -i});
    }
    for (const std::int64_t k : {std::int64_t{-1}, std::int64_t{-2}, std::int64_t{5}, std::int64_t{6},
                                 std::int64_t{lo}, std::int64_t{hi}, std::numeric_limits<std::int64_t>::min(),
                                 std::numeric_limits<std::int64_t>::max()}) {
        EXPECT_FALSE(select(s, k)) << "rank " << k;
    }
    EXPECT_EQ(select(s, 0), (rank_key{0, 0}));
    EXPECT_EQ(select(s, 4), (rank_key{4, -4}));
}

// Against a sorted copy, after every insertion of many keys with repeats, at every rank
// and just outside them; the bulk makes rotations move subtree sizes around.
TEST(RankSet, SelectMatchesSortedKeysThroughManyInsertions)
{
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        support::rng g(seed);
        rank_set s;
        std::set<rank_key> reference;
        const std::int64_t span = seed % 2 == 0 ? 30 : 1000000;
        for (int step = 0; step < 600; ++step) {
            const rank_key k{static_cast<std::int32_t>(g.uniform(-span, span)),
                             static_cast<std::int32_t>(g.uniform(-3, 3))};
            EXPECT_EQ(s.insert(k).second, reference.insert(k).second);
            ASSERT_EQ(s.size(), reference.size());
            if (step % 50 == 49) {
                const std::vector<rank_key> sorted(reference.begin(), reference.end());
                for (std::size_t r = 0; r < sorted.size(); ++r) {
                    ASSERT_EQ(select(s, static_cast<std::int64_t>(r)), sorted[r]) << "seed " << seed << " rank " << r;
                }
            }
            EXPECT_FALSE(select(s, static_cast<std::int64_t>(s.size())));
            EXPECT_FALSE(select(s, -1));
        }
    }
}

}  // namespace
}  // namespace quadsplit
