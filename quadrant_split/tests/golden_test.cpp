// Exact answers of the three quadrant programs on hand-worked instances, where each
// program's domain shows (odd n, negative first values, second values above 1000000000),
// and their reports on input they cannot take.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.hpp"

namespace {

using support::golden_case;

// Feeds literal inputs to the programs and compares what they report with answers worked out by
// hand. One table goes to all three programs. Three further tests give each program its own rows,
// often the same input with a different answer, so together they fix where the programs agree and
// where they part. The last two tests turn to refusals, first with exact messages and then with
// random text, where only the form of the outcome is checked.
const std::vector<std::string> programs = {"quadsplit-a", "quadsplit-b", "quadsplit-c"};

// Even n, first values >= 0, second values <= 1000000000: every program counts the
// subsets of n/2 points.
const std::vector<golden_case> shared_cases = {
    {"no points", "0\n", "0\n"},
    {"two on a rising diagonal", "2\n1 1\n2 2\n", "1\n"},
    {"two on a falling diagonal", "2\n1 2\n2 1\n", "2\n"},
    {"two with one second value", "2\n1 5\n2 5\n", "1\n"},
    {"two identical points", "2\n1 1\n1 1\n", "0\n"},
    {"two identical points elsewhere", "2\n5 5\n5 5\n", "0\n"},
    {"four falling", "4\n1 4\n2 3\n3 2\n4 1\n", "3\n"},
    {"four rising", "4\n1 1\n2 2\n3 3\n4 4\n", "1\n"},
    {"four in a square", "4\n1 1\n1 2\n2 1\n2 2\n", "2\n"},
    {"four copies", "4\n5 1\n5 1\n5 1\n5 1\n", "0\n"},
    {"six falling", "6\n1 6\n2 5\n3 4\n4 3\n5 2\n6 1\n", "4\n"},
    {"one first value", "4\n3 1\n3 2\n3 3\n3 4\n", "1\n"},
    {"run across the warm-up", "6\n1 1\n2 2\n2 3\n2 4\n3 5\n3 6\n", "1\n"},
    {"input order does not matter", "4\n4 1\n2 3\n1 4\n3 2\n", "3\n"},
    {"bounds themselves", "2\n0 1000000000\n2147483647 -2147483648\n", "2\n"},
};

// Four falling points give 3 because the wanted size is 2 and the corners (2, 4), (3, 3) and (4,
// 2) each hold a different neighbouring pair. Identical points enter a quadrant together, so two
// copies can never be cut into a single one and the answer is 0.
TEST(QuadsplitGolden, SharedDomain)
{
    for (const std::string& p : programs) {
        support::expect_golden(p, shared_cases);
    }
}

// The row whose text after n is not numeric still expects 0, so a version that read the points
// before testing for odd n would fail here. The even rows show that this program takes the full
// signed range: (1, 1000000001) and (3, 1000000000) are each cut out alone, which gives 2.
TEST(QuadsplitGolden, ThresholdSweepPrintsZeroForOddNWithoutReading)
{
    support::expect_golden("quadsplit-a", {
        {"three rising", "3\n1 1\n2 2\n3 3\n", "0\n"},
        {"five rising", "5\n1 1\n2 2\n3 3\n4 4\n5 5\n", "0\n"},
        {"one point", "1\n7 7\n", "0\n"},
        {"odd n and nothing after", "3", "0\n"},
        {"odd n and no points", "3\nnot points at all", "0\n"},
        {"negative first values", "2\n-1 1\n-2 -2\n", "1\n"},
        {"second value above 1000000000", "2\n1 1000000001\n3 1000000000\n", "2\n"},
        {"extreme coordinates", "2\n-2147483648 2147483647\n2147483647 -2147483648\n", "2\n"},
    });
}

// Odd n is answered for floor(n/2): five rising points want 2, and only the two lowest form such a
// subset. The last two rows lie outside the program's bounds and pin 0 and 1, where quadsplit-a
// and quadsplit-c give 1 and 2 for the same inputs.
TEST(QuadsplitGolden, CornerSweepCountsFloorHalfWithinItsBounds)
{
    support::expect_golden("quadsplit-b", {
        {"three rising", "3\n1 1\n2 2\n3 3\n", "1\n"},
        {"five rising", "5\n1 1\n2 2\n3 3\n4 4\n5 5\n", "1\n"},
        {"one point", "1\n7 7\n", "0\n"},   // rank -1 has no key: nothing is counted
        {"one point at the sentinel", "1\n0 1000000001\n", "0\n"},
        // A negative first value never raises the largest first value from -1.
        {"negative first values", "2\n-1 1\n-2 -2\n", "0\n"},
        // 1000000001 ranks after the sentinel (1000000001, -1): the first cut is missed.
        {"second value above 1000000000", "2\n1 1000000001\n3 1000000000\n", "1\n"},
    });
}

// One point wants floor(1/2) = 0 points, and the empty subset does not count, hence 0. The rows
// with negative or very large values repeat inputs from the two tests above.
TEST(QuadsplitGolden, ExhaustiveCornersCountFloorHalfAnywhere)
{
    support::expect_golden("quadsplit-c", {
        {"one point", "1\n7 7\n", "0\n"},
        {"three rising", "3\n1 1\n2 2\n3 3\n", "1\n"},
        {"five rising", "5\n1 1\n2 2\n3 3\n4 4\n5 5\n", "1\n"},
        {"negative coordinates", "2\n-5 -5\n7 7\n", "1\n"},
        {"negative first values", "2\n-1 1\n-2 -2\n", "1\n"},
        {"second value above 1000000000", "2\n1 1000000001\n3 1000000000\n", "2\n"},
        {"extreme coordinates", "2\n-2147483648 2147483647\n2147483647 -2147483648\n", "2\n"},
    });
}

TEST(QuadsplitBadInput, ReportedOnOneLineWithStatusOne)
{
    // Each row that goes wrong after n has an even n, because quadsplit-a prints 0 for a positive
    // odd n before it would meet the bad point. The row with -1 shows that the sign is tested
    // before that shortcut.
    const std::vector<support::bad_case> cases = {
        {"nothing at all", "", "no input: it reads one instance on standard input"},
        {"word for n", "many", "n is not an integer"},
        {"n beyond 32 bits", "4294967296", "n does not fit in 32 bits"},
        {"negative even n", "-2\n1 1\n2 2\n", "n is negative"},
        {"negative odd n", "-1\n1 1\n", "n is negative"},
        {"no points", "2\n", "input ends before the first value of a point"},
        {"half a point", "2\n1 1\n2", "input ends before the second value of a point"},
        {"too few points", "4\n1 1\n2 2\n", "input ends before the first value of a point"},
        {"huge n and nothing after", "1000000000\n", "input ends before the first value of a point"},
        {"word for a coordinate", "2\n1 1\n2 y\n", "the second value of a point is not an integer"},
        {"coordinate beyond 32 bits", "2\n2147483648 1\n2 2\n", "does not fit in 32 bits"},
        {"negative coordinate beyond 32 bits", "2\n1 -2147483649\n2 2\n", "does not fit in 32 bits"},
    };
    for (const std::string& p : programs) {
        support::expect_rejected(p, cases);
    }
    // Odd n: quadsplit-a has its answer before any point; the others must read them all.
    const std::vector<support::bad_case> odd = {
        {"truncated odd instance", "3\n1 1\n", "input ends before the first value of a point"},
        {"huge odd n and nothing after", "999999999\n", "input ends before the first value of a point"},
    };
    // Given to quadsplit-a, these inputs would be answered with 0, so it is left out.
    support::expect_rejected("quadsplit-b", odd);
    support::expect_rejected("quadsplit-c", odd);
}

// Arbitrary token soup, often cut short: every run either answers (status 0, nothing on
// stderr) or is refused with exactly one report line and status 1; never a crash.
TEST(QuadsplitBadInput, ArbitraryTokensNeverCrash)
{
    // The list mixes values on both sides of the 32-bit limits, malformed numbers, bare separators
    // and one token holding two numbers.
    const std::vector<std::string> tokens = {"0", "1", "2", "3", "-1", "7", "1000000001", "2147483647",
                                             "-2147483648", "2147483648", "99999999999999999999", "+4",
                                             "x", "-", "1e3", "0x10", "\n", " ", "4\t5", ""};
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        support::rng g(seed);
        std::string input;
        const auto count = g.uniform(0, 14);
        for (std::int64_t k = 0; k < count; ++k) {
            // About one token in six gets no space after it, so neighbours fuse: "-" followed by
            // "7" reads as -7.
            input += g.pick(tokens) + (g.chance(1, 6) ? "" : " ");
        }
        for (const std::string& p : programs) {
            const support::run_result r = support::run(p, input);
            const bool answered = r.status == 0 && r.err.empty();
            // The first newline must also be the last character, which allows exactly one line.
            // The prefix test has to stand beside it: on an empty string, find returns npos and
            // size() - 1 wraps to the same value.
            const bool refused = r.status == 1 && r.err.rfind(p + ": ", 0) == 0 &&
                                 r.err.find('\n') == r.err.size() - 1;
            EXPECT_TRUE(answered || refused) << p << " status " << r.status << " stderr " << r.err
                                             << support::instance_report(seed, input);
        }
    }
}

}  // namespace
