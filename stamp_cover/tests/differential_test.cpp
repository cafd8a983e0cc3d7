// stamp-cover against a brute-force reading of the definition on seeded random grids:
// free borders, all free, all marked, 1 x 1, thin 1 x m and n x 1 grids, sparse and
// dense free cells, varied marks and separators.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.hpp"

namespace {

using grid_t = std::vector<std::string>;

// The definition: a marked cell is coverable when some centre inside the grid has a
// stamp (the cross: the four orthogonal neighbours; the diagonal: the four diagonal
// neighbours and the centre) that holds the cell and no free cell. Cells outside the
// grid are never free.
std::string oracle(const grid_t& g)
{
    const int n = static_cast<int>(g.size());
    const int m = n == 0 ? 0 : static_cast<int>(g[0].size());
    auto is_free = [&](int r, int c) { return r >= 0 && r < n && c >= 0 && c < m && g[r][c] == '.'; };
    const std::vector<std::pair<int, int>> cross = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    const std::vector<std::pair<int, int>> diagonal = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}, {0, 0}};
    auto fits = [&](int r, int c, const std::vector<std::pair<int, int>>& shape) {
        for (auto [dr, dc] : shape) {
            if (is_free(r + dr, c + dc)) {
                return false;
            }
        }
        return true;
    };
    auto holds = [](int r, int c, int cr, int cc, const std::vector<std::pair<int, int>>& shape) {
        for (auto [dr, dc] : shape) {
            if (cr + dr == r && cc + dc == c) {
                return true;
            }
        }
        return false;
    };
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < m; ++c) {
            if (g[r][c] == '.') {
                continue;
            }
            bool coverable = false;
            for (int cr = 0; cr < n && !coverable; ++cr) {
                for (int cc = 0; cc < m && !coverable; ++cc) {
                    for (const auto* shape : {&cross, &diagonal}) {
                        coverable = coverable || (holds(r, c, cr, cc, *shape) && fits(cr, cc, *shape));
                    }
                }
            }
            if (!coverable) {
                return "NO\n";
            }
        }
    }
    return "YES\n";
}

grid_t random_grid(support::rng& g)
{
    int n = static_cast<int>(g.uniform(1, 7));
    int m = static_cast<int>(g.uniform(1, 7));
    switch (g.uniform(0, 5)) {
    case 0: n = 1; break;
    case 1: m = 1; break;
    default: break;
    }
    static const std::vector<char> marks = {'#', '#', '#', 'x', '0', '\xff', '-'};
    const char mark = g.pick(marks);
    grid_t grid(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(m), mark));
    const auto shape = g.uniform(0, 9);
    const auto density = g.uniform(1, 6);   // out of 12
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < m; ++c) {
            const bool border = r == 0 || c == 0 || r == n - 1 || c == m - 1;
            bool is_free = g.chance(static_cast<std::uint64_t>(density), 12);
            if (shape == 0) {
                is_free = true;                      // all free
            } else if (shape == 1) {
                is_free = false;                     // all marked
            } else if (shape == 2) {
                is_free = border || is_free;         // free border
            }
            if (is_free) {
                grid[r][c] = '.';
            } else if (g.chance(1, 6)) {
                grid[r][c] = g.pick(marks);
            }
        }
    }
    return grid;
}

std::string render(const grid_t& grid, support::rng& g)
{
    std::string text = std::to_string(grid.size()) + " " + std::to_string(grid[0].size()) + "\n";
    const auto layout = g.uniform(0, 3);
    for (const std::string& row : grid) {
        for (char ch : row) {
            text += ch;
            if (layout == 1) {
                text += ' ';
            }
        }
        if (layout != 2) {   // layout 2: every cell on one line, no separators at all
            text += '\n';
        }
    }
    return text;
}

class StampCoverDifferential : public ::testing::TestWithParam<int> {};

TEST_P(StampCoverDifferential, MatchesDefinition)
{
    constexpr int per_shard = 300;
    for (int k = 0; k < per_shard; ++k) {
        const std::uint64_t seed = 104729ULL * static_cast<std::uint64_t>(GetParam()) + static_cast<std::uint64_t>(k);
        support::rng g(seed);
        const grid_t grid = random_grid(g);
        const std::string text = render(grid, g);
        ASSERT_TRUE(support::answers("stamp-cover", text, oracle(grid))) << support::instance_report(seed, text);
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, StampCoverDifferential, ::testing::Range(0, 4));

}  // namespace
