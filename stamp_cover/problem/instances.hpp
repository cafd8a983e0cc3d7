// Stamp-cover instances: the grid and how its text is laid out, the shapes the tests, the
// benchmarks and the tools generate, reading a text back as stamp-cover must (the
// validator), and the smaller grids a shrinker tries. One generator for the whole tree;
// GTest-free.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stamp_cover/problem/validator.hpp"
#include "toolkit/instance_kit.hpp"

namespace stamp_instances {

using instance_kit::dims;   // first: rows, second: columns

// The program's table holds this many rows and columns (and a border around them).
inline constexpr std::int64_t max_side = stamp_validator::max_side;

enum class layout { rows, spaced, one_line };

struct instance {
    std::int32_t n = 0, m = 0;        // as written; n <= 0 or m <= 0 means no cells
    std::vector<std::string> grid;    // n rows of m characters when both are positive
    layout text = layout::rows;
};

inline bool has_cells(const instance& in) { return in.n > 0 && in.m > 0; }

inline std::string render(const instance& in)
{
    std::string s = std::to_string(in.n) + " " + std::to_string(in.m) + "\n";
    for (const std::string& row : in.grid) {
        for (char ch : row) {
            s += ch;
            if (in.text == layout::spaced) {
                s += ' ';
            }
        }
        if (in.text != layout::one_line) {
            s += '\n';
        }
    }
    return s;
}

enum class shape { mixed, all_free, all_marked, free_border, sparse, dense, stamped, thin, empty, count };

// The shapes, each with its name and what it hits, in the enum's order (the first is the
// default); the generator makes the value of the row a name picks.
inline constexpr instance_kit::shape_entry<shape> shape_table[] = {
    {shape::mixed, "mixed", "all free, all marked, a free border or free cells at a random density; marks # x 0 - "
                            "NUL and byte 255; rows on lines, cells spaced, or every cell on one line"},
    {shape::all_free, "all-free", "every cell free"},
    {shape::all_marked, "all-marked", "every cell marked"},
    {shape::free_border, "free-border", "free cells all round the border, random inside"},
    {shape::sparse, "sparse", "a few free cells among marked ones"},
    {shape::dense, "dense", "mostly free cells"},
    {shape::stamped, "stamped", "the benchmark's: marks laid down by random stamps that avoid a sprinkling of free "
                                "cells (the answer is YES)"},
    {shape::thin, "thin", "a single row or a single column"},
    {shape::empty, "empty", "no cells: n <= 0, or m <= 0 (nothing more is read)"},
};
static_assert(instance_kit::in_enum_order(shape_table), "shape_table has one row for each shape before count, in the enum's order");

inline const std::vector<instance_kit::shape_info>& shapes()
{
    static const std::vector<instance_kit::shape_info> list = instance_kit::shape_list(shape_table);
    return list;
}

namespace detail {

inline const std::vector<char>& marks()
{
    static const std::vector<char> list = {'#', '#', '#', 'x', '0', '\xff', '-', '\0'};
    return list;
}

}  // namespace detail

// A grid of size.first rows and size.second columns (at most max_side each).
inline instance make(support::rng& g, dims size, shape s)
{
    using detail::marks;
    instance in;
    if (s == shape::empty) {
        in.n = static_cast<std::int32_t>(g.chance(1, 2) ? g.uniform(-3, 0) : g.uniform(1, 5));
        in.m = in.n > 0 ? static_cast<std::int32_t>(g.uniform(-3, 0)) : static_cast<std::int32_t>(g.uniform(-3, 5));
        return in;
    }
    std::int64_t n = std::clamp<std::int64_t>(size.first, 1, max_side);
    std::int64_t m = std::clamp<std::int64_t>(size.second, 1, max_side);
    if (s == shape::thin) {
        (g.chance(1, 2) ? n : m) = 1;
    }
    in.n = static_cast<std::int32_t>(n);
    in.m = static_cast<std::int32_t>(m);
    const char mark = g.pick(marks());
    in.grid.assign(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(m), mark));
    if (s == shape::stamped) {
        for (std::string& row : in.grid) {
            std::fill(row.begin(), row.end(), '.');
        }
        for (std::int64_t k = 0; k < n * m / 3; ++k) {
            const std::int64_t r = g.uniform(0, n - 1);
            const std::int64_t c = g.uniform(0, m - 1);
            static const int cross[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
            static const int diagonal[5][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}, {0, 0}};
            const bool is_cross = g.chance(1, 2);
            for (int i = 0; i < (is_cross ? 4 : 5); ++i) {
                const std::int64_t rr = r + (is_cross ? cross[i][0] : diagonal[i][0]);
                const std::int64_t cc = c + (is_cross ? cross[i][1] : diagonal[i][1]);
                if (0 <= rr && rr < n && 0 <= cc && cc < m) {
                    in.grid[static_cast<std::size_t>(rr)][static_cast<std::size_t>(cc)] = '#';
                }
            }
        }
        return in;
    }
    // mixed picks its own kind of grid; the named shapes fix it.
    const auto kind = s == shape::mixed ? g.uniform(0, 9) : s == shape::all_free ? 0 : s == shape::all_marked ? 1
                                                          : s == shape::free_border ? 2 : 3;
    const auto density = s == shape::sparse ? 1 : s == shape::dense ? g.uniform(8, 11) : g.uniform(1, 6);   // out of 12
    for (std::int64_t r = 0; r < n; ++r) {
        for (std::int64_t c = 0; c < m; ++c) {
            const bool border = r == 0 || c == 0 || r == n - 1 || c == m - 1;
            bool is_free = g.chance(static_cast<std::uint64_t>(density), 12);
            if (kind == 0) {
                is_free = true;
            } else if (kind == 1) {
                is_free = false;
            } else if (kind == 2) {
                is_free = border || is_free;
            }
            char& cell = in.grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            if (is_free) {
                cell = '.';
            } else if (g.chance(1, 6)) {
                cell = g.pick(marks());
            }
        }
    }
    if (s == shape::mixed) {
        const auto l = g.uniform(0, 3);
        in.text = l == 1 ? layout::spaced : l == 2 ? layout::one_line : layout::rows;
    }
    return in;
}

// Random sizes up to `limit`: 1 to the limit each way, one row or one column now and then.
inline dims pick_dims(support::rng& g, dims limit)
{
    std::int64_t n = g.uniform(1, std::clamp<std::int64_t>(limit.first, 1, max_side));
    std::int64_t m = g.uniform(1, std::clamp<std::int64_t>(limit.second, 1, max_side));
    switch (g.uniform(0, 5)) {
    case 0: n = 1; break;
    case 1: m = 1; break;
    default: break;
    }
    return {n, m};
}

// The text as stamp-cover must read it: the validator's verdict (laid out in rows).
inline instance_kit::parsed<instance> parse(std::string_view text)
{
    auto read = stamp_validator::validate(text);
    instance_kit::parsed<instance> out{std::nullopt, std::move(read.why)};
    if (read.instance) {
        out.instance = instance{read.instance->n, read.instance->m, std::move(read.instance->grid)};
    }
    return out;
}

// Smaller grids to try: fewer rows, fewer columns, rows on lines, then single cells
// turned free or given the plain mark '#'.
template <class Emit>
bool smaller(const instance& in, Emit&& emit)
{
    if (!has_cells(in)) {
        return false;
    }
    if (instance_kit::removals(in.grid.size(), [&](std::size_t begin, std::size_t count) {
        if (count < in.grid.size()) {
            instance c = in;
            c.grid = instance_kit::without(in.grid, begin, count);
            c.n = static_cast<std::int32_t>(c.grid.size());
            return emit(std::move(c));
        }
        return false;
    })) {
        return true;
    }
    const auto columns = static_cast<std::size_t>(in.m);
    if (instance_kit::removals(columns, [&](std::size_t begin, std::size_t count) {
        if (count < columns) {
            instance c = in;
            for (std::string& row : c.grid) {
                row.erase(begin, count);
            }
            c.m = static_cast<std::int32_t>(columns - count);
            return emit(std::move(c));
        }
        return false;
    })) {
        return true;
    }
    if (in.text != layout::rows) {
        instance c = in;
        c.text = layout::rows;
        if (emit(std::move(c))) {
            return true;
        }
    }
    for (std::size_t r = 0; r < in.grid.size(); ++r) {
        for (std::size_t col = 0; col < columns; ++col) {
            const char ch = in.grid[r][col];
            for (char plain : {'.', '#'}) {
                if (ch != plain && !(plain == '#' && ch == '.')) {
                    instance c = in;
                    c.grid[r][col] = plain;
                    if (emit(std::move(c))) {
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

}  // namespace stamp_instances
