// The range-XOR problem by its definition, on a plain array: the reference the
// programs are compared with.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "range_xor/problem/instances.hpp"

namespace rangexor_oracle {

using rangexor_instances::instance;
using rangexor_instances::query;

// What a program with `bits` planes prints. Cells 0 .. u-1 (u the smallest power of two
// above n + 1), element i at cell i, the others 0; ranges are cut to the cells, an
// empty range sums to 0 and changes nothing.
inline std::string answers(const instance& in, int bits)
{
    const auto n = static_cast<std::int64_t>(in.values.size());
    std::int64_t u = 2;
    while (u <= n + 1) {
        u *= 2;
    }
    std::vector<std::int32_t> cell(static_cast<std::size_t>(u), 0);
    std::copy(in.values.begin(), in.values.end(), cell.begin() + 1);
    const std::uint32_t mask = (1u << bits) - 1;

    std::string out;
    for (const query& q : in.queries) {
        const std::int64_t lo = std::max<std::int64_t>(q.l, 0);
        const std::int64_t hi = std::min<std::int64_t>(q.r, u - 1);
        if (q.t == 1) {
            std::int64_t sum = 0;
            for (std::int64_t p = lo; p <= hi; ++p) {
                sum += (static_cast<std::uint32_t>(cell[p]) ^ static_cast<std::uint32_t>(p)) & mask;
            }
            out += std::to_string(sum) + "\n";
            continue;
        }
        const char op = q.t == 3 ? q.op : '=';
        for (std::int64_t p = lo; p <= hi; ++p) {
            std::int32_t& a = cell[p];
            switch (op) {
            case '=': a = q.x; break;
            case '^': a ^= q.x; break;
            case '|': a |= q.x; break;
            case '&': a &= q.x; break;
            default: break;
            }
        }
    }
    return out;
}

}  // namespace rangexor_oracle
