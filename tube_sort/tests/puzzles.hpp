// Tube puzzles for the tests: the move count a puzzle's colour graph allows. The puzzles
// themselves come from the shared generator (instances.hpp).
#pragma once

#include <cstdint>
#include <numeric>
#include <vector>

#include "tube_sort/problem/instances.hpp"

namespace tube_puzzles {

using tube_instances::tube;

// The move count a solution may have, from the colour graph alone. For an unfinished
// cycle of L tubes with k colours lying on top twice:
//  - k = 0 (a directed cycle): closed through the spare tube in exactly L + 1 moves;
//  - k >= 1: k chains, one per such colour. A chain that leaves the cycle unfinished
//    costs 2 more moves than the tubes it takes out of the cycle; the last step (a chain
//    that finishes the cycle, or the closing of the directed cycle left) costs 1 more.
//    So L + 2k - 1 or L + 2k + 1 moves, depending on the order.
// Every cycle's count has the parity of L + 1.
struct move_bounds {
    std::int64_t low = 0;
    std::int64_t high = 0;
    int parity = 0;
};

inline move_bounds bounds(const std::vector<tube>& tubes)
{
    const int n = static_cast<int>(tubes.size());
    std::vector<int> parent(static_cast<std::size_t>(n) + 1);
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&](int c) {
        while (parent[static_cast<std::size_t>(c)] != c) {
            c = parent[static_cast<std::size_t>(c)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(c)])];
        }
        return c;
    };
    std::vector<int> on_top(static_cast<std::size_t>(n) + 1, 0);
    for (const auto& [x, y] : tubes) {
        parent[static_cast<std::size_t>(find(x))] = find(y);
        ++on_top[static_cast<std::size_t>(y)];
    }
    std::vector<std::int64_t> length(static_cast<std::size_t>(n) + 1, 0);
    std::vector<std::int64_t> tops(static_cast<std::size_t>(n) + 1, 0);
    std::vector<bool> finished(static_cast<std::size_t>(n) + 1, false);
    for (const auto& [x, y] : tubes) {
        ++length[static_cast<std::size_t>(find(x))];
        if (x == y) {
            finished[static_cast<std::size_t>(find(x))] = true;
        }
    }
    for (int c = 1; c <= n; ++c) {
        tops[static_cast<std::size_t>(find(c))] += on_top[static_cast<std::size_t>(c)] == 2;
    }
    move_bounds b;
    for (int r = 1; r <= n; ++r) {
        const auto L = length[static_cast<std::size_t>(r)];
        const auto k = tops[static_cast<std::size_t>(r)];
        if (find(r) != r || finished[static_cast<std::size_t>(r)]) {
            continue;
        }
        b.low += k == 0 ? L + 1 : L + 2 * k - 1;
        b.high += k == 0 ? L + 1 : L + 2 * k + 1;
        b.parity ^= static_cast<int>((L + 1) & 1);
    }
    return b;
}

}  // namespace tube_puzzles
