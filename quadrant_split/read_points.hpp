// Reading the point list shared by the three quadrant programs.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <utility>
#include <vector>

#include "big_pages.hpp"
#include "suite/input.hpp"

namespace quadsplit {

using point = std::pair<std::int32_t, std::int32_t>;   // (first, second)
using point_list = std::vector<point, big_page_allocator<point>>;

// Reads n >= 0 points, each its first then its second value, in input order. Storage
// grows with what has actually been read, so a huge n over a short input fails on the
// missing numbers instead of taking memory first.
inline point_list read_points(std::istream& in, std::int32_t n)
{
    constexpr std::int32_t reserve_cap = 1 << 16;
    point_list points;
    points.reserve(static_cast<std::size_t>(std::min(n, reserve_cap)));
    for (std::int32_t i = 0; i < n; ++i) {
        const auto first = suite::read_int<std::int32_t>(in, "the first value of a point");
        const auto second = suite::read_int<std::int32_t>(in, "the second value of a point");
        points.emplace_back(first, second);
    }
    return points;
}

// Sorts points ascending, by first value and among equal first values by second value
// (both signed): a least-significant-digit radix sort of the points packed into
// unsigned 64-bit words whose order is theirs (each half with its sign bit flipped).
// Its digits are 11 bits wide and cover only the bits that differ between points: a
// digit starts at the lowest such bit not yet covered, so bits that every point shares
// cost no pass (coordinates in [0, 10^9] take 6 passes, small ones fewer). O(n) time;
// two words per point besides.
inline void sort_points(point_list& points)
{
    constexpr std::uint32_t sign = 0x80000000u;
    constexpr int digit_bits = 11;
    constexpr std::size_t buckets = std::size_t{1} << digit_bits;
    constexpr int most_digits = (64 + digit_bits - 1) / digit_bits;
    const std::size_t n = points.size();
    if (n < 2) {
        return;
    }
    std::vector<std::uint64_t, big_page_allocator<std::uint64_t>> words(n);
    std::uint64_t differing = 0;   // the bits in which some word differs from the first
    for (std::size_t i = 0; i < n; ++i) {
        words[i] = (std::uint64_t{static_cast<std::uint32_t>(points[i].first) ^ sign} << 32) |
                   (static_cast<std::uint32_t>(points[i].second) ^ sign);
        differing |= words[i] ^ words[0];
    }
    std::array<int, most_digits> shift{};
    int digits = 0;
    for (int at = 0; at < 64 && (differing >> at) != 0; at += digit_bits) {
        at += __builtin_ctzll(differing >> at);
        shift[digits++] = at;
    }
    // All digits' counts in one pass, then one stable pass per digit.
    std::vector<std::uint32_t> counts(static_cast<std::size_t>(digits) * buckets);
    for (const std::uint64_t w : words) {
        for (int d = 0; d < digits; ++d) {
            ++counts[d * buckets + ((w >> shift[d]) & (buckets - 1))];
        }
    }
    std::vector<std::uint64_t, big_page_allocator<std::uint64_t>> other(n);
    for (int d = 0; d < digits; ++d) {
        std::uint32_t* const count = &counts[d * buckets];
        std::uint32_t start = 0;
        for (std::size_t b = 0; b < buckets; ++b) {
            start += std::exchange(count[b], start);
        }
        for (const std::uint64_t w : words) {
            other[count[(w >> shift[d]) & (buckets - 1)]++] = w;
        }
        words.swap(other);
    }
    for (std::size_t i = 0; i < n; ++i) {
        points[i] = {static_cast<std::int32_t>(static_cast<std::uint32_t>(words[i] >> 32) ^ sign),
                     static_cast<std::int32_t>(static_cast<std::uint32_t>(words[i]) ^ sign)};
    }
}

// Reads the point count and refuses a negative one.
inline std::int32_t read_count(std::istream& in)
{
    const auto n = suite::read_int<std::int32_t>(in, "n");
    suite::require(n >= 0, "n is negative");
    return n;
}

}  // namespace quadsplit
