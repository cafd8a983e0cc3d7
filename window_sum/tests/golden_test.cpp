// Exact answers of minwindow and window-sum on hand-worked instances, the value bound
// of minwindow on both of its sides, and the reports on input they cannot take.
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

// |value| <= 2^32 keeps every sum inside 64 bits; one past it is refused.
TEST(MinWindowGolden, ValueBoundOnBothSides)
{
    support::expect_golden("minwindow", {
        {"largest value", "2 1 5\n4294967296 4294967295\n", "8589934591\n"},
        {"smallest value", "2 1 5\n-4294967296 -4294967295\n", "-8589934591\n"},
        {"smallest value in a window", "2 3 2\n-4294967296 1\n", "-4294967296\n"},
        {"largest value, W at its lowest", "1 5 -2147483648\n4294967296\n", "0\n"},
    });
    support::expect_rejected("minwindow", {
        {"one above the bound", "2 1 5\n1 4294967297\n", "a value is outside [-4294967296, 4294967296]"},
        {"one below the bound", "1 1 5\n-4294967297\n", "a value is outside"},
        {"beyond 64 bits", "1 1 5\n9223372036854775808\n", "a value does not fit in 64 bits"},
        {"64-bit limit", "1 1 5\n-9223372036854775808\n", "a value is outside"},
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
        {"nothing at all", "", "input ends before n"},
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
