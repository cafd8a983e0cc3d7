// Pieces every room's instance generator (<room>/problem/instances.hpp) is built from:
// instance sizes, named shapes, the result of reading an instance text (each room's
// validator reads it: toolkit/strict_scan.hpp), and the candidate steps a shrinker tries
// (fewer items, smaller numbers).
// GTest-free: the tests, the benchmarks, instance-gen and solver-stress all use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/rng.hpp"

namespace instance_kit {

// The size of an instance: its main count (values, points, tubes, rows, ring length, n)
// and, for problems with two, the second one (queries, columns, query length).
struct dims {
    std::int64_t first = 0;
    std::int64_t second = 0;
};

// A named shape of instances and what it hits, in one line.
struct shape_info {
    std::string_view name;
    std::string_view what;
};

// One row of a room's table of shapes: the enum value, its name and what it hits. The
// table is the one place a shape gets its name, and the generator makes the value of the
// row a name picks, whatever the order.
template <class Shape>
struct shape_entry {
    Shape value;
    std::string_view name;
    std::string_view what;
};

// Whether a table of shapes has one row for each value of its enum, in the enum's order
// (0, 1, 2, ..., so that the first row is the default shape and a shape's position in the
// list is its value), each with a name of its own: what each room's static_assert holds.
// Every shape enum ends with `count`, which is no shape but the number of them, so that a
// value added to the enum without a row of the table is refused too.
template <class Shape, std::size_t N>
constexpr bool in_enum_order(const shape_entry<Shape> (&table)[N])
{
    if (N != static_cast<std::size_t>(Shape::count)) {
        return false;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(table[i].value) != i || table[i].name.empty()) {
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (table[j].name == table[i].name) {
                return false;
            }
        }
    }
    return true;
}

// The names and descriptions of a table of shapes, in its order.
template <class Shape, std::size_t N>
std::vector<shape_info> shape_list(const shape_entry<Shape> (&table)[N])
{
    std::vector<shape_info> list;
    for (const auto& row : table) {
        list.push_back({row.name, row.what});
    }
    return list;
}

// The result of reading an instance text: the instance, or why the programs refuse it.
template <class Instance>
struct parsed {
    std::optional<Instance> instance;
    std::string why;
};

// The rooms' smaller(instance, emit) hand a shrinker its candidates one at a time, in
// their order, each built only when its turn comes: emit(candidate) returns true to end
// the walk, and smaller returns whether it was ended so. (A list of all candidates of an
// instance of n values would hold some 40 n copies of it.)

// Shrinking candidates for a list: the list with one block of items removed, larger
// blocks first (halves, quarters, ... single items). `emit(begin, count)` is called per
// block until it returns true; returns whether it did.
template <class Emit>
bool removals(std::size_t size, Emit&& emit)
{
    for (std::size_t block = size; block >= 1; block /= 2) {
        for (std::size_t begin = 0; begin < size; begin += block) {
            if (emit(begin, std::min(block, size - begin))) {
                return true;
            }
        }
        if (block == 1) {
            break;
        }
    }
    return false;
}

// `items` without [begin, begin + count).
template <class T>
std::vector<T> without(const std::vector<T>& items, std::size_t begin, std::size_t count)
{
    std::vector<T> rest(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(begin));
    rest.insert(rest.end(), items.begin() + static_cast<std::ptrdiff_t>(begin + count), items.end());
    return rest;
}

// Smaller numbers to try in place of x, nearest to 0 first: 0, 1 (or -1), then x moved
// toward 0 by half its magnitude, a quarter, an eighth, ... and by one (each only when it
// differs from x and from the ones before). Taking the first that still fails, again and
// again, comes down to the smallest failing magnitude in about log2 |x| steps per bit.
inline std::vector<std::int64_t> smaller_numbers(std::int64_t x)
{
    std::vector<std::int64_t> out;
    auto add = [&](std::int64_t y) {
        if (y == x) {
            return;
        }
        for (std::int64_t z : out) {
            if (z == y) {
                return;
            }
        }
        out.push_back(y);
    };
    add(0);
    if (x != 0) {
        add(x < 0 ? -1 : 1);
    }
    for (int k = 1; k < 63; ++k) {
        const std::int64_t step = x / (std::int64_t{1} << k);   // rounds toward 0, keeps the sign
        if (step == 0) {
            break;
        }
        add(x - step);
    }
    add(x < 0 ? x + 1 : x - 1);
    return out;
}

}  // namespace instance_kit
