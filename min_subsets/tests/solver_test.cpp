// The pieces of the solver on their own: the digit string, the best-list rule (whose tie
// branch no n from 0 to 26 reaches) and the split enumeration against walking every mask.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "min_subsets/problem/large_outputs.hpp"
#include "min_subsets.hpp"
#include "min_subsets/problem/oracle.hpp"

namespace {

using min_subsets::entry;

TEST(MinSubsetsToBin, DigitsLeastSignificantFirstPaddedToWidth)
{
    const struct {
        std::int32_t a, b;
        std::string want;
    } cases[] = {
        {0, 0, ""},
        {0, 3, "000"},
        {-1, 4, "0000"},                       // the placeholder: no digits, only padding
        {-2147483647 - 1, 2, "00"},
        {1, 0, "1"},
        {6, 2, "011"},                          // longer than b: nothing cut
        {6, 5, "01100"},
        {2147483647, 0, std::string(31, '1')},
        {1 << 25, 26, std::string(25, '0') + "1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(min_subsets::to_bin(c.a, c.b), c.want) << "to_bin(" << c.a << ", " << c.b << ")";
    }
}

TEST(MinSubsetsKeepBest, SmallerReplacesTiesAppendLargerIgnored)
{
    std::vector<entry> best{{-1, -1}};
    const std::vector<std::pair<entry, std::vector<entry>>> steps = {
        {{3, 7}, {{3, 7}}},                     // the placeholder always goes
        {{3, 11}, {{3, 7}, {3, 11}}},
        {{4, 15}, {{3, 7}, {3, 11}}},
        {{3, 13}, {{3, 7}, {3, 11}, {3, 13}}},
        {{1, 16}, {{1, 16}}},
        {{0, 0}, {{0, 0}}},
    };
    for (const auto& [in, want] : steps) {
        min_subsets::keep_best(best, in.first, in.second);
        ASSERT_EQ(best, want) << "after (" << in.first << ", " << in.second << ")";
    }
}

// Every accepted mask, not only the smallest, in the same increasing order as walking
// each mask: the order the tie rule relies on.
class MinSubsetsSplit : public ::testing::TestWithParam<int> {};

TEST_P(MinSubsetsSplit, AcceptsExactlyThePlainLoopsMasksInOrder)
{
    const int n = GetParam();
    std::vector<std::int32_t> got;
    min_subsets::for_each_accepted(n, [&](std::int32_t mask) { got.push_back(mask); });
    EXPECT_EQ(got, min_subsets_oracle::accepted_masks(n)) << "n = " << n;
}

INSTANTIATE_TEST_SUITE_P(EveryN, MinSubsetsSplit, ::testing::Range(0, min_subsets_oracle::first_stored_n));

}  // namespace
