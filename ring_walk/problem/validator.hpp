// Ring-walk's validator: which texts are instances of ring-walk, read with the suite's
// strict scanner (toolkit/strict_scan.hpp) from the input format alone, never with the
// program's own reading code, so that the judge sees a fault in it.
//
// The format: n (signed 64-bit), the ring word, the query word; a word is a run of bytes
// other than the six blanks (NUL and bytes above 127 are characters). Refused: a read
// that fails (input that ends early, an n that is not a number or beyond 64 bits) or an
// n above the ring word's length (n <= 0 is fine). Bytes after the query word are not
// read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/strict_scan.hpp"

namespace ring_validator {

struct instance {
    std::int64_t n = 0;
    std::string ring;
    std::string query;
};

inline instance_kit::parsed<instance> validate(std::string_view text)
{
    return strict_scan::validate<instance>(text, [](strict_scan::scanner& in) {
        instance out;
        out.n = in.integer<std::int64_t>("n");
        out.ring = in.word("the ring word");
        if (out.n > static_cast<std::int64_t>(out.ring.size())) {
            strict_scan::refuse("n is larger than the ring word's length");
        }
        out.query = in.word("the query word");
        return out;
    });
}

}  // namespace ring_validator
