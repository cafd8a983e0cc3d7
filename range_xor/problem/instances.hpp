// Range-XOR instances: the instance, its text, the shapes the tests, the benchmarks and
// the tools generate, reading a text back (the validator), and the smaller
// instances a shrinker tries. One generator for the whole tree; GTest-free.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "range_xor/problem/validator.hpp"
#include "toolkit/instance_kit.hpp"

namespace rangexor_instances {

using instance_kit::dims;   // first: n, second: q

// The instance as the validator reads it: the values a_1 .. a_n and the queries.
using rangexor_validator::instance;
using rangexor_validator::query;

inline std::string render(const instance& in)
{
    std::string s = std::to_string(in.values.size()) + " " + std::to_string(in.queries.size()) + "\n";
    // The values on one line, separated by one space (the line is left out when there
    // are none).
    for (std::size_t i = 0; i < in.values.size(); ++i) {
        s += std::to_string(in.values[i]) + (i + 1 < in.values.size() ? " " : "\n");
    }
    for (const query& q : in.queries) {
        s += std::to_string(q.t) + " " + std::to_string(q.l) + " " + std::to_string(q.r);
        if (q.t != 1) {
            s += " " + std::to_string(q.x);
        }
        if (q.t == 3) {
            s += std::string(" ") + q.op;
        }
        s += "\n";
    }
    return s;
}

// The padded size of the programs: the smallest power of two above n + 1.
inline std::int64_t cells(std::int64_t n) { return rangexor_validator::padded(n); }

enum class shape { mixed, spare_cells, high_bits, odd_queries, narrow, bench_mixed, long_assign, long_flip, count };

// The shapes, each with its name and what it hits, in the enum's order (the first is the
// default); the generator makes the value of the row a name picks.
inline constexpr instance_kit::shape_entry<shape> shape_table[] = {
    {shape::mixed, "mixed", "values over all 32 bits, around bits 15 and 17, small and negative; sums, assignments, "
                            "every operator, unknown operators and kinds; ranges into the spare cells, past the "
                            "padding and below 1; a few empty ranges"},
    {shape::spare_cells, "spare-cells", "ranges over cell 0, the spare cells n+1 .. u-1 and past them, updates of spare cells"},
    {shape::high_bits, "high-bits", "values and operands around bits 15 and 17, negative and at the 32-bit limits: where "
                                    "the 15- and 17-plane revisions differ"},
    {shape::odd_queries, "odd-queries", "operators other than = ^ | &, query kinds other than 1, 2, 3, empty ranges (l > r)"},
    {shape::narrow, "narrow", "values and operands in [0, 2^15), n <= 32766: where all five revisions print the same"},
    {shape::bench_mixed, "bench-mixed", "the benchmark's mix: values below 2^17, half sums, a quarter assignments, a quarter "
                                        "= ^ | & with operands below 2^17, over random ranges inside 1 .. n"},
    {shape::long_assign, "long-assign", "the benchmark's untagged-assignment load: values below 2^15, assignments over long "
                                        "ranges (first tenth to last tenth) alternating with sums over them"},
    {shape::long_flip, "long-flip", "the same with flips (^) in place of the assignments"},
};
static_assert(instance_kit::in_enum_order(shape_table), "shape_table has one row for each shape before count, in the enum's order");

inline const std::vector<instance_kit::shape_info>& shapes()
{
    static const std::vector<instance_kit::shape_info> list = instance_kit::shape_list(shape_table);
    return list;
}

// The largest n of `narrow`: the padded size stays at most 2^15, so no position has bit 15.
inline constexpr std::int64_t narrow_max_n = (1 << 15) - 2;

namespace detail {

// One draw picks the class of number; the default takes 5, 6 and 7, so three values in eight are
// small ones.
inline std::int32_t mixed_value(support::rng& g)
{
    switch (g.uniform(0, 7)) {
    case 0: return static_cast<std::int32_t>(g.uniform(INT32_MIN, INT32_MAX));
    case 1: return static_cast<std::int32_t>(g.uniform(-40, -1));
    case 2: return static_cast<std::int32_t>((1 << 15) + g.uniform(-3, 3));   // around bit 15
    case 3: return static_cast<std::int32_t>((1 << 17) + g.uniform(-3, 3));   // around bit 17
    // Zero half the time, otherwise a single set bit. The shift stops at 30, so the result stays
    // positive in 32 bits.
    case 4: return static_cast<std::int32_t>(g.uniform(0, 1) << g.uniform(0, 30));
    default: return static_cast<std::int32_t>(g.uniform(0, 70));
    }
}

// A plane count B keeps only the low B bits, so 32769 (2^15 + 1) acts as 1 in 15 planes and as
// itself in 17, while 131073 (2^17 + 1) acts as 1 in both.
inline std::int32_t high_value(support::rng& g)
{
    switch (g.uniform(0, 5)) {
    // The offset is applied inwards from either limit, so neither sum leaves the 32-bit range.
    case 0: return g.chance(1, 2) ? INT32_MIN + static_cast<std::int32_t>(g.uniform(0, 2))
                                  : INT32_MAX - static_cast<std::int32_t>(g.uniform(0, 2));
    case 1: return static_cast<std::int32_t>(g.uniform(-3, -1));
    case 2: return static_cast<std::int32_t>((1 << 15) + g.uniform(-2, 2));
    case 3: return static_cast<std::int32_t>((1 << 16) + g.uniform(-2, 2));
    case 4: return static_cast<std::int32_t>((1 << 17) + g.uniform(-2, 2));
    default: return static_cast<std::int32_t>(g.uniform(0, 1 << 18));
    }
}

// The max keeps the interval from being reversed when n = 0; the result is then position 1, which
// exists because the padded size is at least 2.
inline std::int32_t in_range(support::rng& g, std::int64_t n) { return static_cast<std::int32_t>(g.uniform(1, std::max<std::int64_t>(n, 1))); }

// l <= r inside 1 .. n (1 .. 1 when n = 0).
inline void ordered_range(support::rng& g, std::int64_t n, query& q)
{
    q.l = in_range(g, n);
    q.r = in_range(g, n);
    if (q.l > q.r) {
        std::swap(q.l, q.r);
    }
}

inline char four_ops(support::rng& g)
{
    static const std::vector<char> ops = {'=', '^', '|', '&'};
    return g.pick(ops);
}

}  // namespace detail

// An instance of `shape` with n values and q queries (n is capped at narrow_max_n for
// `narrow`).
inline instance make(support::rng& g, dims size, shape s)
{
    using namespace detail;
    instance in;
    const std::int64_t n = s == shape::narrow ? std::min(size.first, narrow_max_n) : size.first;
    const std::int64_t q = size.second;
    const std::int64_t u = cells(n);
    in.values.reserve(static_cast<std::size_t>(n));
    in.queries.reserve(static_cast<std::size_t>(q));

    switch (s) {
    case shape::mixed:
    case shape::spare_cells:
    case shape::high_bits:
    case shape::odd_queries: {
        for (std::int64_t i = 0; i < n; ++i) {
            in.values.push_back(s == shape::high_bits ? high_value(g) : mixed_value(g));
        }
        auto bound = [&]() -> std::int32_t {
            if (s == shape::spare_cells) {
                switch (g.uniform(0, 3)) {
                case 0: return 0;
                case 1: return static_cast<std::int32_t>(g.uniform(n + 1, u + 2));
                case 2: return static_cast<std::int32_t>(g.uniform(u - 2, u + 2));
                default: return in_range(g, n);
                }
            }
            switch (g.uniform(0, 9)) {
            case 0: return 0;
            case 1: return static_cast<std::int32_t>(g.uniform(n + 1, u + 2));   // spare cells and past them
            case 2: return static_cast<std::int32_t>(g.uniform(-3, -1));
            default: return in_range(g, n);
            }
        };
        static const std::vector<char> ops = {'=', '^', '|', '&', '?', 'x'};
        static const std::vector<char> odd_ops = {'?', 'x', '+', '0', '-', '=', '^'};
        static const std::vector<std::int64_t> other_kinds = {0, 4, -2};
        for (std::int64_t k = 0; k < q; ++k) {
            query qu{};
            const auto kind = g.uniform(0, 9);
            if (s == shape::odd_queries) {
                qu.t = kind < 3 ? 1 : kind < 6 ? 3 : static_cast<std::int32_t>(g.pick(std::vector<std::int64_t>{0, 4, -2, 7, INT32_MIN}));
            } else {
                qu.t = kind < 4 ? 1 : kind < 6 ? 2 : kind < 9 ? 3 : static_cast<std::int32_t>(g.pick(other_kinds));
            }
            qu.l = bound();
            qu.r = bound();
            // Keep a few empty ranges (many in odd-queries).
            if (qu.l > qu.r && !g.chance(1, s == shape::odd_queries ? 2 : 8)) {
                std::swap(qu.l, qu.r);
            }
            qu.x = s == shape::high_bits ? high_value(g) : mixed_value(g);
            qu.op = g.pick(s == shape::odd_queries ? odd_ops : ops);
            in.queries.push_back(qu);
        }
        break;
    }
    case shape::narrow: {
        auto value = [&] { return static_cast<std::int32_t>(g.chance(1, 4) ? (1 << 15) - 1 - g.uniform(0, 2) : g.uniform(0, 70)); };
        for (std::int64_t i = 0; i < n; ++i) {
            in.values.push_back(value());
        }
        static const std::vector<char> ops = {'=', '^', '|', '&', '?'};
        for (std::int64_t k = 0; k < q; ++k) {
            query qu{};
            const auto kind = g.uniform(0, 9);
            qu.t = kind < 4 ? 1 : kind < 6 ? 2 : kind < 9 ? 3 : 0;
            qu.l = static_cast<std::int32_t>(g.uniform(0, u));
            qu.r = static_cast<std::int32_t>(g.uniform(0, u));
            if (qu.l > qu.r && !g.chance(1, 8)) {
                std::swap(qu.l, qu.r);
            }
            qu.x = value();
            qu.op = g.pick(ops);
            in.queries.push_back(qu);
        }
        break;
    }
    case shape::bench_mixed: {
        for (std::int64_t i = 0; i < n; ++i) {
            in.values.push_back(static_cast<std::int32_t>(g.uniform(0, (1 << 17) - 1)));
        }
        for (std::int64_t k = 0; k < q; ++k) {
            query qu{};
            ordered_range(g, n, qu);
            const auto kind = g.uniform(0, 3);
            qu.t = kind < 2 ? 1 : kind == 2 ? 2 : 3;
            if (qu.t != 1) {
                qu.x = static_cast<std::int32_t>(g.uniform(0, (1 << 17) - 1));
            }
            if (qu.t == 3) {
                qu.op = four_ops(g);
            }
            in.queries.push_back(qu);
        }
        break;
    }
    case shape::long_assign:
    case shape::long_flip: {
        for (std::int64_t i = 0; i < n; ++i) {
            in.values.push_back(static_cast<std::int32_t>(g.uniform(0, (1 << 15) - 1)));
        }
        const std::int64_t tenth = std::max<std::int64_t>(n / 10, 1);
        for (std::int64_t k = 0; k < q; ++k) {
            query qu{};
            qu.l = static_cast<std::int32_t>(g.uniform(1, std::max<std::int64_t>(tenth, 1)));
            qu.r = static_cast<std::int32_t>(g.uniform(std::max<std::int64_t>(n - tenth, 1), std::max<std::int64_t>(n, 1)));
            const auto x = static_cast<std::int32_t>(g.uniform(1, (1 << 15) - 1));
            if (k % 2 == 1) {
                qu.t = s == shape::long_assign ? 2 : 3;
                qu.x = x;
                qu.op = '^';
            }
            in.queries.push_back(qu);
        }
        break;
    }
    case shape::count:   // no shape: the number of them
        break;
    }
    return in;
}

// Random sizes up to `limit` (n = 0 and q = 0 now and then, small ones most often).
inline dims pick_dims(support::rng& g, dims limit)
{
    // One n in twelve is 0; of the others, one in six spans the whole limit and the rest stay at
    // 20 or below.
    const std::int64_t n = g.chance(1, 12) ? 0 : g.chance(1, 6) ? g.uniform(1, std::max<std::int64_t>(limit.first, 1))
                                                                : g.uniform(1, std::clamp<std::int64_t>(limit.first, 1, 20));
    const std::int64_t q = g.chance(1, 15) ? 0 : g.uniform(1, std::max<std::int64_t>(limit.second, 1));
    // The draws above use at least 1 as their upper end, so with a limit of 0 they can give 1; the
    // min brings that back to 0.
    return {std::min(n, limit.first), std::min(q, limit.second)};
}

// Whether `in` stays inside what `s` promises (for the shapes that narrow the domain:
// narrow, and the benchmark shapes' ranges inside the array and small values).
inline bool keeps(const instance& in, shape s)
{
    if (s == shape::bench_mixed || s == shape::long_assign || s == shape::long_flip) {
        // Values and operands below 2^17 (2^15 for the long ones), kinds 1 .. 3, the four
        // operators, every range inside 1 .. n (1 .. 1 when n = 0).
        const std::int32_t top = s == shape::bench_mixed ? 1 << 17 : 1 << 15;
        const auto n = static_cast<std::int64_t>(std::max<std::size_t>(in.values.size(), 1));
        auto below = [&](std::int32_t v) { return 0 <= v && v < top; };
        return std::all_of(in.values.begin(), in.values.end(), below) &&
               std::all_of(in.queries.begin(), in.queries.end(), [&](const query& q) {
                   return 1 <= q.t && q.t <= 3 && 1 <= q.l && q.l <= q.r && q.r <= n && (q.t == 1 || below(q.x)) &&
                          (q.t != 3 || std::string_view("=^|&").find(q.op) != std::string_view::npos);
               });
    }
    if (s != shape::narrow) {
        return true;
    }
    auto small = [](std::int32_t v) { return 0 <= v && v < (1 << 15); };
    if (static_cast<std::int64_t>(in.values.size()) > narrow_max_n) {
        return false;
    }
    return std::all_of(in.values.begin(), in.values.end(), small) &&
           std::all_of(in.queries.begin(), in.queries.end(), [&](const query& q) { return q.t == 1 || small(q.x); });
}

// Reads a text as a revision with `planes` bit planes must read it: the validator's
// verdict (the memory a run needs depends on the plane count).
inline instance_kit::parsed<instance> parse(std::string_view text, int planes)
{
    return rangexor_validator::validate(text, planes);
}

// Smaller instances to try, the largest cuts first: fewer queries, fewer values (the
// bounds past a removed value move down with it), simpler queries, smaller numbers.
template <class Emit>
bool smaller(const instance& in, Emit&& emit)
{
    // emit returns true to accept a candidate, which ends the search and is passed up as true.
    // Each candidate is a separate instance; `in` itself is not changed.
    if (instance_kit::removals(in.queries.size(), [&](std::size_t begin, std::size_t count) {
        return emit(instance{in.values, instance_kit::without(in.queries, begin, count)});
    })) {
        return true;
    }
    if (instance_kit::removals(in.values.size(), [&](std::size_t begin, std::size_t count) {
        instance c{instance_kit::without(in.values, begin, count), in.queries};
        const auto first = static_cast<std::int64_t>(begin) + 1;   // first removed position
        const auto len = static_cast<std::int64_t>(count);
        for (query& q : c.queries) {
            for (std::int32_t* b : {&q.l, &q.r}) {
                // Removing positions 3 to 5 (first = 3, len = 3) moves bound 7 to 4 and leaves 2
                // alone; 4 lay in the cut and lands on 3. The first spare cell, n + 1, stays the
                // first spare cell of the shorter instance. Ordered bounds stay ordered, but an
                // empty range with both ends in the cut, such as 5 to 4, becomes the single
                // position 3.
                if (*b >= first) {
                    *b = static_cast<std::int32_t>(std::max(first, *b - len));
                }
            }
        }
        return emit(std::move(c));
    })) {
        return true;
    }
    for (std::size_t k = 0; k < in.queries.size(); ++k) {
        const query& q = in.queries[k];
        // Copies the whole instance and replaces query k. q keeps referring to the original, so
        // each attempt below starts from the same query.
        auto with = [&](query changed) {
            instance c = in;
            c.queries[k] = changed;
            return emit(std::move(c));
        };
        // Passes the kinds other than 1, 2 and 3, and kind 3 with '='. All of these assign x, so
        // the rewrite keeps their effect: "0 2 5 7" becomes "2 2 5 7".
        if (q.t != 1 && q.t != 2 && !(q.t == 3 && q.op != '=')) {
            if (with(query{2, q.l, q.r, q.x, '='})) {   // any assignment as kind 2
                return true;
            }
        }
        // Unlike the rewrite above, this one changes the effect, since an unknown operator does
        // nothing and '^' flips.
        if (q.t == 3 && q.op != '=' && q.op != '^' && q.op != '|' && q.op != '&') {
            if (with(query{3, q.l, q.r, q.x, '^'})) {
                return true;
            }
        }
        // Tries each end alone as a one-position range; single positions and empty ranges are
        // skipped.
        if (q.l < q.r) {
            if (with(query{q.t, q.l, q.l, q.x, q.op})) {
                return true;
            }
            if (with(query{q.t, q.r, q.r, q.x, q.op})) {
                return true;
            }
        }
        for (std::int64_t y : instance_kit::smaller_numbers(q.l)) {
            // A candidate above r is skipped, so this step does not create an empty range.
            if (y <= q.r) {
                if (with(query{q.t, static_cast<std::int32_t>(y), q.r, q.x, q.op})) {
                    return true;
                }
            }
        }
        for (std::int64_t y : instance_kit::smaller_numbers(q.r)) {
            // l is pulled down with r where needed: from 5 to 9, a new right end of 7 gives 5 to
            // 7, and 3 gives 3 to 3.
            if (with(query{q.t, std::min(q.l, static_cast<std::int32_t>(y)), static_cast<std::int32_t>(y), q.x, q.op})) {
                return true;
            }
        }
        // Changing the x of a sum would give the same text again, because render() leaves it out.
        if (q.t != 1) {
            for (std::int64_t y : instance_kit::smaller_numbers(q.x)) {
                if (with(query{q.t, q.l, q.r, static_cast<std::int32_t>(y), q.op})) {
                    return true;
                }
            }
        }
    }
    // Values come last, one at a time, after the cuts that shorten the instance.
    for (std::size_t i = 0; i < in.values.size(); ++i) {
        for (std::int64_t y : instance_kit::smaller_numbers(in.values[i])) {
            instance c = in;
            c.values[i] = static_cast<std::int32_t>(y);
            if (emit(std::move(c))) {
                return true;
            }
        }
    }
    // Every candidate was refused, so no single step from here gives an accepted instance.
    return false;
}

}  // namespace rangexor_instances
