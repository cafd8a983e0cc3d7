// min-subsets as a user runs it: the hand-worked outputs, the plain loop's output for
// every n from 0 to 26, and the reports on input it cannot take.
#include <string>

#include <gtest/gtest.h>

#include "min_subsets/problem/large_outputs.hpp"
#include "min_subsets/problem/oracle.hpp"
#include "support.hpp"

namespace {

const char* const program = "min-subsets";

TEST(MinSubsetsGolden, HandWorkedOutputs)
{
    support::expect_golden(program, {
        {"n = 0: the empty mask is accepted", "0\n", "0\n\n"},
        {"n = 1: nothing accepted, the placeholder", "1\n", "0\n\n"},
        {"n = 2: nothing accepted", "2\n", "0\n\n"},
        {"n = 3: nothing accepted", "3\n", "0\n\n"},
        {"n = 4", "4\n", "1\n1 \n"},
        {"n = 5", "5\n", "2\n1 4 \n"},
        {"n = 7", "7\n", "3\n2 4 6 \n"},
        {"n = 8", "8\n", "1\n4 \n"},
        {"n = 16", "16\n", "1\n11 \n"},
        {"no newline, blanks around", "  \t8", "1\n4 \n"},
        {"sign and leading zeros", "+008\n", "1\n4 \n"},
        {"only the first token counts", "8 5 junk\n", "1\n4 \n"},
        {"n = 26, the largest", "26\n", "3\n19 21 24 \n"},
    });
}

TEST(MinSubsetsRejects, InputOutsideTheContract)
{
    support::expect_rejected(program, {
        {"empty input", "", "no input: it reads one instance on standard input"},
        {"only blanks", " \n\t\n", "input ends before n"},
        {"not a number", "seven\n", "n is not an integer"},
        {"a lone sign", "-\n", "n is not an integer"},
        {"negative", "-1\n", "between 0 and 26, got -1"},
        {"one past the largest", "27\n", "between 0 and 26, got 27"},
        {"past the mask width", "32\n", "between 0 and 26, got 32"},
        {"the 32-bit maximum", "2147483647\n", "between 0 and 26"},
        {"the 32-bit minimum", "-2147483648\n", "between 0 and 26"},
        {"above 32 bits", "2147483648\n", "does not fit in 32 bits"},
        {"far below 32 bits", "-99999999999999999999\n", "does not fit in 32 bits"},
    });
}

// Every n the plain loop can afford in a test: the whole output, byte for byte.
class MinSubsetsAgainstPlainLoop : public ::testing::TestWithParam<int> {};

TEST_P(MinSubsetsAgainstPlainLoop, SameOutput)
{
    const int n = GetParam();
    EXPECT_TRUE(support::answers(program, std::to_string(n) + "\n", min_subsets_oracle::output(n))) << "n = " << n;
}

INSTANTIATE_TEST_SUITE_P(EveryN, MinSubsetsAgainstPlainLoop,
                         ::testing::Range(0, min_subsets_oracle::first_stored_n));

// The larger n against the plain loop's stored outputs (re-derived by the slow test).
TEST(MinSubsetsAgainstPlainLoop, StoredOutputsOfTheLargestN)
{
    for (const auto& [n, output] : min_subsets_oracle::large_outputs()) {
        EXPECT_TRUE(support::answers(program, std::to_string(n) + "\n", output)) << "n = " << n;
    }
}

}  // namespace
