// Quadrant-split's validator: which texts are instances of each of the three programs,
// read with the suite's strict scanner (toolkit/strict_scan.hpp) from the input format
// alone, never with the programs' own reading code, so that the judge sees a fault in it.
//
// The format: n, then n points "first second"; every number signed 32-bit. Refused: a
// read that fails (input that ends early, a token that is not a number, a number beyond
// 32 bits) or n < 0. quadsplit-a answers an odd n with 0 and reads nothing after it;
// quadsplit-b and quadsplit-c read every point. Bytes after the last point are not read.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/strict_scan.hpp"

namespace quadsplit_validator {

using point = std::pair<std::int32_t, std::int32_t>;   // (first, second)
using instance = std::vector<point>;

// How the programs read: quadsplit-a stops after an odd n; quadsplit-b and -c read all.
enum class reader { stops_at_odd_n, reads_all };

// The points as the program reading `how` must take them (none after an odd n for
// quadsplit-a).
inline instance_kit::parsed<instance> validate(std::string_view text, reader how)
{
    return strict_scan::validate<instance>(text, [how](strict_scan::scanner& in) {
        const auto n = in.integer<std::int32_t>("n");
        if (n < 0) {
            strict_scan::refuse("n is negative");
        }
        instance points;
        if (how == reader::stops_at_odd_n && n % 2 == 1) {
            return points;
        }
        for (std::int32_t i = 0; i < n; ++i) {
            const auto first = in.integer<std::int32_t>("the first value of a point");
            const auto second = in.integer<std::int32_t>("the second value of a point");
            points.emplace_back(first, second);
        }
        return points;
    });
}

}  // namespace quadsplit_validator
