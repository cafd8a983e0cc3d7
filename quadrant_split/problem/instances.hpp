// Quadrant half-split instances: the point list, its text, the shapes the tests, the
// benchmarks and the tools generate, reading a text back as each program must (the
// validator), and the smaller instances a shrinker tries. One generator for the whole tree; GTest-free.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quadrant_split/problem/validator.hpp"
#include "toolkit/instance_kit.hpp"

namespace quadsplit_instances {

using quadsplit_validator::instance;   // the points, each (first, second)
using quadsplit_validator::point;

inline std::string render(const instance& p)
{
    std::string s = std::to_string(p.size()) + "\n";
    for (const point& q : p) {
        s += std::to_string(q.first) + " " + std::to_string(q.second) + "\n";
    }
    return s;
}

// quadsplit-b's bounds, where its answer is the quadrant count: first >= 0, second <= 10^9.
inline constexpr std::int64_t b_first_floor = 0;
inline constexpr std::int64_t b_second_ceiling = 1000000000;

inline bool within_b_bounds(const instance& p)
{
    return std::all_of(p.begin(), p.end(), [](const point& q) {
        return q.first >= b_first_floor && q.second <= b_second_ceiling;
    });
}

enum class shape { mixed, distinct, many_equal, extremes, diagonal, one_column, copies, even, count };

// The shapes, each with its name and what it hits, in the enum's order (the first is the
// default); the generator makes the value of the row a name picks.
inline constexpr instance_kit::shape_entry<shape> shape_table[] = {
    {shape::mixed, "mixed", "a few values per axis (long runs of equal first and of equal second values), copies of "
                            "earlier points, 32-bit limits, values around 1000000000, small negatives"},
    {shape::distinct, "distinct", "the benchmark's random points: both coordinates uniform in [0, 10^9]"},
    {shape::many_equal, "many-equal", "the benchmark's many equal values: both coordinates in [0, h], h = n/15 (3 .. 999)"},
    {shape::extremes, "extremes", "coordinates at the 32-bit limits, around 1000000000 and negative"},
    {shape::diagonal, "diagonal", "points on a rising or a falling diagonal, in any order"},
    {shape::one_column, "one-column", "every point with one first value, or every point with one second value"},
    {shape::copies, "copies", "a few distinct points, each many times"},
    {shape::even, "even", "like mixed with n rounded down to even, within quadsplit-b's bounds: where all three "
                          "programs print the same"},
};
static_assert(instance_kit::in_enum_order(shape_table), "shape_table has one row for each shape before count, in the enum's order");

inline const std::vector<instance_kit::shape_info>& shapes()
{
    static const std::vector<instance_kit::shape_info> list = instance_kit::shape_list(shape_table);
    return list;
}

namespace detail {

inline constexpr std::int64_t lo32 = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int64_t hi32 = std::numeric_limits<std::int32_t>::max();

// A value for one coordinate; `floor` and `ceiling` keep it inside a domain.
inline std::int32_t mixed_coordinate(support::rng& g, std::int64_t floor, std::int64_t ceiling)
{
    std::int64_t v = 0;
    switch (g.uniform(0, 9)) {
    case 0: v = g.uniform(lo32, hi32); break;
    case 1: v = g.chance(1, 2) ? lo32 + g.uniform(0, 2) : hi32 - g.uniform(0, 2); break;
    case 2: v = 1000000000 + g.uniform(-2, 2); break;   // around the sentinel of quadsplit-b
    case 3: v = g.uniform(-6, -1); break;
    case 4: v = 0; break;
    default: v = g.uniform(0, 9); break;
    }
    return static_cast<std::int32_t>(std::min(ceiling, std::max(floor, v)));
}

// A few values per axis, so that runs of equal first values and of equal second values
// are long and often; some points are copies of earlier ones.
inline instance palette_points(support::rng& g, std::int64_t n, bool bounded)
{
    const std::int64_t first_floor = bounded ? b_first_floor : lo32;
    const std::int64_t second_ceiling = bounded ? b_second_ceiling : hi32;
    auto palette = [&](std::int64_t floor, std::int64_t ceiling) {
        std::vector<std::int32_t> values;
        const std::int64_t size = g.chance(1, 6) ? 1 : g.uniform(1, n + 1);
        for (std::int64_t k = 0; k < size; ++k) {
            values.push_back(mixed_coordinate(g, floor, ceiling));
        }
        return values;
    };
    const std::vector<std::int32_t> firsts = palette(first_floor, hi32);
    const std::vector<std::int32_t> seconds = palette(lo32, second_ceiling);
    instance points;
    for (std::int64_t k = 0; k < n; ++k) {
        if (!points.empty() && g.chance(1, 8)) {
            points.push_back(g.pick(points));
        } else {
            points.emplace_back(g.pick(firsts), g.pick(seconds));
        }
    }
    return points;
}

}  // namespace detail

// n points of shape `s`. With `bounded` (quadsplit-b's domain) every first value is
// >= 0 and every second value <= 1000000000; without, `mixed` still keeps to those
// bounds two times in three, so the programs' shared domain is reached often.
inline instance make(support::rng& g, std::int64_t n, shape s, bool bounded)
{
    using namespace detail;
    const std::int64_t first_floor = bounded ? b_first_floor : lo32;
    const std::int64_t second_ceiling = bounded ? b_second_ceiling : hi32;
    auto clamp_point = [&](std::int64_t first, std::int64_t second) {
        return point{static_cast<std::int32_t>(std::clamp(first, first_floor, hi32)),
                     static_cast<std::int32_t>(std::clamp(second, lo32, second_ceiling))};
    };
    instance p;
    p.reserve(static_cast<std::size_t>(n));
    switch (s) {
    case shape::mixed:
        return palette_points(g, n, bounded || g.chance(2, 3));
    case shape::even:
        return palette_points(g, n - n % 2, true);
    case shape::distinct:
        for (std::int64_t k = 0; k < n; ++k) {
            const std::int64_t first = g.uniform(0, 1000000000);
            p.push_back(clamp_point(first, g.uniform(0, 1000000000)));
        }
        return p;
    case shape::many_equal: {
        const std::int64_t h = std::clamp<std::int64_t>(n / 15, 3, 999);
        for (std::int64_t k = 0; k < n; ++k) {
            const std::int64_t first = g.uniform(0, h);
            p.push_back(clamp_point(first, g.uniform(0, h)));
        }
        return p;
    }
    case shape::extremes: {
        auto value = [&]() -> std::int64_t {
            switch (g.uniform(0, 4)) {
            case 0: return lo32 + g.uniform(0, 1);
            case 1: return hi32 - g.uniform(0, 1);
            case 2: return 1000000000 + g.uniform(-1, 1);
            case 3: return g.uniform(-2, 0);
            default: return g.uniform(0, 3);
            }
        };
        for (std::int64_t k = 0; k < n; ++k) {
            const std::int64_t first = value();
            p.push_back(clamp_point(first, value()));
        }
        return p;
    }
    case shape::diagonal: {
        const bool falling = g.chance(1, 2);
        const std::int64_t start = g.uniform(0, 5);
        for (std::int64_t k = 0; k < n; ++k) {
            p.push_back(clamp_point(start + k, falling ? start + n - k : start + k));
        }
        g.shuffle(p);
        return p;
    }
    case shape::one_column: {
        const bool column = g.chance(1, 2);
        const std::int64_t fixed = g.uniform(0, 9);
        for (std::int64_t k = 0; k < n; ++k) {
            const std::int64_t other = g.uniform(0, std::max<std::int64_t>(n, 1));
            p.push_back(column ? clamp_point(fixed, other) : clamp_point(other, fixed));
        }
        return p;
    }
    case shape::copies: {
        std::vector<point> kinds;
        const std::int64_t count = g.uniform(1, 3);
        for (std::int64_t k = 0; k < count; ++k) {
            const std::int64_t first = g.uniform(0, 4);
            kinds.push_back(clamp_point(first, g.uniform(0, 4)));
        }
        for (std::int64_t k = 0; k < n; ++k) {
            p.push_back(g.pick(kinds));
        }
        return p;
    }
    case shape::count:   // no shape: the number of them
        break;
    }
    return p;
}

// A random point count up to `limit`: 0 .. 3 now and then, 2 .. 14 mostly, sometimes
// from 15 up to the limit.
inline std::int64_t pick_count(support::rng& g, std::int64_t limit)
{
    const std::int64_t n = g.chance(1, 10) ? g.uniform(0, 3) : g.chance(1, 5) ? g.uniform(std::min<std::int64_t>(15, limit), std::max<std::int64_t>(limit, 0))
                                                                             : g.uniform(2, 14);
    return std::clamp<std::int64_t>(n, 0, std::max<std::int64_t>(limit, 0));
}

inline bool keeps(const instance& p, shape s)
{
    return s != shape::even || (p.size() % 2 == 0 && within_b_bounds(p));
}

// How the three programs read: quadsplit-a stops after an odd n (its answer is 0 and
// nothing more is read); quadsplit-b and quadsplit-c read every point.
using quadsplit_validator::reader;

// The text as the program must read it (the validator's verdict); for quadsplit-a with
// an odd n the instance holds no points (none are read).
inline instance_kit::parsed<instance> parse(std::string_view text, reader how)
{
    return quadsplit_validator::validate(text, how);
}

// Smaller instances to try: fewer points, then smaller coordinates (one point at a
// time, then every coordinate of one axis at once).
template <class Emit>
bool smaller(const instance& p, Emit&& emit)
{
    if (instance_kit::removals(p.size(), [&](std::size_t begin, std::size_t count) {
        return emit(instance_kit::without(p, begin, count));
    })) {
        return true;
    }
    // Each axis replaced by the ranks of its values (the order, and so every cut, stays).
    for (int axis = 0; axis < 2; ++axis) {
        std::vector<std::int32_t> values;
        for (const point& q : p) {
            values.push_back(axis == 0 ? q.first : q.second);
        }
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
        instance c = p;
        for (point& q : c) {
            std::int32_t& v = axis == 0 ? q.first : q.second;
            v = static_cast<std::int32_t>(std::lower_bound(values.begin(), values.end(), v) - values.begin());
        }
        if (c != p) {
            if (emit(std::move(c))) {
                return true;
            }
        }
    }
    for (std::size_t i = 0; i < p.size(); ++i) {
        for (int axis = 0; axis < 2; ++axis) {
            const std::int32_t v = axis == 0 ? p[i].first : p[i].second;
            for (std::int64_t y : instance_kit::smaller_numbers(v)) {
                instance c = p;
                (axis == 0 ? c[i].first : c[i].second) = static_cast<std::int32_t>(y);
                if (emit(std::move(c))) {
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace quadsplit_instances
