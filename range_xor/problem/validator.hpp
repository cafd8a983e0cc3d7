// Range-XOR's validator: which texts are instances of the five revisions, read with the
// suite's strict scanner (toolkit/strict_scan.hpp) from the input format alone, never with
// the programs' own reading code, so that the judge sees a fault in that code.
//
// The format: n q, then a_1 .. a_n, then q queries "t l r", with an operand x when t != 1
// and then an operator character when t = 3; every number signed 32-bit, the operator the
// next non-blank byte (any byte). Refused: a read that fails (input that ends early, a
// token that is not a number, a number beyond 32 bits), n < 0, q < 0, n above 1073741822
// (the padded size 2^30 is the last one that signed 32-bit positions hold), or an n whose
// trees need more memory than the machine has (by the programs' own estimate of what a
// run with 15 or 17 planes keeps, range_xor/storage_estimate.hpp). Bytes after the last
// query are not read.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "range_xor/storage_estimate.hpp"
#include "toolkit/strict_scan.hpp"

namespace rangexor_validator {

struct query {
    std::int32_t t = 1, l = 1, r = 1, x = 0;
    char op = '=';   // read only when t = 3
};

struct instance {
    std::vector<std::int32_t> values;   // a_1 .. a_n
    std::vector<query> queries;
};

inline constexpr std::int32_t max_n = (1 << 30) - 2;

// The padded size: the smallest power of two strictly above n + 1 (n >= 0).
inline std::int64_t padded(std::int64_t n)
{
    return static_cast<std::int64_t>(std::bit_ceil(static_cast<std::uint64_t>(n) + 2));
}

// The bytes a run with `planes` planes keeps for n values.
inline std::uint64_t storage_bound(std::int64_t n, int planes)
{
    return rangexor_storage::estimate(static_cast<std::uint64_t>(padded(n)), planes);
}

inline std::uint64_t machine_memory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page = sysconf(_SC_PAGESIZE);
    return pages > 0 && page > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page) : UINT64_MAX;
}

// The text as a revision with `planes` planes must read it.
inline instance_kit::parsed<instance> validate(std::string_view text, int planes)
{
    return strict_scan::validate<instance>(text, [planes](strict_scan::scanner& in) {
        const auto n = in.integer<std::int32_t>("n");
        const auto q = in.integer<std::int32_t>("q");
        if (n < 0 || q < 0) {
            strict_scan::refuse(n < 0 ? "n is negative" : "q is negative");
        }
        if (n > max_n) {
            strict_scan::refuse("n is above " + std::to_string(max_n));
        }
        if (storage_bound(n, planes) > machine_memory()) {
            strict_scan::refuse("n needs more memory than this machine has");
        }
        instance out;
        for (std::int32_t i = 0; i < n; ++i) {
            out.values.push_back(in.integer<std::int32_t>("a value"));
        }
        for (std::int32_t k = 0; k < q; ++k) {
            query e;
            e.t = in.integer<std::int32_t>("a query kind");
            e.l = in.integer<std::int32_t>("a query bound");
            e.r = in.integer<std::int32_t>("a query bound");
            if (e.t != 1) {
                e.x = in.integer<std::int32_t>("an operand");
            }
            if (e.t == 3) {
                e.op = in.character("an operator");
            }
            out.queries.push_back(e);
        }
        return out;
    });
}

}  // namespace rangexor_validator
