// The largest n walked mask by mask (seconds each, longer under the sanitizers): the
// stored outputs still come from the plain loop, and the split enumeration accepts the
// same masks in the same order there too.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "min_subsets/problem/large_outputs.hpp"
#include "min_subsets.hpp"
#include "min_subsets/problem/oracle.hpp"

namespace {

class MinSubsetsLargestN : public ::testing::TestWithParam<min_subsets_oracle::stored_output> {};

TEST_P(MinSubsetsLargestN, PlainLoopMatchesStoredOutputAndSplit)
{
    const auto& [n, stored] = GetParam();
    const std::vector<std::int32_t> plain = min_subsets_oracle::accepted_masks(n);
    EXPECT_EQ(min_subsets_oracle::output(n, plain), stored) << "n = " << n;

    std::vector<std::int32_t> split;
    min_subsets::for_each_accepted(n, [&](std::int32_t mask) { split.push_back(mask); });
    EXPECT_EQ(split, plain) << "n = " << n;
}

INSTANTIATE_TEST_SUITE_P(Stored, MinSubsetsLargestN, ::testing::ValuesIn(min_subsets_oracle::large_outputs()),
                         [](const auto& info) { return "n" + std::to_string(info.param.n); });

}  // namespace
