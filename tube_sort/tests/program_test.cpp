// tube-sort on hand-worked puzzles, and its reports on input it cannot take.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tube_sort/problem/package.hpp"
#include "replay.hpp"
#include "support.hpp"

namespace {

// Exact answers, worked out by hand from the two phases. The order is fixed: each phase
// takes the smallest colour left in its set; a chain puts the balls of its colour into the
// spare from its two tubes in the order its holders list them (the lower-numbered tube
// first, unless an earlier chain put the colour onto its first tube, which then comes
// first) and walks on from the second; a cycle starts at the tube with its colour at the
// bottom. So every puzzle has one answer, and its length is pinned with it. Tubes are
// written (bottom, top), numbered from 1; tube n + 1 is the first spare.
struct worked {
    const char* name;
    std::string input;
    std::string output;
};

const std::vector<worked> worked_cases = {
    {"no tubes", "0\n", "0\n"},
    {"only finished tubes", "3\n2 2\n1 1\n3 3\n", "0\n"},
    // A directed cycle: colour 1 comes before 2, so tube 1 (1 at its bottom) gives its 2
    // to the spare 3, tube 2 gives 1 to tube 1, and the spare gives 2 back to tube 2.
    {"two-tube cycle", "2\n1 2\n2 1\n", "3\n1 3\n2 1\n3 2\n"},
    // Colour 1 on top of both: both balls into tube 3; the walk from tube 2 (bottom 2)
    // comes back to tube 1 (bottom 2), so tube 2's 2 completes tube 1, and tube 2 is empty.
    {"walk returns at once", "2\n2 1\n2 1\n", "3\n1 3\n2 3\n2 1\n"},
    // Colour 1 from tubes 1 and 2 into tube 4; the walk from tube 2 (bottom 2) stops at
    // tube 3 (bottom 2): its top 3 goes onto tube 1 (bottom 3), its 2 onto tube 2.
    {"one chain", "3\n3 1\n2 1\n2 3\n", "4\n1 4\n2 4\n3 1\n3 2\n"},
    // Colour 1 from tubes 1 and 2 into tube 5; the walk 2 (bottom 3), 3 (bottom 4),
    // 4 (bottom 2) comes back to tube 1 (bottom 2): 3 -> 2 and 4 -> 3 complete tubes 2 and
    // 3, and 4 -> 1 completes tube 1.
    {"chain back to its first tube", "4\n2 1\n3 1\n4 3\n2 4\n", "5\n1 5\n2 5\n3 2\n4 3\n4 1\n"},
    // The chain of colour 1 (tubes 1 .. 5) stops at tube 5, whose top 5 lands on tube 1:
    // tubes 1 = (6, 5) and 6 = (5, 6) are left as a directed cycle, with tube 5 the spare.
    // Colour 5 comes before 6: tube 6 (5 at its bottom) gives 6 to the spare, tube 1 gives
    // 5 to tube 6, the spare gives 6 to tube 1.
    {"chain then cycle", "6\n6 1\n3 1\n4 3\n2 4\n2 5\n5 6\n",
     "9\n1 7\n2 7\n3 2\n4 3\n5 1\n5 4\n6 5\n1 6\n5 1\n"},
    // The chain of colour 1 (tubes 1, 2, 3) leaves tube 3 empty; tube 5 is never touched.
    // The cycle of tubes 4 = (4, 5) and 6 = (5, 4) starts at colour 4: tube 4 gives 5 to
    // tube 3, tube 6 gives 4 to tube 4, tube 3 gives 5 to tube 6.
    {"finished tubes beside a chain and a cycle", "6\n3 1\n2 1\n2 3\n4 5\n6 6\n5 4\n",
     "7\n1 7\n2 7\n3 1\n3 2\n4 3\n6 4\n3 6\n"},
    {"line breaks mean nothing", "3 3\n1 2 1 2 3", "4\n1 4\n2 4\n3 1\n3 2\n"},
    // One cycle of six tubes with colours 1 and 5 on top twice (2 and 6 at the bottom
    // twice). Colour 1 first: its balls from tubes 1 and 6 into tube 7; the walk from tube
    // 6 (bottom 6) stops at tube 5 (bottom 6), whose top 5 goes onto tube 1 and whose 6
    // onto tube 6; tube 5 is the spare. Colour 5, now on tubes 1 and 4, goes into tube 5;
    // the walk from tube 4 passes tubes 3 and 2 and comes back to tube 1 (bottom 2):
    // 3 -> 4, 2 -> 3, 2 -> 1. 4 + 5 moves. Colour 5 first would leave tubes 3 = (3, 4)
    // and 4 = (4, 3) as a directed cycle and take 11.
    {"two chains in one cycle, the smaller colour first", "6\n2 1\n2 3\n3 4\n4 5\n6 5\n6 1\n",
     "9\n1 7\n6 7\n5 1\n5 6\n1 5\n4 5\n3 4\n2 3\n2 1\n"},
    // Two directed cycles: colours 1, 3, 5 on tubes 5 = (1, 3), 2 = (3, 5), 4 = (5, 1) and
    // colours 2, 4 on tubes 1 = (2, 4), 3 = (4, 2). Colour 1 first: tube 5 gives 3 to the
    // spare 6, tube 4 gives 1 to tube 5, tube 2 gives 5 to tube 4, the spare gives 3 to
    // tube 2. Then colour 2: tube 1 gives 4 to the spare, tube 3 gives 2 to tube 1, the
    // spare gives 4 to tube 3. Colour 5 or 4 first would start elsewhere.
    {"two directed cycles, the smaller colour first", "5\n2 4\n3 5\n4 2\n5 1\n1 3\n",
     "7\n5 6\n4 5\n2 4\n6 2\n1 6\n3 1\n6 3\n"},
    // The two-chain cycle above (tubes 1 .. 6, spare 14) beside a chain that returns at
    // once (7 = 8 = (8, 7)), two directed cycles (9 = (9, 10), 10 = (10, 9) and
    // 11 = (12, 11), 12 = (11, 12)) and a sorted tube 13. The chains go 1, 5, 7: 1 -> 14,
    // 6 -> 14, 5 -> 1, 5 -> 6 (tube 5 is the spare), then colour 5 as above, ending with
    // tube 2 empty, then colour 7 into tube 2 and 8 -> 7 (tube 8 is the spare). The cycles
    // go 9, 11, each starting at the tube with that colour at its bottom (9 and 12) and
    // closed through tube 8. 4 + 5 + 3 + 3 + 3 moves.
    {"chains, a chain back at once and two directed cycles",
     "13\n2 1\n2 3\n3 4\n4 5\n6 5\n6 1\n8 7\n8 7\n9 10\n10 9\n12 11\n11 12\n13 13\n",
     "18\n1 14\n6 14\n5 1\n5 6\n1 5\n4 5\n3 4\n2 3\n2 1\n7 2\n8 2\n8 7\n9 8\n10 9\n8 10\n12 8\n11 12\n8 11\n"},
};

TEST(TubeSortWorked, EveryPuzzleHasItsOneAnswer)
{
    for (const worked& w : worked_cases) {
        // The hand-worked answer is itself a solution...
        const tube_package::moves_verdict v = tube_package::check_moves(w.input, w.output);
        EXPECT_TRUE(v.valid) << w.name << ": " << v.reason;
        // ...and the one the program prints, byte for byte.
        EXPECT_TRUE(support::answers("tube-sort", w.input, w.output)) << w.name;
    }
}

TEST(TubeSortWorked, TwoChainsInOneCycleMayCostDifferently)
{
    // Colours 1 and 3 both lie on top twice in one cycle of four tubes; whichever goes
    // first, the count is 4 + 2 * 2 - 1 or 4 + 2 * 2 + 1.
    for (const char* input : {"4\n2 1\n2 3\n4 3\n4 1\n", "4\n4 1\n2 1\n2 3\n4 3\n", "4\n2 3\n4 1\n4 3\n2 1\n"}) {
        tube_replay::solved s;
        ASSERT_TRUE(tube_replay::solves(input, s)) << input;
        EXPECT_TRUE(s.verdict.moves == 7 || s.verdict.moves == 9) << input << s.out;
    }
}

TEST(TubeSortBadInput, ReportedBeforeAnyMove)
{
    support::expect_rejected("tube-sort", {
        {"empty input", "", "no input: it reads one instance on standard input"},
        {"negative n", "-1\n", "n is negative"},
        {"n beyond 32-bit tube numbers", "2147483647\n", "above 2147483646"},
        {"n does not fit", "99999999999\n", "does not fit"},
        {"not a number", "2\n1 x\n2 1\n", "not an integer"},
        {"truncated", "2\n1 2\n2\n", "input ends before"},
        {"huge n on a short input", "1000000000\n1 2\n", "input ends before"},
        {"colour 0", "2\n0 1\n2 1\n", "colour 0 is outside 1 .. 2"},
        {"colour above n", "2\n1 3\n2 1\n", "colour 3 is outside 1 .. 2"},
        {"negative colour", "1\n-1 1\n", "outside"},
        {"colour three times", "3\n1 1\n1 2\n3 3\n", "colour 1 occurs more than twice"},
        {"colour four times", "2\n1 1\n1 1\n", "colour 1 occurs more than twice"},
    });
}

}  // namespace
