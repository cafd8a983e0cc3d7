// Exact answers of stamp-cover on hand-worked grids, the largest grid the table takes,
// and its reports on input it cannot take.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.hpp"

namespace {

using namespace std::string_literals;

// A grid of n x m copies of `fill`, one row per line, with the cells listed in `free`
// (1-based row, column) set to '.'.
std::string grid(int n, int m, char fill, const std::vector<std::pair<int, int>>& free = {})
{
    std::vector<std::string> rows(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(m), fill));
    for (auto [r, c] : free) {
        rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] = '.';
    }
    std::string text = std::to_string(n) + " " + std::to_string(m) + "\n";
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text;
}

TEST(StampCoverGolden, HandWorkedGrids)
{
    support::expect_golden("stamp-cover", {
        {"n = 0 reads no grid", "0 5\n", "YES\n"},
        {"n = 0 reads nothing more, not even m", "0", "YES\n"},
        {"negative n reads no grid", "-3 4 this is not a grid", "YES\n"},
        {"m = 0 has no cells", "2 0\n", "YES\n"},
        {"m < 0 with more rows than the table has", "5000 -1\n", "YES\n"},
        {"m = 0 with more rows than the table has", "5000 0\n", "YES\n"},
        {"all free", "2 3\n...\n...\n", "YES\n"},
        {"1 x 1 marked: the diagonal stamp reaches past every edge", "1 1\n#\n", "YES\n"},
        {"1 x 1 free", "1 1\n.\n", "YES\n"},
        {"1 x 2, diagonal stamp on the marked cell", "1 2\n#.\n", "YES\n"},
        {"lone marked cell in free ring", "3 3\n...\n.#.\n...\n", "NO\n"},
        {"plus: arms covered, centre not", "3 3\n.#.\n###\n.#.\n", "NO\n"},
        {"single diagonal stamp", "3 3\n#.#\n.#.\n#.#\n", "YES\n"},
        {"single cross stamp", "3 3\n.#.\n#.#\n.#.\n", "YES\n"},
        {"full 3 x 3", "3 3\n###\n###\n###\n", "YES\n"},
        {"any non-blank character but '.' is marked", "1 3\nx0\xff\n"s, "YES\n"},
        {"cells need no separators, blanks anywhere", "2 2 # . \n\n . #", "YES\n"},
        {"thin row with free gap", "1 5\n##.##\n", "YES\n"},
        // In one column the diagonal stamp on a marked cell has its corners off the grid.
        {"thin column between free cells", "5 1\n.\n#\n.\n#\n.\n", "YES\n"},
        {"two rows: the cross is blocked, the diagonal is not", "2 3\n#.#\n.#.\n", "YES\n"},
        {"two rows: every stamp on the middle cell is blocked", "2 3\n.#.\n.#.\n", "NO\n"},
        {"extra characters after the grid are ignored", "1 1\n#\n....\n", "YES\n"},
    });
}

TEST(StampCoverGolden, LargestGrid)
{
    EXPECT_TRUE(support::answers("stamp-cover", grid(1008, 1008, '#'), "YES\n"));
    // The corner cell boxed in by free cells: every stamp that holds it touches one.
    EXPECT_TRUE(support::answers("stamp-cover", grid(1008, 1008, '#', {{1007, 1007}, {1007, 1008}, {1008, 1007}}),
                                 "NO\n"));
    EXPECT_TRUE(support::answers("stamp-cover", grid(1, 1008, '#', {{1, 1007}}), "YES\n"));
    EXPECT_TRUE(support::answers("stamp-cover", grid(1008, 1, '#', {{1006, 1}, {1008, 1}}), "YES\n"));
    EXPECT_TRUE(support::answers("stamp-cover", grid(1008, 1008, '.'), "YES\n"));
}

TEST(StampCoverBadInput, ReportedOnOneLineWithStatusOne)
{
    support::expect_rejected("stamp-cover", {
        {"nothing at all", "", "no input: it reads one instance on standard input"},
        {"no m", "3", "input ends before m"},
        {"word for m", "3 x\n", "m is not an integer"},
        {"n beyond 32 bits", "4294967296 1\n#\n", "does not fit in 32 bits"},
        {"too many rows", "1009 1\n", "1009 rows is more than 1008"},
        {"too many columns", "1 1009\n", "1009 columns is more than 1008"},
        {"far too many rows", "2000000000 2000000000\n", "rows is more than 1008"},
        {"empty grid", "2 2\n", "the grid ends at row 1, column 1 of 2 x 2"},
        {"short grid", "2 2\n##\n.", "the grid ends at row 2, column 2 of 2 x 2"},
    });
    // Too many rows is reported before the grid is read, even with the grid there.
    EXPECT_TRUE(support::rejected("stamp-cover", grid(1009, 3, '#'), "1009 rows is more than 1008"));
}

}  // namespace
