// tube-sort on hand-worked puzzles, and its reports on input it cannot take.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "replay.hpp"
#include "support.hpp"

namespace {

struct worked {
    const char* name;
    std::string input;
    // Every output the puzzle allows: one per colour the solver may take first where that
    // choice changes the sequence.
    std::vector<std::string> outputs;
};

const std::vector<worked> worked_cases = {
    {"no tubes", "0\n", {"0\n"}},
    {"only finished tubes", "3\n2 2\n1 1\n3 3\n", {"0\n"}},
    {"two-tube cycle", "2\n1 2\n2 1\n", {"3\n1 3\n2 1\n3 2\n", "3\n2 3\n1 2\n3 1\n"}},
    {"walk returns at once", "2\n2 1\n2 1\n", {"3\n1 3\n2 3\n2 1\n"}},
    {"one chain", "3\n3 1\n2 1\n2 3\n", {"4\n1 4\n2 4\n3 1\n3 2\n"}},
    {"chain back to its first tube", "4\n2 1\n3 1\n4 3\n2 4\n", {"5\n1 5\n2 5\n3 2\n4 3\n4 1\n"}},
    {"chain then cycle", "6\n6 1\n3 1\n4 3\n2 4\n2 5\n5 6\n",
     {"9\n1 7\n2 7\n3 2\n4 3\n5 1\n5 4\n6 5\n1 6\n5 1\n",
      "9\n1 7\n2 7\n3 2\n4 3\n5 1\n5 4\n1 5\n6 1\n5 6\n"}},
    {"finished tubes beside a chain and a cycle", "6\n3 1\n2 1\n2 3\n4 5\n6 6\n5 4\n",
     {"7\n1 7\n2 7\n3 1\n3 2\n4 3\n6 4\n3 6\n", "7\n1 7\n2 7\n3 1\n3 2\n6 3\n4 6\n3 4\n"}},
    {"line breaks mean nothing", "3 3\n1 2 1 2 3", {"4\n1 4\n2 4\n3 1\n3 2\n"}},
};

TEST(TubeSortWorked, EveryExampleIsValidAndAsWorkedOut)
{
    for (const worked& w : worked_cases) {
        tube_replay::solved s;
        ASSERT_TRUE(tube_replay::solves(w.input, s)) << w.name;
        EXPECT_NE(std::find(w.outputs.begin(), w.outputs.end(), s.out), w.outputs.end())
            << w.name << ": unexpected output\n" << s.out;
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
        {"empty input", "", "input ends before n"},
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
