// The ordered rank set: signed lexicographic key order, distinct keys, select at every
// rank and at ranks no key has, and the red-black shape that keeps both logarithmic.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rank_set.hpp"
#include "support.hpp"

namespace quadsplit {
namespace {

// Drives insert, select and size directly and compares the results with known orders or with a
// std::set. After insertions, the tests pass the whole set to well_formed, which checks the shared
// leaf and the root and then lets check_subtree recurse through the links. That recursion hands
// key bounds down and black heights up, so one pass covers order, colours and sizes. The two
// limits serve as extreme key components and as ranks far outside a set.
constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();

// Walks the subtree of v checking links, key order, sizes and colours; returns its
// black height, or -1 after recording a fault in `fault`.
int check_subtree(const rank_set& s, std::int32_t v, std::int32_t parent, const rank_key* low,
                  const rank_key* high, int depth, int& max_depth, std::string& fault)
{
    // The leaf counts as one black node, and depth here is the number of real nodes on the path
    // above it.
    if (v == 0) {
        max_depth = std::max(max_depth, depth);
        return 1;
    }
    const rank_node& n = s.nodes[v];
    const rank_key key = key_of(n);
    // The root is checked against parent 0, the value by which rotate_up recognises it.
    if (static_cast<std::int32_t>(n.parent) != parent) {
        fault = "parent link of node " + std::to_string(v);
        return -1;
    }
    // The bounds come from all ancestors, not just the parent: below 10, a left child 5 with a
    // right child 12 passes against 5 but fails against 10. A null bound means no limit on that
    // side, and the strict comparison also rejects equal keys.
    if ((low && !(*low < key)) || (high && !(key < *high))) {
        fault = "key order at node " + std::to_string(v);
        return -1;
    }
    if (n.red && s.nodes[parent].red) {
        fault = "red child of a red node at " + std::to_string(v);
        return -1;
    }
    const int l = check_subtree(s, n.child[0], v, low, &key, depth + 1, max_depth, fault);
    const int r = check_subtree(s, n.child[1], v, &key, high, depth + 1, max_depth, fault);
    // A fault below must leave here, or the height comparison would replace its message with a
    // less exact one.
    if (l < 0 || r < 0) {
        return -1;
    }
    if (l != r) {
        fault = "black heights differ below node " + std::to_string(v);
        return -1;
    }
    if (n.size != s.nodes[n.child[0]].size + s.nodes[n.child[1]].size + 1) {
        fault = "subtree size at node " + std::to_string(v);
        return -1;
    }
    return l + (n.red ? 0 : 1);
}

::testing::AssertionResult well_formed(const rank_set& s)
{
    // Every absent child is node 0, so one stray write to it would disturb the sizes and colours
    // seen all over the tree.
    const rank_node& leaf = s.nodes[0];
    if (leaf.red || leaf.size != 0 || leaf.child[0] != 0 || leaf.child[1] != 0) {
        return ::testing::AssertionFailure() << "the shared leaf was written";
    }
    if (s.nodes[s.root].red) {
        return ::testing::AssertionFailure() << "red root";
    }
    std::string fault;
    int depth = 0;
    if (check_subtree(s, s.root, 0, nullptr, nullptr, 0, depth, fault) < 0) {
        return ::testing::AssertionFailure() << fault;
    }
    // The sizes were just verified from the leaves up, so this equality shows that every node in
    // the table is still reachable from the root.
    if (size(s) != static_cast<std::int64_t>(s.nodes.size()) - 1) {
        return ::testing::AssertionFailure() << "size " << size(s) << " for " << s.nodes.size() - 1 << " nodes";
    }
    // For 5000 keys the limit is about 25.6, so a depth of 25 passes, while an unbalanced chain
    // would reach 5000.
    if (depth > 2 * std::log2(static_cast<double>(size(s)) + 1) + 1) {
        return ::testing::AssertionFailure() << "depth " << depth << " for " << size(s) << " keys";
    }
    return ::testing::AssertionSuccess();
}

TEST(RankSet, EmptySetHasNoRanks)
{
    const rank_set s;
    EXPECT_EQ(size(s), 0);
    EXPECT_FALSE(select(s, 0));
    EXPECT_FALSE(select(s, -1));
    EXPECT_EQ(select_adjacent(s, 0), std::make_pair(std::optional<rank_key>{}, std::optional<rank_key>{}));
    EXPECT_TRUE(well_formed(s));
}

TEST(RankSet, KeysRankBySignedFirstThenSignedSecond)
{
    // Comparing the raw bits as unsigned would put -1 after 3, so the mix of signs in both
    // components tests the sign flip in pack.
    const std::vector<rank_key> scrambled = {{3, 1},  {-1, 5}, {3, -2}, {hi, lo}, {lo, hi},
                                             {0, 0},  {-1, -5}, {lo, lo}, {hi, hi}, {3, 0}};
    rank_set s;
    for (const rank_key& k : scrambled) {
        EXPECT_TRUE(insert(s, k));
    }
    const std::vector<rank_key> sorted = {{lo, lo}, {lo, hi}, {-1, -5}, {-1, 5}, {0, 0},
                                          {3, -2},  {3, 0},   {3, 1},    {hi, lo}, {hi, hi}};
    ASSERT_EQ(size(s), static_cast<std::int64_t>(sorted.size()));
    for (std::size_t k = 0; k < sorted.size(); ++k) {
        EXPECT_EQ(select(s, static_cast<std::int64_t>(k)), sorted[k]) << "rank " << k;
    }
    EXPECT_TRUE(well_formed(s));
}

TEST(RankSet, ReinsertingAKeyChangesNothing)
{
    rank_set s;
    for (std::int32_t i = 0; i < 20; ++i) {
        insert(s, {7, i});
    }
    EXPECT_FALSE(insert(s, {7, 0}));    // a leaf-side key
    EXPECT_FALSE(insert(s, {7, 19}));
    EXPECT_FALSE(insert(s, select(s, 10).value()));
    EXPECT_EQ(size(s), 20);
    EXPECT_TRUE(well_formed(s));   // the sizes counted on the way down were taken back
    EXPECT_EQ(select(s, 19), (rank_key{7, 19}));
    EXPECT_FALSE(select(s, 20));
}

TEST(RankSet, RanksOutsideTheSetHaveNoKey)
{
    rank_set s;
    for (std::int32_t i = 0; i < 5; ++i) {
        insert(s, {i, -i});
    }
    // The 64-bit extremes catch a rank narrowed to 32 bits: the smallest value would become 0 and
    // wrongly find the key (0, 0).
    for (const std::int64_t k : {std::int64_t{-1}, std::int64_t{-2}, std::int64_t{5}, std::int64_t{6},
                                 std::int64_t{lo}, std::int64_t{hi}, std::numeric_limits<std::int64_t>::min(),
                                 std::numeric_limits<std::int64_t>::max()}) {
        EXPECT_FALSE(select(s, k)) << "rank " << k;
    }
    EXPECT_EQ(select(s, 0), (rank_key{0, 0}));
    EXPECT_EQ(select(s, 4), (rank_key{4, -4}));
}

// Ascending and descending runs: the insertion orders that rotate the most.
TEST(RankSet, SortedInsertionsStayBalanced)
{
    for (const int direction : {1, -1}) {
        rank_set s;
        for (std::int32_t i = 0; i < 5000; ++i) {
            insert(s, {direction * i, 0});
        }
        ASSERT_TRUE(well_formed(s)) << "direction " << direction;
        for (std::int32_t r = 0; r < 5000; r += 97) {
            // Descending insertion stores 0 down to -4999, so rank 0 is -4999 and rank 97 is
            // -4902.
            EXPECT_EQ(select(s, r), (rank_key{direction > 0 ? r : r - 4999, 0}));
        }
    }
}

// Against a sorted copy, through many insertions of random keys with repeats: every
// rank, ranks just outside, and the tree's shape.
TEST(RankSet, SelectMatchesSortedKeysThroughManyInsertions)
{
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        support::rng g(seed);
        rank_set s;
        std::set<rank_key> reference;
        const std::int64_t span = seed % 2 == 0 ? 30 : 1000000;
        for (int step = 0; step < 1500; ++step) {
            const rank_key k{static_cast<std::int32_t>(g.uniform(-span, span)),
                             static_cast<std::int32_t>(g.uniform(-3, 3))};
            ASSERT_EQ(insert(s, k), reference.insert(k).second) << "seed " << seed;
            ASSERT_EQ(size(s), static_cast<std::int64_t>(reference.size()));
            ASSERT_FALSE(select(s, size(s)));
            ASSERT_FALSE(select(s, -1));
            if (step % 100 == 99) {
                ASSERT_TRUE(well_formed(s)) << "seed " << seed << " step " << step;
                const std::vector<rank_key> sorted(reference.begin(), reference.end());
                for (std::size_t r = 0; r < sorted.size(); ++r) {
                    ASSERT_EQ(select(s, static_cast<std::int64_t>(r)), sorted[r]) << "seed " << seed << " rank " << r;
                }
                // The paired walk, at every rank and at both ends, where one rank has no key.
                for (std::int64_t r = -2; r <= size(s); ++r) {
                    const auto [lower, upper] = select_adjacent(s, r);
                    ASSERT_EQ(lower, select(s, r)) << "seed " << seed << " rank " << r;
                    ASSERT_EQ(upper, select(s, r + 1)) << "seed " << seed << " rank " << r + 1;
                }
            }
        }
    }
}

// touch_ahead, as a sweep calls it before each insertion: it asks only for the keys
// i .. end - 1 (the keys sit in a vector with room to spare, as the programs' points
// do, so under AddressSanitizer's container checks a read past its end is reported even
// where the table has the room), and it changes nothing.
TEST(RankSet, TouchAheadReadsOnlyTheKeysBeforeTheEnd)
{
    for (const std::int32_t n : {0, 1, 7, 8, 9, 16, 100}) {
        std::vector<rank_key> keys;
        keys.reserve(static_cast<std::size_t>(n) + 16);
        support::rng g(static_cast<std::uint64_t>(n) + 1);
        for (std::int32_t i = 0; i < n; ++i) {
            keys.push_back({static_cast<std::int32_t>(g.uniform(-50, 50)), i});
        }
        rank_set s;
        reserve(s, n);
        std::int32_t lowest = n, highest = -1;
        for (std::int32_t i = 0; i < n; ++i) {
            const rank_node_table before = s.nodes;
            touch_ahead(s, i, n, [&](std::int32_t j) {
                lowest = std::min(lowest, j);
                highest = std::max(highest, j);
                return keys[static_cast<std::size_t>(j)];
            });
            ASSERT_EQ(s.nodes.size(), before.size());
            for (std::size_t v = 0; v < before.size(); ++v) {
                ASSERT_EQ(s.nodes[v].key, before[v].key) << "n " << n << ", i " << i;
            }
            insert(s, keys[static_cast<std::size_t>(i)]);
        }
        EXPECT_LT(highest, n) << "n " << n << ": a key past the end was asked for";
        EXPECT_GE(lowest, 0) << "n " << n;
        EXPECT_EQ(highest, n - 1) << "n " << n << ": the last keys were not walked";
        EXPECT_TRUE(well_formed(s));
    }
}

}  // namespace
}  // namespace quadsplit
