// Stamp-cover's validator: which texts are instances of stamp-cover, read with the suite's
// strict scanner (toolkit/strict_scan.hpp) from the input format alone, never with the
// program's own reading code, so that the judge sees a fault in it.
//
// The format: n, then (when n > 0) m, then (when m > 0 too) n x m cells, each the next
// non-blank byte (any byte: '.' is free, every other one marked); n and m signed 32-bit.
// n <= 0 is an instance that ends after n, m <= 0 one that ends after m, whatever their
// sizes otherwise. Refused: a read that fails (input that ends early, a token that is not
// a number, a number beyond 32 bits) or, with both positive, more than 1008 rows or
// columns. Bytes after the last cell are not read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/strict_scan.hpp"

namespace stamp_validator {

inline constexpr std::int32_t max_side = 1008;

struct instance {
    std::int32_t n = 0, m = 0;       // as written; n <= 0 or m <= 0 means no cells
    std::vector<std::string> grid;   // n rows of m cells when both are positive
};

inline instance_kit::parsed<instance> validate(std::string_view text)
{
    return strict_scan::validate<instance>(text, [](strict_scan::scanner& in) {
        instance out;
        out.n = in.integer<std::int32_t>("n");
        if (out.n <= 0) {
            return out;
        }
        out.m = in.integer<std::int32_t>("m");
        if (out.m <= 0) {
            return out;
        }
        if (out.n > max_side || out.m > max_side) {
            strict_scan::refuse(out.n > max_side ? "more than 1008 rows" : "more than 1008 columns");
        }
        out.grid.assign(static_cast<std::size_t>(out.n), std::string(static_cast<std::size_t>(out.m), ' '));
        for (std::string& row : out.grid) {
            for (char& cell : row) {
                cell = in.character("a grid cell");
            }
        }
        return out;
    });
}

}  // namespace stamp_validator
