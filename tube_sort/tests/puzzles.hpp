// Tube puzzles for the tests: seeded random shapes, their text, the structure of their
// colour graph, and the move count that structure allows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support.hpp"

namespace tube_puzzles {

using tube = std::pair<int, int>;   // (bottom colour, top colour), colours 1-based

inline std::string render(const std::vector<tube>& tubes)
{
    std::ostringstream out;
    out << tubes.size() << '\n';
    for (const auto& [x, y] : tubes) {
        out << x << ' ' << y << '\n';
    }
    return out.str();
}

// How the edges of one cycle of the colour graph are directed.
enum class shape { loop, directed, one_chain, alternating, random };

// Appends one cycle of `length` tubes over fresh colours first .. first + length - 1.
// Going round the cycle, tube i joins colour i and colour i + 1.
inline void add_cycle(std::vector<tube>& tubes, int first, int length, shape s, support::rng& g)
{
    if (length == 1 || s == shape::loop) {
        for (int i = 0; i < length; ++i) {
            tubes.emplace_back(first + i, first + i);
        }
        return;
    }
    // one_chain: colour 0 on top twice, colour `low` at the bottom twice, every edge
    // pointing along the cycle towards colour 0.
    const int low = static_cast<int>(g.uniform(1, length - 1));
    for (int i = 0; i < length; ++i) {
        const int a = first + i;
        const int b = first + (i + 1) % length;
        bool forward = true;   // a at the bottom, b on top
        switch (s) {
        case shape::directed: forward = true; break;
        case shape::one_chain: forward = i >= low; break;
        case shape::alternating: forward = i % 2 == 0; break;
        default: forward = g.chance(1, 2); break;
        }
        tubes.push_back(forward ? tube{a, b} : tube{b, a});
    }
}

// Renames the colours at random and shuffles the tubes (which also reorders the holders).
inline void scramble(std::vector<tube>& tubes, support::rng& g)
{
    const int n = static_cast<int>(tubes.size());
    std::vector<int> name(static_cast<std::size_t>(n) + 1);
    std::iota(name.begin(), name.end(), 0);
    for (int i = n; i > 1; --i) {
        std::swap(name[static_cast<std::size_t>(i)], name[static_cast<std::size_t>(g.uniform(1, i))]);
    }
    for (int i = n - 1; i > 0; --i) {
        std::swap(tubes[static_cast<std::size_t>(i)], tubes[static_cast<std::size_t>(g.uniform(0, i))]);
    }
    for (auto& [x, y] : tubes) {
        x = name[static_cast<std::size_t>(x)];
        y = name[static_cast<std::size_t>(y)];
    }
}

// A puzzle of cycles of the given shape (random shape each when `s` is random and
// `mixed`), with lengths up to max_length, n tubes in all.
inline std::vector<tube> cycles_puzzle(int n, int max_length, shape s, bool mixed, support::rng& g)
{
    static const std::vector<shape> all = {shape::loop, shape::directed, shape::one_chain,
                                           shape::alternating, shape::random};
    std::vector<tube> tubes;
    int used = 0;
    while (used < n) {
        const int length = static_cast<int>(g.uniform(1, std::min(max_length, n - used)));
        add_cycle(tubes, used + 1, length, mixed ? g.pick(all) : s, g);
        used += length;
    }
    scramble(tubes, g);
    return tubes;
}

// Any puzzle: the 2n balls dealt at random.
inline std::vector<tube> dealt_puzzle(int n, support::rng& g)
{
    std::vector<int> balls;
    for (int c = 1; c <= n; ++c) {
        balls.insert(balls.end(), {c, c});
    }
    for (int i = 2 * n - 1; i > 0; --i) {
        std::swap(balls[static_cast<std::size_t>(i)], balls[static_cast<std::size_t>(g.uniform(0, i))]);
    }
    std::vector<tube> tubes;
    for (int i = 0; i < n; ++i) {
        tubes.emplace_back(balls[static_cast<std::size_t>(2 * i)], balls[static_cast<std::size_t>(2 * i + 1)]);
    }
    return tubes;
}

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
