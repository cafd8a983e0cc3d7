// Window-sum's validator: which texts are instances of minwindow and of window-sum, read
// with the suite's strict scanner (toolkit/strict_scan.hpp) from the input format alone,
// never with the programs' own reading code, so that the judge sees a fault in it.
//
// The format: n L W (signed 32-bit), then n values: signed 64-bit for minwindow, signed
// 32-bit for window-sum. Refused: a read that fails (input that ends early, a token that
// is not a number, a number beyond its width) or n < 0; for minwindow also an instance
// on which its 64-bit arithmetic is not exact (minwindow_exact below, the rule its README
// states). Bytes after the last value are not read.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "toolkit/strict_scan.hpp"

namespace window_validator {

struct instance {
    std::int64_t L = 0, W = 0;          // read as signed 32-bit by both programs
    std::vector<std::int64_t> values;   // minwindow reads 64-bit values, window-sum 32-bit
};

// Whether minwindow's own 64-bit arithmetic computes the instance exactly: the running
// sum of the distinct values (added in ascending order, every step), every candidate
// start a + 1 and a - W (a > W), and for every start the sweep visits (ascending, up to
// and including the first whose window ends beyond L) the window end c + W and, for the
// starts it evaluates, the window sum: (sum of the values below c + W) - (sum of the
// values below c). Both sums are steps of the running sum, so only their difference can
// leave 64 bits. minwindow refuses exactly the instances where one of these would leave
// signed 64 bits, and answers all others.
inline bool minwindow_exact(const instance& in)
{
    const std::set<std::int64_t> distinct(in.values.begin(), in.values.end());
    const std::vector<std::int64_t> sorted(distinct.begin(), distinct.end());
    std::int64_t acc = 0;
    for (std::int64_t v : sorted) {
        if (__builtin_add_overflow(acc, v, &acc)) {
            return false;
        }
    }
    std::vector<std::int64_t> starts(sorted.begin(), sorted.end());
    for (std::int64_t a : sorted) {
        std::int64_t s = 0;
        if (a > in.W) {
            if (__builtin_sub_overflow(a, in.W, &s)) {
                return false;
            }
            starts.push_back(s);
        }
        if (__builtin_add_overflow(a, std::int64_t{1}, &s)) {
            return false;
        }
        starts.push_back(s);
    }
    starts.push_back(1);
    std::sort(starts.begin(), starts.end());
    std::int64_t below_start = 0, below_end = 0;
    std::size_t p = 0, q = 0;
    for (std::int64_t c : starts) {
        std::int64_t e = 0;
        if (__builtin_add_overflow(c, in.W, &e)) {
            return false;
        }
        if (e > in.L + 1) {   // e - 1 > L, without forming e - 1
            break;
        }
        for (; p < sorted.size() && sorted[p] < c; ++p) {
            below_start += sorted[p];
        }
        for (; q < sorted.size() && sorted[q] < e; ++q) {
            below_end += sorted[q];
        }
        std::int64_t inside = 0;
        if (__builtin_sub_overflow(below_end, below_start, &inside)) {
            return false;
        }
    }
    return true;
}

enum class reader { minwindow, window_sum };

// The instance as the program reading `how` must take it.
inline instance_kit::parsed<instance> validate(std::string_view text, reader how)
{
    return strict_scan::validate<instance>(text, [how](strict_scan::scanner& in) {
        instance out;
        const auto n = in.integer<std::int32_t>("n");
        if (n < 0) {
            strict_scan::refuse("n is negative");
        }
        out.L = in.integer<std::int32_t>("L");
        out.W = in.integer<std::int32_t>("W");
        for (std::int32_t i = 0; i < n; ++i) {
            out.values.push_back(how == reader::minwindow ? in.integer<std::int64_t>("a value")
                                                          : in.integer<std::int32_t>("a value"));
        }
        if (how == reader::minwindow && !minwindow_exact(out)) {
            strict_scan::refuse("a sum or a window bound leaves signed 64 bits");
        }
        return out;
    });
}

}  // namespace window_validator
