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
// (both signed): a least-significant-digit radix sort, one byte per pass, of the points
// packed into unsigned 64-bit words whose order is theirs (each half with its sign bit
// flipped). A pass whose byte is the same in every word moves nothing and is skipped,
// so small coordinates cost few passes. O(n) time; two words per point besides.
inline void sort_points(point_list& points)
{
    constexpr std::uint32_t sign = 0x80000000u;
    constexpr int passes = 8;
    const std::size_t n = points.size();
    std::vector<std::uint64_t, big_page_allocator<std::uint64_t>> words(n);
    std::array<std::array<std::size_t, 256>, passes> counts{};
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t w = (std::uint64_t{static_cast<std::uint32_t>(points[i].first) ^ sign} << 32) |
                                (static_cast<std::uint32_t>(points[i].second) ^ sign);
        words[i] = w;
        for (int d = 0; d < passes; ++d) {
            ++counts[d][(w >> (8 * d)) & 0xff];
        }
    }
    std::vector<std::uint64_t, big_page_allocator<std::uint64_t>> other(n);
    for (int d = 0; d < passes; ++d) {
        std::array<std::size_t, 256>& count = counts[d];
        if (n == 0 || count[(words[0] >> (8 * d)) & 0xff] == n) {
            continue;
        }
        std::size_t start = 0;
        for (std::size_t& c : count) {
            start += std::exchange(c, start);
        }
        for (const std::uint64_t w : words) {
            other[count[(w >> (8 * d)) & 0xff]++] = w;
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
