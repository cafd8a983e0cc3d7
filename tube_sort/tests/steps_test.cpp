// tube-sort against its steps done plainly. The program walks by links computed in
// advance, follows several chains ahead of time to overlap their memory loads, and knows
// at a chain's end where the moved colour lies without reading that tube; none of it may
// change a move. So every answer must be, byte for byte, the one of a direct rendering of
// the steps below: tubes as lists of balls, each walk step through the holders
// themselves, the colour sets as ordered sets (the program's sets give their members in
// increasing order too), the chain as a double-ended queue.
#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tube_sort/problem/instances.hpp"
#include "support.hpp"

namespace {

using tube_instances::shape;

std::string plain_answer(const tube_instances::instance& input)
{
    const int n = static_cast<int>(input.size());
    std::vector<std::vector<int>> tubes(static_cast<std::size_t>(n) + 1);   // bottom first
    std::vector<std::vector<int>> holders(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int x = input[static_cast<std::size_t>(i)].first - 1;
        const int y = input[static_cast<std::size_t>(i)].second - 1;
        tubes[static_cast<std::size_t>(i)] = {x, y};
        holders[static_cast<std::size_t>(x)].push_back(i);
        holders[static_cast<std::size_t>(y)].push_back(i);
    }
    auto bottom = [&](int t) { return tubes[static_cast<std::size_t>(t)].front(); };
    auto hold = [&](int c) -> std::vector<int>& { return holders[static_cast<std::size_t>(c)]; };
    // The holder with c at its bottom first, whenever exactly one of the two has it there.
    auto order = [&](int c) {
        auto& h = hold(c);
        if (bottom(h[1]) == c && bottom(h[0]) != c) {
            std::swap(h[0], h[1]);
        }
    };
    std::vector<std::pair<int, int>> moves;
    auto move = [&](int from, int to) {
        auto& a = tubes[static_cast<std::size_t>(from)];
        tubes[static_cast<std::size_t>(to)].push_back(a.back());
        a.pop_back();
        moves.emplace_back(from, to);
    };

    std::set<int> pending;
    std::set<int> top_pair;
    for (int c = 0; c < n; ++c) {
        const auto& h = hold(c);
        if (h[0] == h[1]) {
            continue;
        }
        order(c);
        pending.insert(c);
        if (bottom(h[0]) != c && bottom(h[1]) != c) {
            top_pair.insert(c);
        }
    }

    int spare = n;
    while (!top_pair.empty()) {
        const int u = *top_pair.begin();
        top_pair.erase(u);
        pending.erase(u);
        std::deque<int> chain{hold(u)[0], hold(u)[1]};
        int t = hold(u)[1];
        int w = bottom(t);
        for (;;) {
            t = hold(w)[0] ^ hold(w)[1] ^ t;
            chain.push_back(t);
            pending.erase(w);
            if (bottom(t) == w) {
                break;
            }
            w = bottom(t);
        }
        const std::size_t m = chain.size();
        move(chain[0], spare);
        move(chain[1], spare);
        for (std::size_t j = 2; j + 1 < m; ++j) {
            move(chain[j], chain[j - 1]);
        }
        const int first = chain[0];
        const int last = chain[m - 1];
        if (last != first) {
            const int z = tubes[static_cast<std::size_t>(last)].back();
            move(last, first);
            auto& h = hold(z);
            if (h[0] != last) {
                std::swap(h[0], h[1]);
            }
            h[0] = first;
            if (bottom(first) == z) {
                pending.erase(z);
            }
            move(last, chain[m - 2]);
            spare = last;
        } else {
            chain.pop_back();
            move(chain[m - 2], first);
            spare = chain[m - 2];
        }
    }

    for (const int c : pending) {
        order(c);
    }
    while (!pending.empty()) {
        const int v = *pending.begin();
        const int p = hold(v)[0];
        const int w = tubes[static_cast<std::size_t>(p)].back();
        move(p, spare);
        hold(w)[1] = spare;
        for (int x = v;;) {
            pending.erase(x);
            const int s = hold(x)[1];
            move(s, hold(x)[0]);
            if (s == spare || pending.count(bottom(s)) == 0) {
                break;
            }
            x = bottom(s);
        }
    }

    std::string out = std::to_string(moves.size()) + "\n";
    for (const auto& [from, to] : moves) {
        out += std::to_string(from + 1) + " " + std::to_string(to + 1) + "\n";
    }
    return out;
}

void expect_plain(std::uint64_t seed, const tube_instances::instance& tubes)
{
    const std::string input = tube_instances::render(tubes);
    ASSERT_TRUE(support::answers("tube-sort", input, plain_answer(tubes))) << support::instance_report(seed, input);
}

// Every shape, from a handful of tubes to a few thousand: more chains than one
// look-ahead covers, chains longer than it follows, chains that meet the colour an
// earlier chain moved.
TEST(TubeSortSteps, EveryShapeMovesAsThePlainSteps)
{
    const int shape_count = static_cast<int>(tube_instances::shapes().size());
    for (int k = 0; k < 400; ++k) {
        const auto seed = static_cast<std::uint64_t>(31337 + k);
        support::rng g(seed);
        const auto s = static_cast<shape>(k % shape_count);
        const std::int64_t n = g.chance(1, 3) ? g.uniform(200, 4000) : g.uniform(0, 30);
        expect_plain(seed, tube_instances::make(g, n, s));
    }
}

// Large dealt puzzles: tens of thousands of chains, many look-aheads.
TEST(TubeSortSteps, LargeDealtPuzzlesMoveAsThePlainSteps)
{
    for (const std::uint64_t seed : {11, 12}) {
        support::rng g(seed);
        expect_plain(seed, tube_instances::make(g, 100000, shape::dealt));
    }
}

}  // namespace
