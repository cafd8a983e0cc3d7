// The two window problems by their definitions, by brute force over small instances:
// the references the programs are compared with. Sums are formed in 128 bits, so the
// references are exact on every instance the programs answer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "instances.hpp"

namespace window_oracle {

using window_instances::distinct;
using window_instances::instance;
using wide = __int128;

// minwindow's purpose, for values >= 1 and W >= 1: the smallest sum of the distinct
// values inside one window [c, c + W - 1] within [1, L], trying every c; the sum of
// all distinct values when no window fits.
inline std::int64_t min_window_by_definition(const instance& in)
{
    const std::set<std::int64_t> d = distinct(in);
    wide total = 0;
    for (std::int64_t v : d) {
        total += v;
    }
    if (in.W > in.L) {
        return static_cast<std::int64_t>(total);
    }
    wide best = total;
    bool first = true;
    for (std::int64_t c = 1; c + in.W - 1 <= in.L; ++c) {
        wide sum = 0;
        for (std::int64_t v : d) {
            if (c <= v && v <= c + in.W - 1) {
                sum += v;
            }
        }
        best = first ? sum : std::min(best, sum);
        first = false;
    }
    return static_cast<std::int64_t>(best);
}

// minwindow's rule on any input: the total of the distinct values, lowered by every
// candidate start c (each value a, a - W when a > W, a + 1, and 1) whose window end
// c + W - 1 is at most L, where a start scores (sum of the values below c + W) minus
// (sum of the values below c).
inline std::int64_t min_window_by_candidates(const instance& in)
{
    const std::set<std::int64_t> d = distinct(in);
    auto below = [&](wide x) {
        wide s = 0;
        for (std::int64_t v : d) {
            if (v < x) {
                s += v;
            }
        }
        return s;
    };
    const wide W = in.W;
    std::vector<wide> starts = {1};
    for (std::int64_t a : d) {
        starts.push_back(a);
        starts.push_back(wide{a} + 1);
        if (a > in.W) {
            starts.push_back(a - W);
        }
    }
    wide best = 0;
    for (std::int64_t v : d) {
        best += v;
    }
    for (wide c : starts) {
        if (c + W - 1 <= in.L) {
            best = std::min(best, below(c + W) - below(c));
        }
    }
    return static_cast<std::int64_t>(best);
}

// window-sum's family, every value counted with its copies: the total; the bottom
// window (every value <= W); and for each distinct v with v + W <= L the window after
// v, which is (sum of the values <= v + W) - (sum of the values < v) - v: for W >= 0
// the values in (v, v + W] and every copy of v but one.
inline std::int64_t window_sum_family(const instance& in)
{
    auto sum_if = [&](auto keep) {
        std::int64_t s = 0;
        for (std::int64_t x : in.values) {
            if (keep(x)) {
                s += x;
            }
        }
        return s;
    };
    std::int64_t best = sum_if([](std::int64_t) { return true; });
    best = std::min(best, sum_if([&](std::int64_t x) { return x <= in.W; }));
    for (std::int64_t v : distinct(in)) {
        if (v + in.W <= in.L) {
            const std::int64_t after = sum_if([&](std::int64_t x) { return x <= v + in.W; }) -
                                       sum_if([&](std::int64_t x) { return x < v; }) - v;
            best = std::min(best, after);
        }
    }
    return best;
}

}  // namespace window_oracle
