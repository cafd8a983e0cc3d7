// Tube-sort's validator: which texts are puzzles for tube-sort (and for tube-check's
// puzzle file), read with the suite's strict scanner (toolkit/strict_scan.hpp) from the
// input format alone, never with the programs' own reading code, so that the judge sees
// a fault in it.
//
// The format: n, then n tubes "bottom top"; every number signed 32-bit. Refused: a read
// that fails (input that ends early, a token that is not a number, a number beyond 32
// bits), n < 0, n = 2147483647 (tube n + 1 must be a 32-bit number), a colour outside
// 1 .. n, or a colour on more than two balls (so each is on exactly two). Bytes after the
// last tube are not read.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/strict_scan.hpp"

namespace tube_validator {

using tube = std::pair<int, int>;   // (bottom colour, top colour), colours 1-based
using instance = std::vector<tube>;

inline instance_kit::parsed<instance> validate(std::string_view text)
{
    return strict_scan::validate<instance>(text, [](strict_scan::scanner& in) {
        const auto n = in.integer<std::int32_t>("n");
        if (n < 0) {
            strict_scan::refuse("n is negative");
        }
        if (n == std::numeric_limits<std::int32_t>::max()) {
            strict_scan::refuse("n is above 2147483646: tube n + 1 would not be a 32-bit number");
        }
        auto colour = [&](const char* what) {
            const auto c = in.integer<std::int32_t>(what);
            if (c < 1 || c > n) {
                strict_scan::refuse("colour " + std::to_string(c) + " is outside 1 .. " + std::to_string(n));
            }
            return c;
        };
        instance tubes;
        for (std::int32_t i = 0; i < n; ++i) {
            const int bottom = colour("a bottom colour");
            const int top = colour("a top colour");
            tubes.emplace_back(bottom, top);
        }
        std::vector<std::uint8_t> balls(static_cast<std::size_t>(n) + 1, 0);
        for (const auto& [bottom, top] : tubes) {
            for (const int c : {bottom, top}) {
                if (++balls[static_cast<std::size_t>(c)] > 2) {
                    strict_scan::refuse("colour " + std::to_string(c) + " occurs more than twice");
                }
            }
        }
        return tubes;
    });
}

}  // namespace tube_validator
