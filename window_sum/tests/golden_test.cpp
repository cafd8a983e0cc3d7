// Exact answers of minwindow and window-sum on hand-worked instances, minwindow's 64-bit
// limits on both of their sides, and the reports on input they cannot take.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.hpp"

namespace {

using support::bad_case;
using support::golden_case;

// 2^31 - 1 for L and W, two values whose sum passes 32 bits.
const std::string wide_sum = "2 2147483647 2147483647\n2000000000 2100000000\n";

TEST(MinWindowGolden, WorkedInstances)
{
    support::expect_golden("minwindow", {
        {"empty window", "1 5 2\n3\n", "0\n"},
        {"repeats count once", "2 3 3\n2 2\n", "2\n"},
        {"no window fits: the total", "2 3 5\n1 2\n", "3\n"},
        {"every window holds values", "2 4 3\n2 3\n", "5\n"},
        {"a value beyond L is in the total only", "2 3 3\n2 100\n", "2\n"},
        {"run of five", "5 6 3\n1 2 3 4 5\n", "6\n"},
        {"gap before 5", "5 7 3\n1 2 3 5 7\n", "5\n"},
        {"three spread values", "3 10 4\n3 7 9\n", "3\n"},
        {"sum passes 32 bits, window end passes 2^31 - 1", wide_sum, "4100000000\n"},
        {"a start below 1 is evaluated", "6 7 3\n3 0 5 3 2 3\n", "2\n"},
        {"no values", "0 5 3\n", "0\n"},
        {"no values, no window fits", "0 3 5\n", "0\n"},
        {"W = 0: every window is empty", "2 10 0\n1 4\n", "0\n"},
        {"W < 0 scores minus the values in [c + W, c)", "2 10 -2\n1 4\n", "-4\n"},
        {"negative values", "3 4 2\n-5 -5 -7\n", "-12\n"},
        {"tokens split anyhow", "  3\n10\t4 3\n\n7 9", "3\n"},
    });
}

// Every quantity minwindow forms either fits in signed 64 bits, and the instance is
// answered, or leaves them, and the instance is refused naming it: each pair below sits
// on the two sides of one limit.
TEST(MinWindowGolden, SixtyFourBitLimitsOnBothSides)
{
    support::expect_golden("minwindow", {
        {"a value past 2^32", "1 1 1\n4294967297\n", "0\n"},
        {"one value of -1.5e18", "1 5 2\n-1500000000000000000\n", "-1500000000000000000\n"},
        {"-(2^63 - 1) alone", "1 5 2\n-9223372036854775807\n", "-9223372036854775807\n"},
        {"-2^63 alone", "1 5 2\n-9223372036854775808\n", "-9223372036854775808\n"},
        {"-2^63 with W = 0: the window end is -2^63", "1 5 0\n-9223372036854775808\n", "-9223372036854775808\n"},
        {"a + 1 at the top, just inside", "1 5 2\n9223372036854775806\n", "0\n"},
        {"the total is 2^63 - 1", "2 1 5\n4611686018427387904 4611686018427387903\n", "9223372036854775807\n"},
        {"the total is -2^63", "2 1 5\n-4611686018427387905 -4611686018427387903\n", "-9223372036854775808\n"},
        {"a - W with W < 0 is 2^63 - 1", "1 5 -5\n9223372036854775802\n", "0\n"},
        {"c + W with W < 0 is -2^63", "1 5 -5\n-9223372036854775803\n", "-9223372036854775803\n"},
        // W < 0: the start c = -2^62 + 2 scores minus the values in [c - 3, c), 2^63 - 1.
        {"a window sum of 2^63 - 1", "2 5 -3\n-4611686018427387904 -4611686018427387903\n", "-9223372036854775807\n"},
        // The values beyond L start windows that end beyond L: nothing is formed for them.
        {"huge starts past the stop", "2 10 3\n9223372036854775806 -5\n", "-5\n"},
    });
    support::expect_rejected("minwindow", {
        {"2^63 - 1 alone: a + 1", "1 5 2\n9223372036854775807\n", "the start a + 1 for the value 9223372036854775807 leaves signed 64 bits"},
        {"the total is 2^63", "2 1 5\n4611686018427387905 4611686018427387903\n", "the sum of the distinct values, added from the smallest up, leaves signed 64 bits"},
        {"the total is -2^63 - 1", "2 1 5\n-4611686018427387905 -4611686018427387904\n", "the sum of the distinct values"},
        {"the negative values pass -2^63 before the positive ones come", "3 1 5\n-9223372036854775808 -1 5\n", "the sum of the distinct values"},
        {"a - W with W < 0 is 2^63", "1 5 -5\n9223372036854775803\n", "the start a - W for the value 9223372036854775803 and W = -5 leaves"},
        {"c + W with W < 0 is -2^63 - 1", "1 5 -5\n-9223372036854775804\n", "the window end c + W for the start c = -9223372036854775804 and W = -5 leaves"},
        {"a window sum of 2^63", "2 5 -3\n-4611686018427387905 -4611686018427387903\n", "the window sum for the start c = -4611686018427387902 and W = -3 leaves"},
        {"beyond 64 bits", "1 1 5\n9223372036854775808\n", "a value does not fit in 64 bits"},
    });
}

TEST(WindowSumGolden, WorkedInstances)
{
    support::expect_golden("window-sum", {
        {"no values", "0 5 3\n", "0\n"},
        {"bottom window is the least", "5 10 3\n9 7 4 2 1\n", "3\n"},
        {"empty bottom window", "3 10 1\n5 6 7\n", "0\n"},
        {"no window starts at a value", "3 4 10\n1 2 3\n", "6\n"},
        {"bottom window whatever L is", "2 3 5\n1 10\n", "1\n"},
        {"the copy at the start is left out", "3 5 3\n1 1 1\n", "2\n"},
        {"sum passes 32 bits", wide_sum, "4100000000\n"},
        // value + W passes 2^31 - 1: in 64 bits the window after 2147483647 does not fit.
        {"value + W beyond 32 bits", "1 2147483647 2147483647\n2147483647\n", "2147483647\n"},
        {"value + W beyond 32 bits after a window", "2 2147483647 2147483647\n-5 2147483647\n", "0\n"},
        {"lowest values and W", "2 -2147483648 -2147483648\n-2147483648 -2147483648\n", "-4294967296\n"},
        {"negative W", "3 10 -2\n1 2 3\n", "-5\n"},   // after 3: P[1] - P[3]
    });
}

// Distinct values >= 1 with 1 <= W <= L, where both programs answer the same: the
// least window, [2, 4], is not the bottom one.
TEST(WindowGolden, ProgramsAgreeOnDistinctValuesWithAWindow)
{
    const std::string in = "9 12 3\n5 1 9 3 12 2 10 8 6\n";
    EXPECT_TRUE(support::answers("minwindow", in, "5\n"));
    EXPECT_TRUE(support::answers("window-sum", in, "5\n"));
}

TEST(WindowBadInput, ReportedOnOneLineWithStatusOne)
{
    const std::vector<bad_case> shared = {
        {"nothing at all", "", "no input: it reads one instance on standard input"},
        {"no L", "3", "input ends before L"},
        {"no W", "3 5", "input ends before W"},
        {"missing values", "3 5 2\n1 2", "input ends before a value"},
        {"huge n, few values", "1000000000 5 2\n1 2 3\n", "input ends before a value"},
        {"word for n", "abc 5 2", "n is not an integer"},
        {"word for a value", "2 5 2\n1 z\n", "a value is not an integer"},
        {"negative n", "-1 5 2\n", "n is negative"},
        {"n too wide", "2147483648 5 2\n", "n does not fit in 32 bits"},
        {"L too wide", "1 2147483648 2\n1\n", "L does not fit in 32 bits"},
        {"W too wide", "1 5 -2147483649\n1\n", "W does not fit in 32 bits"},
    };
    for (const char* p : {"minwindow", "window-sum"}) {
        support::expect_rejected(p, shared);
    }
    support::expect_rejected("window-sum", {
        {"value too wide", "2 5 2\n1 2147483648\n", "a value does not fit in 32 bits"},
        {"value too low", "1 5 2\n-2147483649\n", "a value does not fit in 32 bits"},
    });
}

}  // namespace
