// Window-sum instances: n, L, W and the values, their text, the shapes the tests, the
// benchmarks and the tools generate, reading a text back as each program must (the
// validator, which also holds the one test of which instances minwindow's 64-bit
// arithmetic computes exactly), and the smaller instances a shrinker tries. One
// generator for the whole tree; GTest-free.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/instance_kit.hpp"
#include "window_sum/problem/validator.hpp"

namespace window_instances {

using window_validator::instance;   // L, W and the values

inline std::string render(const instance& in)
{
    std::string s = std::to_string(in.values.size()) + " " + std::to_string(in.L) + " " +
                    std::to_string(in.W) + "\n";
    // The values on one line, separated by one space (the line is left out when there
    // are none).
    for (std::size_t i = 0; i < in.values.size(); ++i) {
        s += std::to_string(in.values[i]) + (i + 1 < in.values.size() ? " " : "\n");
    }
    return s;
}

inline constexpr std::int64_t i32_max = INT32_MAX;
inline constexpr std::int64_t i32_min = INT32_MIN;

// The largest value magnitude instance-gen gives minwindow: its sums stay far inside
// 64 bits there (values beyond it are exercised by the bad-input tables and the exactness
// test below).
inline constexpr std::int64_t minwindow_generated_limit = std::int64_t{1} << 32;

// Whether minwindow's 64-bit arithmetic computes the instance exactly (the validator's
// rule: minwindow refuses exactly the instances where it does not).
using window_validator::minwindow_exact;

// Makes the instance one that minwindow computes exactly, keeping its number of values:
// cuts it to a prefix on which minwindow_exact holds (the whole when it does, else,
// between the longest power-of-two prefix that does and the next that does not, a length
// whose prefix does and whose one more value does not: the prefixes are not ordered by
// exactness, so this is a long exact prefix, not always the longest), then fills the
// places cut off with the kept values again, in order. minwindow's arithmetic works on
// the distinct values, so the repeats keep it exact (with no value kept, a 1 is). A few
// dozen checks whatever the length, where dropping one value at a time took one check
// per value dropped.
inline void keep_exact(instance& in)
{
    if (minwindow_exact(in)) {
        return;
    }
    const std::size_t n = in.values.size();
    instance probe{in.L, in.W, {}};
    const auto exact_prefix = [&](std::size_t k) {
        probe.values.assign(in.values.begin(), in.values.begin() + static_cast<std::ptrdiff_t>(k));
        return minwindow_exact(probe);
    };
    std::size_t lo = 0, hi = 1;   // the prefix of lo values is exact (no values always is), of hi not yet known
    while (hi < in.values.size() && exact_prefix(hi)) {
        lo = hi;
        hi *= 2;
    }
    hi = std::min(hi, in.values.size());   // not exact
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        (exact_prefix(mid) ? lo : hi) = mid;
    }
    in.values.resize(lo);
    if (lo == 0) {
        in.values.push_back(1);
    }
    for (std::size_t i = 0; in.values.size() < n; ++i) {
        in.values.push_back(in.values[i]);
    }
}

enum class shape { mixed, agree, repeats, beyond_l, no_window, signs, extremes, huge, bench_few_repeats, bench_many_repeats, count };

// The shapes, each with its name and what it hits, in the enum's order (the first is the
// default); the generator makes the value of the row a name picks.
inline constexpr instance_kit::shape_entry<shape> shape_table[] = {
    {shape::mixed, "mixed", "L and W small, large, at the 32-bit limits, W > L, W <= 0, L <= 0; values inside [1, L], "
                            "beyond L, zero and negative, at the value limits; repeats"},
    {shape::agree, "agree", "distinct values >= 1 and 1 <= W <= L: where minwindow and window-sum print the same (values "
                            "mostly up to L + 10; more than fit there are drawn up to 2^31 - 1)"},
    {shape::repeats, "repeats", "few distinct values, each many times"},
    {shape::beyond_l, "beyond-l", "most values beyond L, W close to L"},
    {shape::no_window, "no-window", "W > L: no window fits"},
    {shape::signs, "signs", "zero and negative values, W <= 0 and L <= 0"},
    {shape::extremes, "extremes", "L and W at the 32-bit limits, values at the value limits: sums far beyond 32 bits"},
    {shape::huge, "huge", "minwindow: values near the 64-bit limits and near +-2^62 and +-2^61, pairs summing to within "
                          "2 of the limits, W <= 0 now and then: a + 1, a - W, c + W and the sums on both sides of 64 "
                          "bits (instance-gen keeps the instances minwindow computes exactly: past the first values that "
                          "stay exact, the others repeat them); window-sum: as extremes"},
    {shape::bench_few_repeats, "bench-few-repeats", "the benchmark's: values uniform in [1, 2*10^9], L = 2*10^9, W = 10^6"},
    {shape::bench_many_repeats, "bench-many-repeats", "the benchmark's: values in [1, 1000], L = 1000, W = 10"},
};
static_assert(instance_kit::in_enum_order(shape_table), "shape_table has one row for each shape before count, in the enum's order");

inline const std::vector<instance_kit::shape_info>& shapes()
{
    static const std::vector<instance_kit::shape_info> list = instance_kit::shape_list(shape_table);
    return list;
}

namespace detail {

inline std::int64_t clamp32(std::int64_t x) { return std::clamp(x, i32_min, i32_max); }

inline std::int64_t mixed_l(support::rng& g)
{
    switch (g.uniform(0, 9)) {
    case 0: return g.uniform(41, 400);
    case 1: return g.chance(1, 3) ? i32_max : g.uniform(1000000000, i32_max);
    case 2: return g.uniform(-12, 0);
    default: return g.uniform(1, 40);
    }
}

inline std::int64_t mixed_w(support::rng& g, std::int64_t L)
{
    switch (g.uniform(0, 11)) {
    case 0: return 1;
    case 1: return clamp32(L + g.uniform(1, 6));                        // no window fits
    case 2: return g.uniform(-5, 0);
    case 3: return g.chance(1, 2) ? i32_max : i32_min;
    case 4: return clamp32(L);                                          // one window
    default: return L >= 1 ? g.uniform(1, std::min<std::int64_t>(L, 60)) : g.uniform(1, 8);
    }
}

// Values around the window: inside [1, L], beyond L, at the 32-bit edge, and (when
// `signs` is set) zero and negative; `huge` lets minwindow's wider values in.
inline std::int64_t mixed_value(support::rng& g, std::int64_t L, bool signs, bool huge)
{
    const std::int64_t top = std::clamp<std::int64_t>(L, 1, 1000000);
    switch (g.uniform(0, signs ? 11 : 8)) {
    case 0: return g.uniform(std::min(top + 1, i32_max), std::min(2 * top + 10, i32_max));   // beyond L
    case 1: return huge ? minwindow_generated_limit - g.uniform(0, 2) : i32_max - g.uniform(0, 2);
    case 2: return g.uniform(1, i32_max);
    case 9: return g.uniform(-3, 0);
    case 10: return huge ? -minwindow_generated_limit + g.uniform(0, 2) : i32_min + g.uniform(0, 2);
    case 11: return -g.uniform(1, top + 5);
    default: return g.uniform(1, top + 3);
    }
}

// Values near the 64-bit edges and near +-2^62 and +-2^61, so that a + 1, a - W, c + W
// and sums of two to four values land on both sides of the 64-bit limits.
inline std::int64_t huge_value(support::rng& g)
{
    constexpr std::int64_t q = std::int64_t{1} << 62;
    switch (g.uniform(0, 6)) {
    case 0: return INT64_MAX - g.uniform(0, 2);
    case 1: return INT64_MIN + g.uniform(0, 2);
    case 2: return q + g.uniform(-3, 3);
    case 3: return -q + g.uniform(-3, 3);
    case 4: return (g.chance(1, 2) ? q : -q) / 2 + g.uniform(-3, 3);
    case 5: return g.uniform(INT64_MIN, INT64_MAX);
    default: return g.uniform(-q, q) / g.uniform(1, 1000);
    }
}

// Repeats of earlier values (when `repeats`) or fresh ones from `fresh`.
template <class Fresh>
std::vector<std::int64_t> fill(support::rng& g, std::int64_t n, bool repeats, Fresh&& fresh)
{
    std::vector<std::int64_t> values;
    values.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) {
        if (repeats && !values.empty() && g.chance(1, 3)) {
            values.push_back(g.pick(values));
        } else {
            values.push_back(fresh());
        }
    }
    return values;
}

}  // namespace detail

// n values of shape `s`. `wide` is minwindow's domain: its values may go past 32 bits
// (up to minwindow_generated_limit); without it every value is signed 32-bit.
inline instance make(support::rng& g, std::int64_t n, shape s, bool wide)
{
    using namespace detail;
    instance in;
    switch (s) {
    case shape::mixed: {
        in.L = mixed_l(g);
        in.W = mixed_w(g, in.L);
        const bool signs = g.chance(1, 3);
        const bool huge = wide && g.chance(1, 8);
        const bool repeats = g.chance(1, 2);
        in.values = fill(g, n, repeats, [&] { return mixed_value(g, in.L, signs, huge); });
        break;
    }
    case shape::agree: {
        in.L = g.chance(1, 4) ? g.uniform(1000, i32_max) : g.uniform(1, 60);
        in.W = g.chance(1, 5) ? in.L : g.uniform(1, std::min<std::int64_t>(in.L, 60));
        const std::int64_t top = std::min<std::int64_t>(in.L + 10, i32_max);
        std::set<std::int64_t> seen;
        for (std::int64_t i = 0; i < n; ++i) {
            const std::int64_t v = g.chance(1, 8) ? i32_max - g.uniform(0, 3) : g.uniform(1, top);
            if (seen.insert(v).second) {
                in.values.push_back(v);
            }
        }
        // Repeats drawn above were dropped: the count is made up with fresh values, which
        // leaves the instances of the counts that had none as they were.
        while (static_cast<std::int64_t>(in.values.size()) < n) {
            const std::int64_t v = g.uniform(1, i32_max);
            if (seen.insert(v).second) {
                in.values.push_back(v);
            }
        }
        break;
    }
    case shape::repeats: {
        in.L = g.uniform(1, 40);
        in.W = g.uniform(1, in.L);
        std::vector<std::int64_t> kinds;
        const std::int64_t count = g.uniform(1, 3);
        for (std::int64_t k = 0; k < count; ++k) {
            kinds.push_back(g.uniform(1, in.L + 2));
        }
        in.values = fill(g, n, false, [&] { return g.pick(kinds); });
        break;
    }
    case shape::beyond_l: {
        in.L = g.uniform(1, 30);
        in.W = std::max<std::int64_t>(1, in.L - g.uniform(0, 2));
        in.values = fill(g, n, g.chance(1, 2), [&] {
            return g.chance(1, 4) ? g.uniform(1, in.L) : g.uniform(in.L + 1, g.chance(1, 4) ? i32_max : 2 * in.L + 5);
        });
        break;
    }
    case shape::no_window: {
        in.L = g.chance(1, 4) ? g.uniform(-5, 0) : g.uniform(1, 30);
        in.W = g.chance(1, 6) ? i32_max : clamp32(in.L + g.uniform(1, 5));
        in.values = fill(g, n, g.chance(1, 2), [&] { return g.uniform(-3, std::max<std::int64_t>(in.L, 1) + 5); });
        break;
    }
    case shape::signs: {
        in.L = g.uniform(-8, 20);
        in.W = g.chance(1, 2) ? g.uniform(-6, 0) : g.uniform(1, 6);
        in.values = fill(g, n, g.chance(1, 2), [&] { return g.uniform(-12, 12); });
        break;
    }
    case shape::huge:
        if (wide) {
            in.L = mixed_l(g);
            in.W = g.chance(1, 3) ? g.uniform(-7, 0) : mixed_w(g, in.L);   // a - W, c + W move by a few
            if (n >= 2 && g.chance(1, 2)) {
                // Two values a few apart whose sum is within 2 of -2^63 or of 2^63 - 1, and a
                // few small ones: the total, and with W < 0 a window holding both, land on
                // either side of the limit.
                const std::int64_t sum = g.chance(1, 2) ? INT64_MIN + g.uniform(0, 2) : INT64_MAX - g.uniform(0, 2);
                const std::int64_t x = sum / 2 - g.uniform(0, 3);
                in.values = {x, sum - x};
                if (g.chance(1, 2)) {
                    in.W = g.uniform(-7, -1);
                }
                while (static_cast<std::int64_t>(in.values.size()) < std::min<std::int64_t>(n, 5)) {
                    in.values.push_back(mixed_value(g, in.L, true, false));
                }
                for (std::size_t i = 0; static_cast<std::int64_t>(in.values.size()) < n; ++i) {
                    in.values.push_back(in.values[i]);   // past five values, repeats of them
                }
            } else {
                in.values = fill(g, n, g.chance(1, 2), [&] {
                    return g.chance(1, 3) ? huge_value(g) : mixed_value(g, in.L, g.chance(1, 3), false);
                });
            }
            break;
        }
        [[fallthrough]];
    case shape::extremes: {
        in.L = g.chance(1, 2) ? i32_max : g.uniform(i32_max - 3, i32_max);
        in.W = g.chance(1, 3) ? in.L : g.chance(1, 2) ? i32_max : g.uniform(1, 1000);
        const std::int64_t top = wide ? minwindow_generated_limit : i32_max;
        const std::int64_t bottom = wide ? -minwindow_generated_limit : i32_min;
        in.values = fill(g, n, g.chance(1, 3), [&] {
            switch (g.uniform(0, 3)) {
            case 0: return top - g.uniform(0, 2);
            case 1: return bottom + g.uniform(0, 2);
            case 2: return i32_max - g.uniform(0, 2);
            default: return g.uniform(1, i32_max);
            }
        });
        break;
    }
    case shape::bench_few_repeats:
        in.L = 2000000000;
        in.W = 1000000;
        in.values = fill(g, n, false, [&] { return g.uniform(1, 2000000000); });
        break;
    case shape::bench_many_repeats:
        in.L = 1000;
        in.W = 10;
        in.values = fill(g, n, false, [&] { return g.uniform(1, 1000); });
        break;
    case shape::count:   // no shape: the number of them
        break;
    }
    return in;
}

// A random value count up to `limit`: none now and then, 1 .. 12 mostly, sometimes
// from 13 up to the limit.
inline std::int64_t pick_count(support::rng& g, std::int64_t limit)
{
    const std::int64_t n = g.chance(1, 20) ? 0 : g.chance(1, 6) ? g.uniform(std::min<std::int64_t>(13, limit), std::max<std::int64_t>(limit, 0))
                                                                : g.uniform(1, 12);
    return std::clamp<std::int64_t>(n, 0, std::max<std::int64_t>(limit, 0));
}

inline std::set<std::int64_t> distinct(const instance& in) { return {in.values.begin(), in.values.end()}; }

// minwindow and window-sum answer the same question here: distinct values >= 1 within
// 32 bits, and 1 <= W <= L.
inline bool in_shared_domain(const instance& in)
{
    return distinct(in).size() == in.values.size() && 1 <= in.W && in.W <= in.L &&
           std::all_of(in.values.begin(), in.values.end(), [](std::int64_t v) { return 1 <= v && v <= i32_max; });
}

inline bool fits32(const instance& in)
{
    return std::all_of(in.values.begin(), in.values.end(), [](std::int64_t v) { return i32_min <= v && v <= i32_max; });
}

inline bool keeps(const instance& in, shape s) { return s != shape::agree || in_shared_domain(in); }

using window_validator::reader;

// The text as the program must read it: the validator's verdict.
inline instance_kit::parsed<instance> parse(std::string_view text, reader how)
{
    return window_validator::validate(text, how);
}

// Smaller instances to try: fewer values, then L and W nearer 0, then smaller values.
template <class Emit>
bool smaller(const instance& in, Emit&& emit)
{
    if (instance_kit::removals(in.values.size(), [&](std::size_t begin, std::size_t count) {
        return emit(instance{in.L, in.W, instance_kit::without(in.values, begin, count)});
    })) {
        return true;
    }
    for (std::int64_t y : instance_kit::smaller_numbers(in.L)) {
        if (emit(instance{y, in.W, in.values})) {
            return true;
        }
    }
    for (std::int64_t y : instance_kit::smaller_numbers(in.W)) {
        if (emit(instance{in.L, y, in.values})) {
            return true;
        }
    }
    for (std::size_t i = 0; i < in.values.size(); ++i) {
        for (std::int64_t y : instance_kit::smaller_numbers(in.values[i])) {
            instance c = in;
            c.values[i] = y;
            if (emit(std::move(c))) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace window_instances
