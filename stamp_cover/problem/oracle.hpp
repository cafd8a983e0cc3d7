// The stamp-cover question by its definition, by brute force: the reference the program
// is compared with.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "stamp_cover/problem/instances.hpp"

namespace stamp_oracle {

// A marked cell is coverable when some centre inside the grid has a stamp (the cross:
// the four orthogonal neighbours; the diagonal: the four diagonal neighbours and the
// centre) that holds the cell and no free cell. Cells outside the grid are never free.
// A stamp holds only cells next to its centre, so only the centres around a cell can
// cover it.
inline std::string answer(const stamp_instances::instance& in)
{
    if (!stamp_instances::has_cells(in)) {
        return "YES\n";
    }
    const auto& g = in.grid;
    const int n = in.n;
    const int m = in.m;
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
            for (int cr = std::max(r - 1, 0); cr <= std::min(r + 1, n - 1) && !coverable; ++cr) {
                for (int cc = std::max(c - 1, 0); cc <= std::min(c + 1, m - 1) && !coverable; ++cc) {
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

}  // namespace stamp_oracle
