// Min-subsets' validator: which texts are instances of min-subsets, read with the suite's
// strict scanner (toolkit/strict_scan.hpp) from the input format alone, never with the
// program's own reading code, so that the judge sees a fault in it.
//
// The format: one signed 32-bit n. Refused: a read that fails (input that ends early, a
// token that is not a number, a number beyond 32 bits) or n outside 0 .. 26. Bytes after
// n are not read.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/strict_scan.hpp"

namespace min_subsets_validator {

inline constexpr std::int32_t max_n = 26;

struct instance {
    std::int32_t n = 0;
};

inline instance_kit::parsed<instance> validate(std::string_view text)
{
    return strict_scan::validate<instance>(text, [](strict_scan::scanner& in) {
        const auto n = in.integer<std::int32_t>("n");
        if (n < 0 || n > max_n) {
            strict_scan::refuse("n must be between 0 and 26");
        }
        return instance{n};
    });
}

}  // namespace min_subsets_validator
