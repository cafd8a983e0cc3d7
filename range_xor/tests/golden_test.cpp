// Exact answers of the range-XOR programs on hand-worked instances, and their
// reports on input they cannot take.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.hpp"

namespace {

using support::golden_case;

const std::vector<std::string> narrow = {"rangexor-a", "rangexor-b", "rangexor-e"};   // 15 planes
const std::vector<std::string> wide = {"rangexor-c", "rangexor-d"};                   // 17 planes

// Copies the narrow list before appending, so narrow itself is unchanged, and a program added to
// either list also gets the bad-input cases below.
std::vector<std::string> all_programs()
{
    std::vector<std::string> all = narrow;
    all.insert(all.end(), wide.begin(), wide.end());
    return all;
}

// Cases where no bit at or above 15 is involved: every revision prints the same.
const std::vector<golden_case> shared_cases = {
    {"no queries", "3 0\n5 6 7\n", ""},
    {"empty array", "0 2\n1 1 1\n1 0 1\n", "1\n1\n"},   // u = 2: cells 0 and 1, both spare
    {"assign then or",
     "3 6\n5 6 7\n1 1 3\n2 1 3 0\n1 1 3\n3 2 2 1 |\n1 1 3\n1 2 2\n", "12\n6\n7\n3\n"},
    {"kind 3 with = assigns like kind 2", "3 2\n5 6 7\n3 1 3 0 =\n1 1 3\n", "6\n"},
    {"other kinds assign", "3 4\n5 6 7\n0 1 1 0\n4 2 2 0\n-7 3 3 0\n1 1 3\n", "6\n"},
    {"identity updates",
     "3 5\n5 6 7\n3 1 3 0 ^\n3 1 3 0 |\n3 1 3 32767 &\n3 1 3 9 ?\n1 1 3\n", "12\n"},
    {"xor and and", "2 3\n12 10\n3 1 2 6 ^\n3 1 2 3 &\n1 1 2\n", "5\n"},   // 10,12 -> 2,0; (2^1)+(0^2)
    {"spare cells and clipping",
     "3 6\n5 6 7\n1 0 0\n1 0 4\n1 4 7\n2 0 0 9\n1 0 0\n1 -100 100\n", "0\n16\n22\n9\n43\n"},
    {"empty range sums to 0 and changes nothing", "3 3\n5 6 7\n1 3 1\n2 3 1 0\n1 1 3\n", "0\n12\n"},
    {"unknown operator still consumes its operand", "2 2\n1 1\n3 1 2 5 x\n1 1 2\n", "3\n"},
    {"negative operand", "1 2\n0\n3 1 1 -2 ^\n1 1 1\n", "32767\n"},   // wide planes: 131071 below
};

TEST(RangeXorGolden, SharedByEveryRevision)
{
    for (const std::string& p : narrow) {
        support::expect_golden(p, shared_cases);
    }
    // The negative operand must stay the last of the shared cases, because it is cut off here by
    // position and replaced by its 17-plane answer. 0 ^ -2 sets every bit but the lowest: 131070
    // in 17 bits, and the xor with index 1 gives 131071. In 15 bits the same steps give 32766,
    // then 32767.
    std::vector<golden_case> wide_cases(shared_cases.begin(), shared_cases.end() - 1);
    wide_cases.push_back({"negative operand", "1 2\n0\n3 1 1 -2 ^\n1 1 1\n", "131071\n"});
    for (const std::string& p : wide) {
        support::expect_golden(p, wide_cases);
    }
}

TEST(RangeXorGolden, BitsAtAndAboveFifteenCountOnlyInWideRevisions)
{
    // In 15 planes 32768 is stored as 0 and -1 as 32767, so the sum is (0 ^ 1) + (32767 ^ 2) = 1 +
    // 32765 = 32766.
    const std::string in = "2 1\n32768 -1\n1 1 2\n";
    for (const std::string& p : narrow) {
        EXPECT_TRUE(support::answers(p, in, "32766\n")) << p;
    }
    // 32768 has bit 0 clear, so index 1 adds to it: 32769. In 17 planes -1 is 131071, all ones, so
    // index 2 is taken off: 131069.
    const std::string wide_sum = std::to_string((32768 ^ 1) + ((1 << 17) - 1 - 2)) + "\n";
    for (const std::string& p : wide) {
        EXPECT_TRUE(support::answers(p, in, wide_sum)) << p;
    }
    // An operand with bit 15 set: lost in 15 planes, kept in 17.
    const std::string op = "1 2\n0\n2 1 1 32768\n1 1 1\n";
    for (const std::string& p : narrow) {
        EXPECT_TRUE(support::answers(p, op, "1\n")) << p;
    }
    for (const std::string& p : wide) {
        EXPECT_TRUE(support::answers(p, op, "32769\n")) << p;
    }
}

TEST(RangeXorGolden, LargeIndexAndSumAboveThirtyTwoBits)
{
    // 40000 values of 65536: u = 65536, indices up to 40000 pass 2^15.
    std::string in = "40000 3\n";
    // The queries after the values take every input cell, the single cell whose index is exactly
    // 2^15, and the last input cell with all the spare ones behind it.
    for (int i = 0; i < 40000; ++i) {
        in += "65536 ";
    }
    in += "\n1 1 40000\n1 32768 32768\n1 40000 65535\n";
    // Every index here is below 65536, so 65536 ^ index equals 65536 + index, and the total is
    // 2621440000 + 800020000 = 3421460000.
    const long long wide_total = 40000LL * 65536 + 40000LL * 40001 / 2;
    long long narrow_total = 0;   // 65536 is 0 in 15 bits; each index keeps its low 15 bits
    for (long long p = 1; p <= 40000; ++p) {
        narrow_total += p % 32768;
    }
    long long narrow_tail = 0, wide_tail = 0;   // cells 40001 .. 65535 are spare
    for (long long p = 40001; p <= 65535; ++p) {
        narrow_tail += p % 32768;
        wide_tail += p;
    }
    // Cell 40000 still holds an input value, so it is added apart from the spare cells: 7232 in 15
    // planes, 105536 in 17.
    narrow_tail += 40000 % 32768;
    wide_tail += 65536 + 40000;
    // Keeps the case meaningful: with fewer values the total could fit in a signed 32-bit integer.
    ASSERT_GT(wide_total, 1LL << 31);
    for (const std::string& p : narrow) {
        EXPECT_TRUE(support::answers(p, in, std::to_string(narrow_total) + "\n0\n" + std::to_string(narrow_tail) + "\n")) << p;
    }
    for (const std::string& p : wide) {
        EXPECT_TRUE(support::answers(p, in, std::to_string(wide_total) + "\n" + std::to_string(65536 + 32768) +
                                                "\n" + std::to_string(wide_tail) + "\n"))
            << p;
    }
}

TEST(RangeXorBadInput, ReportedOnOneLineWithStatusOne)
{
    // A fourth string is the output due before the fault: 5 ^ 1 = 4 in one case, (3 ^ 1) + (5 ^ 2)
    // = 9 and then 2 in the other. The last two cases hit different limits: n = 1073741823 pads to
    // 2^31 cells, one more than a signed 32-bit integer holds, while 536870911 pads to 2^30, which
    // still fits and must be refused for its memory.
    const std::vector<support::bad_case> cases = {
        {"nothing at all", "", "no input: it reads one instance on standard input"},
        {"no q", "3", "input ends before q"},
        {"missing values", "3 1\n5 6", "input ends before a value"},
        {"missing query", "1 2\n5\n1 1 1\n", "input ends before a query kind", "4\n"},
        {"missing operand", "1 1\n5\n2 1 1", "input ends before an operand"},
        {"missing operator", "1 1\n5\n3 1 1 4", "input ends before an operator"},
        {"answers before the fault stay", "2 3\n3 5\n1 1 2\n1 1 1\n1 1 z\n", "not an integer", "9\n2\n"},
        {"word for n", "abc 1", "n is not an integer"},
        {"value too wide", "1 0\n2147483648\n", "does not fit in 32 bits"},
        {"negative n", "-1 0", "n is negative"},
        {"negative q", "1 -1\n5\n", "q is negative"},
        {"n beyond 32-bit positions", "1073741823 0", "signed 32-bit positions"},
        {"n beyond memory", "536870911 0", "more than this machine has"},
    };
    for (const std::string& p : all_programs()) {
        support::expect_rejected(p, cases);
    }
}

}  // namespace
