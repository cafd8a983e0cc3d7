// Reading the point list shared by the three quadrant programs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <istream>
#include <utility>
#include <vector>

#include "suite/input.hpp"

namespace quadsplit {

using point = std::pair<std::int32_t, std::int32_t>;   // (first, second)

// Reads n >= 0 points, each its first then its second value, in input order. Storage
// grows with what has actually been read, so a huge n over a short input fails on the
// missing numbers instead of taking memory first.
inline std::vector<point> read_points(std::istream& in, std::int32_t n)
{
    constexpr std::int32_t reserve_cap = 1 << 16;
    std::vector<point> points;
    points.reserve(static_cast<std::size_t>(std::min(n, reserve_cap)));
    for (std::int32_t i = 0; i < n; ++i) {
        const auto first = suite::read_int<std::int32_t>(in, "the first value of a point");
        const auto second = suite::read_int<std::int32_t>(in, "the second value of a point");
        points.emplace_back(first, second);
    }
    return points;
}

// Reads the point count and refuses a negative one.
inline std::int32_t read_count(std::istream& in)
{
    const auto n = suite::read_int<std::int32_t>(in, "n");
    suite::require(n >= 0, "n is negative");
    return n;
}

}  // namespace quadsplit
