// The smallest accepted subsets of the positions 1 .. n (n <= 26).
//
// A subset is a mask, bit j standing for position j + 1. The test walks the positions in
// increasing order with a running value x from 0: a chosen position j makes it x - 1, an
// unchosen one 2 * (x + j - 1); the subset is accepted when x ends at 0.
//
// Shifting the value by twice the position makes the step independent of j: with
// y = x + 2j before position j, a chosen position makes y + 1 and an unchosen one 2y
// (2 * (x + j - 1) + 2(j + 1) = 2(x + 2j)). y starts at 0 and ends at x + 2n, so a mask is
// accepted exactly when its walk of "+1 or double" from 0 ends at 2n.
//
// That walk is split between the low h = n / 2 positions and the high n - h: the low bits
// take y from 0 to some y_low; the high bits then act on it as y -> A * y_low + B, with
// A = 2^(unchosen high positions) and B the walk of the high bits from 0. For a fixed high
// half the accepted masks are the low halves with y_low = (2n - B) / A (when that is a whole
// number), so bucketing the low halves by y_low (only 0 .. 2n matter) gives every accepted
// mask in increasing order at the cost of O(2^(n/2) * n) in all, against 2^n * n for
// walking every mask.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "suite/bits.hpp"
#include "suite/input.hpp"

namespace min_subsets {

// Masks are signed 32-bit and the walk of the plain test must stay within 32 bits.
constexpr std::int32_t max_n = 26;

// The binary digits of a, least significant first (none for a <= 0), padded with '0'
// to at least b digits.
inline std::string to_bin(std::int32_t a, std::int32_t b)
{
    std::string digits;
    while (a > 0) {
        digits += static_cast<char>('0' + (a & 1));
        a >>= 1;
    }
    while (digits.size() < static_cast<std::uint32_t>(b)) {
        digits += '0';
    }
    return digits;
}

// One entry of the best list: how many positions the mask chooses, and the mask.
using entry = std::pair<std::int32_t, std::int32_t>;

// Keeps `best` the accepted masks of the smallest count seen so far, in the order they
// came; its first entry is the placeholder (-1, -1) until a mask is accepted.
inline void keep_best(std::vector<entry>& best, std::int32_t count, std::int32_t mask)
{
    const std::int32_t b = best.back().first;
    if (b > count || b == -1) {
        best.assign(1, entry{count, mask});
    } else if (b == count) {
        best.emplace_back(count, mask);
    }
}

// The "+1 if chosen, else double" walk from 0 over the `width` low bits of `bits`.
// At most 2^(width - 1) (13 bits here: 4096), so 64 bits are ample.
inline std::int64_t walk(std::uint32_t bits, std::int32_t width)
{
    std::int64_t y = 0;
    for (std::int32_t j = 0; j < width; ++j) {
        y = (bits >> j & 1U) != 0 ? y + 1 : 2 * y;
    }
    return y;
}

// Calls visit(mask) for every accepted mask of n positions (0 <= n <= max_n), in
// increasing mask order.
template <class Visit>
void for_each_accepted(std::int32_t n, Visit&& visit)
{
    const std::int32_t low_width = n / 2;
    const std::int32_t high_width = n - low_width;
    const std::int64_t target = 2 * static_cast<std::int64_t>(n);
    const std::uint32_t low_count = 1U << low_width;
    const std::uint32_t high_count = 1U << high_width;

    // The low halves whose walk ends at or below the target, grouped by where it ends:
    // bucket v is lows[start[v] .. start[v + 1]), in increasing order (a counting sort).
    // A walk never goes down, so the larger ends can never reach the target.
    std::vector<std::int64_t> end(low_count);
    std::vector<std::uint32_t> start(static_cast<std::size_t>(target) + 2, 0);
    for (std::uint32_t low = 0; low < low_count; ++low) {
        end[low] = walk(low, low_width);
        if (end[low] <= target) {
            ++start[static_cast<std::size_t>(end[low]) + 1];
        }
    }
    for (std::size_t v = 1; v < start.size(); ++v) {
        start[v] += start[v - 1];
    }
    std::vector<std::uint32_t> lows(start.back());
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    for (std::uint32_t low = 0; low < low_count; ++low) {
        if (end[low] <= target) {
            lows[fill[static_cast<std::size_t>(end[low])]++] = low;
        }
    }

    for (std::uint32_t high = 0; high < high_count; ++high) {
        // The high bits as an affine map y -> a * y + b (a <= 2^13, b <= 2^12).
        std::int64_t a = 1;
        std::int64_t b = 0;
        for (std::int32_t i = 0; i < high_width; ++i) {
            if ((high >> i & 1U) != 0) {
                b += 1;
            } else {
                a *= 2;
                b *= 2;
            }
        }
        const std::int64_t rest = target - b;
        if (rest < 0 || rest % a != 0) {
            continue;
        }
        const auto v = static_cast<std::size_t>(rest / a);   // <= target: a bucket
        for (std::uint32_t k = start[v]; k < start[v + 1]; ++k) {
            visit(static_cast<std::int32_t>(high << low_width | lows[k]));
        }
    }
}

// Reads n and prints every accepted mask of the smallest count: its count on one line,
// then its positions, each followed by one space, on the next.
inline void solver()
{
    const auto n = suite::read_int<std::int32_t>(std::cin, "n");
    suite::require(0 <= n && n <= max_n,
                   "n must be between 0 and " + std::to_string(max_n) + ", got " + std::to_string(n));

    std::vector<entry> best{{-1, -1}};
    for_each_accepted(n, [&](std::int32_t mask) {
        keep_best(best, suite::popcount(static_cast<std::uint32_t>(mask)), mask);
    });

    for (const auto& [count, mask] : best) {
        const std::string digits = to_bin(mask, n);
        std::cout << std::count(digits.begin(), digits.end(), '1') << "\n";
        for (std::size_t j = 0; j < digits.size(); ++j) {
            if (digits[j] == '1') {
                std::cout << j + 1 << " ";
            }
        }
        std::cout << "\n";
    }
}

}  // namespace min_subsets
