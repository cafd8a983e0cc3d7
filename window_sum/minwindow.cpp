// minwindow: the smallest sum of the distinct input values that one window of W
// consecutive integers [c, c + W - 1] inside [1, L] covers; the sum of all distinct
// values when no window fits (W > L). Repeated values count once.
//
// Input: n L W (signed 32-bit, n >= 0), then n values (signed 64-bit).
// Output: one line, the smallest sum found, as a signed 64-bit decimal.
// Method: the values sorted with repeats removed; the candidate window starts (every
// value a, a - W when a > W, a + 1, and 1) in ascending order; one two-pointer sweep
// that keeps the sums of the values below the window start and below the window end.
// Values <= 0 and W <= 0 take part in the same arithmetic: every candidate start whose
// window ends at or below L is evaluated, whether or not it is >= 1.
// Limits: every value the computation forms is exact in signed 64 bits, or the instance
// is refused with "minwindow: <what overflows>" and status 1. The values formed are:
// the running sum of the distinct values, added from the smallest up (its extremes are
// the sum of the negative values and the total; every sum below a window bound is one
// of its steps); a + 1 for every value; a - W for every value a > W; and, for each start
// c the sweep reaches (up to and including the first whose window ends beyond L, which
// stops it), c + W and the window sum, (sum of the values below c + W) - (sum of the
// values below c). The stop test compares c + W with L + 1, which is always exact.
// So, for example, a value of 2^63 - 1 is refused (a + 1), and with W < 0 a value
// below -2^63 - W is refused (c + W); a window sum leaves 64 bits only for W < 0, and
// only by a window of negative values summing to exactly -2^63.
// Cost: O(n log n) for the sort, linear after it; memory 8 to 16 bytes per value
// read (the array grows by doubling) and 24 per distinct value.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "suite/input.hpp"

namespace {

// One instance per run: no count of test cases is read.
constexpr bool multitest = false;

// Storage for at most this many values is reserved up front; beyond it, storage grows
// with the values actually read, so a huge n on a short input fails at the end of the
// input, not in the allocator.
constexpr std::int32_t reserve_cap = 1 << 16;

void solve()
{
    std::istream& in = std::cin;
    const auto n = suite::read_int<std::int32_t>(in, "n");
    suite::require(n >= 0, "n is negative");
    const std::int64_t L = suite::read_int<std::int32_t>(in, "L");
    const std::int64_t W = suite::read_int<std::int32_t>(in, "W");

    // The distinct values, ascending: a sorted array with the repeats removed.
    std::vector<std::int64_t> sorted_values;
    sorted_values.reserve(static_cast<std::size_t>(std::min(n, reserve_cap)));
    for (std::int32_t i = 0; i < n; ++i) {
        sorted_values.push_back(suite::read_int<std::int64_t>(in, "a value"));
    }
    std::sort(sorted_values.begin(), sorted_values.end());
    sorted_values.erase(std::unique(sorted_values.begin(), sorted_values.end()), sorted_values.end());
    const std::size_t m = sorted_values.size();

    // Added from the smallest up, the running sum falls to the sum of the negative values
    // and then rises to the total; every sum below a window bound is one of its steps, so
    // once it has fitted, the sweep's running sums fit too.
    std::int64_t total = 0;
    for (const std::int64_t a : sorted_values) {
        if (__builtin_add_overflow(total, a, &total)) {
            suite::fail("the sum of the distinct values, added from the smallest up, leaves signed 64 bits");
        }
    }
    // a + 1 and a - W grow with a: when they fit for the largest value, they fit for all.
    if (m > 0) {
        const std::int64_t top = sorted_values.back();
        std::int64_t start = 0;
        if (__builtin_add_overflow(top, 1, &start)) {
            suite::fail("the start a + 1 for the value " + std::to_string(top) + " leaves signed 64 bits");
        }
        if (top > W && __builtin_sub_overflow(top, W, &start)) {
            suite::fail("the start a - W for the value " + std::to_string(top) + " and W = " +
                        std::to_string(W) + " leaves signed 64 bits");
        }
    }

    // The candidate starts, ascending. The values and the values plus one interleave
    // in order (v0, v0 + 1, v1, v1 + 1, ...: the values are distinct); the values above
    // W shifted down by W form a second ascending run; one merge of the two, then the
    // start 1 at its place. Equal starts from different runs are all kept.
    std::vector<std::int64_t> starts;
    {
        const auto above_w = static_cast<std::size_t>(
            std::upper_bound(sorted_values.begin(), sorted_values.end(), W) - sorted_values.begin());
        const std::size_t paired_count = 2 * m;
        auto paired = [&](std::size_t i) {
            return sorted_values[i >> 1] + static_cast<std::int64_t>(i & 1);
        };
        starts.reserve(paired_count + (m - above_w) + 1);
        starts.resize(paired_count + (m - above_w));
        std::size_t i = 0, j = above_w, out = 0;
        while (i < paired_count && j < m) {   // branch-free step: the runs interleave at random
            const std::int64_t x = paired(i);
            const std::int64_t y = sorted_values[j] - W;
            const bool shifted_first = y < x;
            starts[out++] = shifted_first ? y : x;
            j += shifted_first;
            i += !shifted_first;
        }
        for (; i < paired_count; ++i) {
            starts[out++] = paired(i);
        }
        for (; j < m; ++j) {
            starts[out++] = sorted_values[j] - W;
        }
        starts.insert(std::upper_bound(starts.begin(), starts.end(), std::int64_t{1}), std::int64_t{1});
    }

    // The window sum is (sum of the values below the window end) - (sum of the values
    // below its start); p and q count those values and only move forward. Both running
    // sums are steps of the total's, which fitted; their difference is checked.
    std::int64_t best = total;
    std::int64_t below_start = 0, below_end = 0;
    std::size_t p = 0, q = 0;
    for (const std::int64_t c : starts) {
        std::int64_t e = 0;
        if (__builtin_add_overflow(c, W, &e)) {
            suite::fail("the window end c + W for the start c = " + std::to_string(c) + " and W = " +
                        std::to_string(W) + " leaves signed 64 bits");
        }
        if (e > L + 1) {
            break;   // the window [c, e - 1] and every later one end beyond L
        }
        while (p < m && sorted_values[p] < c) {
            below_start += sorted_values[p++];
        }
        while (q < m && sorted_values[q] < e) {
            below_end += sorted_values[q++];
        }
        std::int64_t inside = 0;
        if (__builtin_sub_overflow(below_end, below_start, &inside)) {
            suite::fail("the window sum for the start c = " + std::to_string(c) + " and W = " +
                        std::to_string(W) + " leaves signed 64 bits");
        }
        if (inside < best) {
            best = inside;
        }
    }
    std::cout << best << "\n";
}

}  // namespace

int main()
{
    return suite::run_guarded("minwindow", [] {
        std::int32_t cases = 1;
        if constexpr (multitest) {
            cases = suite::read_int<std::int32_t>(std::cin, "the number of instances");
        }
        while (cases-- > 0) {
            solve();
        }
    });
}
