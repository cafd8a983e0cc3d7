// minwindow: the smallest sum of the distinct input values that one window of W
// consecutive integers [c, c + W - 1] inside [1, L] covers; the sum of all distinct
// values when no window fits (W > L). Repeated values count once.
//
// Input: n L W (signed 32-bit, n >= 0), then n values (signed 64-bit, each within
// [-2^32, 2^32], so that every sum and every window bound below stays inside 64 bits).
// Output: one line, the smallest sum found, as a signed 64-bit decimal.
// Method: the values sorted with repeats removed; the candidate window starts (every
// value a, a - W when a > W, a + 1, and 1) in ascending order; one two-pointer sweep
// that keeps the sum inside the current window. Values <= 0 and W <= 0 take part in
// the same arithmetic: every candidate start whose window ends at or below L is
// evaluated, whether or not it is >= 1.
// Cost: O(n log n) for the sort, linear after it; memory 8 to 16 bytes per value
// read (the array grows by doubling) and 24 per distinct value.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <numeric>
#include <string>
#include <vector>

#include "suite/input.hpp"

namespace {

// One instance per run: no count of test cases is read.
constexpr bool multitest = false;

// Largest magnitude of a value. With at most 2^31 - 1 values of magnitude at most 2^32,
// every sum of values stays below 2^63, and a + 1, a - W and c + W stay far inside
// 64 bits for any 32-bit W.
constexpr std::int64_t value_limit = std::int64_t{1} << 32;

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
        const auto a = suite::read_int<std::int64_t>(in, "a value");
        if (a < -value_limit || a > value_limit) {
            suite::fail("a value is outside [-" + std::to_string(value_limit) + ", " +
                        std::to_string(value_limit) + "]: " + std::to_string(a));
        }
        sorted_values.push_back(a);
    }
    std::sort(sorted_values.begin(), sorted_values.end());
    sorted_values.erase(std::unique(sorted_values.begin(), sorted_values.end()), sorted_values.end());
    const std::size_t m = sorted_values.size();
    const std::int64_t total = std::accumulate(sorted_values.begin(), sorted_values.end(), std::int64_t{0});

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

    // inside = (sum of the values below the window end) - (sum of the values below its
    // start); p and q count those values and only move forward.
    std::int64_t best = total;
    std::int64_t inside = 0;
    std::size_t p = 0, q = 0;
    for (const std::int64_t c : starts) {
        const std::int64_t e = c + W;
        if (e - 1 > L) {
            break;   // this window and every later one end beyond L
        }
        while (p < m && sorted_values[p] < c) {
            inside -= sorted_values[p++];
        }
        while (q < m && sorted_values[q] < e) {
            inside += sorted_values[q++];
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
