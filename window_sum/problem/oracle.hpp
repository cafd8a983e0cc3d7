// The two window problems by their definitions, by brute force over small instances:
// the references the programs are compared with. Sums are formed in 128 bits, so the
// references are exact on every instance the programs answer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "window_sum/problem/instances.hpp"

namespace window_oracle {

using window_instances::distinct;
using window_instances::instance;

// minwindow's purpose, for values >= 1 and W >= 1: the smallest sum of the distinct
// values inside one window [c, c + W - 1] within [1, L], trying every c; the sum of
// all distinct values when no window fits. Sums are 128-bit.
inline __int128 min_window_by_definition(const instance& in)
{
    const std::set<std::int64_t> d = distinct(in);
    __int128 total = 0;
    for (std::int64_t v : d) {
        total += v;
    }
    if (in.W > in.L) {
        return total;
    }
    __int128 best = 0;
    bool first = true;
    for (std::int64_t c = 1; c + in.W - 1 <= in.L; ++c) {
        __int128 sum = 0;
        for (std::int64_t v : d) {
            if (c <= v && v <= c + in.W - 1) {
                sum += v;
            }
        }
        best = first ? sum : std::min(best, sum);
        first = false;
    }
    return best;
}

// What minwindow prints, or which of the quantities it forms leaves signed 64 bits.
struct verdict {
    __int128 answer = 0;
    std::string overflow;   // empty when every quantity fits; else a piece of the report
};

inline bool fits64(__int128 x) { return INT64_MIN <= x && x <= INT64_MAX; }

// minwindow's rule on any input, in 128-bit arithmetic: the total of the distinct
// values, lowered by every candidate start c (each value a, a - W when a > W, a + 1, and
// 1), taken in ascending order up to the first whose window end c + W - 1 is beyond L,
// where a start scores (sum of the values below c + W) minus (sum of the values below
// c). The quantities that must fit in 64 bits, in the order they are formed: the sum of
// the values added from the smallest up, at every step; every a + 1; every a - W; and
// for each start reached, c + W and its score.
inline verdict min_window_by_candidates(const instance& in)
{
    const std::set<std::int64_t> d = distinct(in);
    const __int128 W = in.W;
    __int128 total = 0;
    for (std::int64_t v : d) {
        total += v;
        if (!fits64(total)) {
            return {0, "the sum of the distinct values, added from the smallest up, leaves signed 64 bits"};
        }
    }
    for (std::int64_t a : d) {
        if (!fits64(__int128{a} + 1)) {
            return {0, "the start a + 1 for the value " + std::to_string(a) + " leaves"};
        }
    }
    for (std::int64_t a : d) {
        if (a > W && !fits64(a - W)) {
            return {0, "the start a - W for the value " + std::to_string(a) + " and W = " +
                           std::to_string(in.W) + " leaves"};
        }
    }
    auto below = [&](__int128 x) {
        __int128 s = 0;
        for (std::int64_t v : d) {
            if (v < x) {
                s += v;
            }
        }
        return s;
    };
    std::vector<__int128> starts = {1};
    for (std::int64_t a : d) {
        starts.push_back(a);
        starts.push_back(__int128{a} + 1);
        if (a > W) {
            starts.push_back(a - W);
        }
    }
    std::sort(starts.begin(), starts.end());
    __int128 best = total;
    for (__int128 c : starts) {
        const std::string at = "for the start c = " + std::to_string(static_cast<std::int64_t>(c)) +
                               " and W = " + std::to_string(in.W) + " leaves";
        if (!fits64(c + W)) {
            return {0, "the window end c + W " + at};
        }
        if (c + W - 1 > in.L) {
            break;
        }
        const __int128 score = below(c + W) - below(c);
        if (!fits64(score)) {
            return {0, "the window sum " + at};
        }
        best = std::min(best, score);
    }
    return {best, ""};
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
