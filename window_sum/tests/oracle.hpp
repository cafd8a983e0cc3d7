// The two window problems by their definitions, by brute force over small instances:
// the references the programs are compared with.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace window_oracle {

struct instance {
    std::int64_t L = 0, W = 0;
    std::vector<std::int64_t> values;
};

inline std::string render(const instance& in)
{
    std::string s = std::to_string(in.values.size()) + " " + std::to_string(in.L) + " " +
                    std::to_string(in.W) + "\n";
    for (std::int64_t v : in.values) {
        s += std::to_string(v) + " ";
    }
    return s + "\n";
}

inline std::set<std::int64_t> distinct(const instance& in)
{
    return {in.values.begin(), in.values.end()};
}

// minwindow's purpose, for values >= 1 and W >= 1: the smallest sum of the distinct
// values inside one window [c, c + W - 1] within [1, L], trying every c; the sum of
// all distinct values when no window fits.
inline std::int64_t min_window_by_definition(const instance& in)
{
    const std::set<std::int64_t> d = distinct(in);
    std::int64_t total = 0;
    for (std::int64_t v : d) {
        total += v;
    }
    if (in.W > in.L) {
        return total;
    }
    std::int64_t best = INT64_MAX;
    for (std::int64_t c = 1; c + in.W - 1 <= in.L; ++c) {
        std::int64_t sum = 0;
        for (std::int64_t v : d) {
            if (c <= v && v <= c + in.W - 1) {
                sum += v;
            }
        }
        best = std::min(best, sum);
    }
    return best;
}

// minwindow's rule on any input: the total of the distinct values, lowered by every
// candidate start c (each value a, a - W when a > W, a + 1, and 1) whose window end
// c + W - 1 is at most L, where a start scores (sum of the values below c + W) minus
// (sum of the values below c).
inline std::int64_t min_window_by_candidates(const instance& in)
{
    const std::set<std::int64_t> d = distinct(in);
    auto below = [&](std::int64_t x) {
        std::int64_t s = 0;
        for (std::int64_t v : d) {
            if (v < x) {
                s += v;
            }
        }
        return s;
    };
    std::vector<std::int64_t> starts = {1};
    for (std::int64_t a : d) {
        starts.push_back(a);
        starts.push_back(a + 1);
        if (a > in.W) {
            starts.push_back(a - in.W);
        }
    }
    std::int64_t best = below(INT64_MAX);
    for (std::int64_t c : starts) {
        if (c + in.W - 1 <= in.L) {
            best = std::min(best, below(c + in.W) - below(c));
        }
    }
    return best;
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
