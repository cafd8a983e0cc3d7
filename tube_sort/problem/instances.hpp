// Tube puzzles: the tubes, their text, the shapes the tests, the benchmarks and the tools
// generate (built from the colour graph's cycles, or dealt at random), reading a text
// back as tube-sort must (the validator), and the smaller puzzles a shrinker tries. One
// generator for the whole tree; GTest-free.
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/instance_kit.hpp"
#include "tube_sort/problem/validator.hpp"

namespace tube_instances {

using tube_validator::instance;   // the tubes, each (bottom colour, top colour)
using tube_validator::tube;

inline std::string render(const instance& tubes)
{
    std::string s = std::to_string(tubes.size()) + "\n";
    for (const auto& [x, y] : tubes) {
        s += std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    return s;
}

// How the edges of one cycle of the colour graph (colours are vertices, a tube is an
// edge from its bottom colour to its top colour) are directed.
enum class cycle_shape { loop, directed, one_chain, alternating, random };

// Appends one cycle of `length` tubes over fresh colours first .. first + length - 1.
// Going round the cycle, tube i joins colour i and colour i + 1.
inline void add_cycle(instance& tubes, int first, int length, cycle_shape s, support::rng& g)
{
    if (length == 1 || s == cycle_shape::loop) {
        for (int i = 0; i < length; ++i) {
            tubes.emplace_back(first + i, first + i);
        }
        return;
    }
    // one_chain: colour 0 on top twice, colour `low` at the bottom twice, every edge
    // pointing along the cycle towards colour 0.
    const int low = static_cast<int>(g.uniform(1, length - 1));
    for (int i = 0; i < length; ++i) {
        const int a = first + i;
        const int b = first + (i + 1) % length;
        bool forward = true;   // a at the bottom, b on top
        switch (s) {
        case cycle_shape::directed: forward = true; break;
        case cycle_shape::one_chain: forward = i >= low; break;
        case cycle_shape::alternating: forward = i % 2 == 0; break;
        default: forward = g.chance(1, 2); break;
        }
        tubes.push_back(forward ? tube{a, b} : tube{b, a});
    }
}

// Renames the colours at random and shuffles the tubes (which also reorders the holders).
inline void scramble(instance& tubes, support::rng& g)
{
    const int n = static_cast<int>(tubes.size());
    std::vector<int> name(static_cast<std::size_t>(n) + 1);
    std::iota(name.begin(), name.end(), 0);
    for (int i = n; i > 1; --i) {
        std::swap(name[static_cast<std::size_t>(i)], name[static_cast<std::size_t>(g.uniform(1, i))]);
    }
    g.shuffle(tubes);
    for (auto& [x, y] : tubes) {
        x = name[static_cast<std::size_t>(x)];
        y = name[static_cast<std::size_t>(y)];
    }
}

// A puzzle of cycles of the given shape (a random shape each when `mixed`), with lengths
// up to max_length, n tubes in all.
inline instance cycles_puzzle(int n, int max_length, cycle_shape s, bool mixed, support::rng& g)
{
    static const std::vector<cycle_shape> all = {cycle_shape::loop, cycle_shape::directed, cycle_shape::one_chain,
                                                 cycle_shape::alternating, cycle_shape::random};
    instance tubes;
    int used = 0;
    while (used < n) {
        const int length = static_cast<int>(g.uniform(1, std::min(max_length, n - used)));
        add_cycle(tubes, used + 1, length, mixed ? g.pick(all) : s, g);
        used += length;
    }
    scramble(tubes, g);
    return tubes;
}

// One cycle through all n colours, scrambled.
inline instance one_cycle(int n, cycle_shape s, support::rng& g)
{
    instance tubes;
    add_cycle(tubes, 1, n, s, g);
    scramble(tubes, g);
    return tubes;
}

// Any puzzle: the 2n balls dealt at random.
inline instance dealt_puzzle(int n, support::rng& g)
{
    std::vector<int> balls;
    balls.reserve(2 * static_cast<std::size_t>(n));
    for (int c = 1; c <= n; ++c) {
        balls.insert(balls.end(), {c, c});
    }
    g.shuffle(balls);
    instance tubes;
    for (int i = 0; i < n; ++i) {
        tubes.emplace_back(balls[static_cast<std::size_t>(2 * i)], balls[static_cast<std::size_t>(2 * i + 1)]);
    }
    return tubes;
}

enum class shape { dealt, cycles, loops, directed, one_chain, alternating, random_cycles, one_cycle, long_chain, short_cycles, count };

// The shapes, each with its name and what it hits, in the enum's order (the first is the
// default); the generator makes the value of the row a name picks.
inline constexpr instance_kit::shape_entry<shape> shape_table[] = {
    {shape::dealt, "dealt", "the 2n balls dealt at random: sorted tubes, chains and cycles mixed (the benchmark's "
                            "random pairing)"},
    {shape::cycles, "cycles", "cycles of the colour graph of mixed kinds (sorted, directed, one chain, alternating, "
                              "random), one long or many short"},
    {shape::loops, "loops", "every tube already holding two balls of one colour"},
    {shape::directed, "directed", "directed cycles only (no colour on top twice): the cycle phase alone"},
    {shape::one_chain, "one-chain", "cycles each with one colour on top twice and one at the bottom twice"},
    {shape::alternating, "alternating", "cycles whose tubes alternate direction: many colours on top twice"},
    {shape::random_cycles, "random-cycles", "cycles with every tube turned at random"},
    {shape::one_cycle, "one-cycle", "one directed cycle through every colour (the benchmark's single cycle)"},
    {shape::long_chain, "long-chain", "one cycle through every colour with a single chain"},
    {shape::short_cycles, "short-cycles", "many cycles of up to 8 tubes of mixed kinds"},
};
static_assert(instance_kit::in_enum_order(shape_table), "shape_table has one row for each shape before count, in the enum's order");

inline const std::vector<instance_kit::shape_info>& shapes()
{
    static const std::vector<instance_kit::shape_info> list = instance_kit::shape_list(shape_table);
    return list;
}

inline instance make(support::rng& g, std::int64_t count, shape s)
{
    const int n = static_cast<int>(count);
    // One long cycle now and then, else many short ones (as the shaped tests choose).
    auto max_length = [&] { return static_cast<int>(g.chance(1, 3) ? std::max(n, 1) : g.uniform(1, 6)); };
    switch (s) {
    case shape::dealt: return dealt_puzzle(n, g);
    case shape::cycles: return cycles_puzzle(n, max_length(), cycle_shape::random, true, g);
    case shape::loops: return cycles_puzzle(n, max_length(), cycle_shape::loop, false, g);
    case shape::directed: return cycles_puzzle(n, max_length(), cycle_shape::directed, false, g);
    case shape::one_chain: return cycles_puzzle(n, max_length(), cycle_shape::one_chain, false, g);
    case shape::alternating: return cycles_puzzle(n, max_length(), cycle_shape::alternating, false, g);
    case shape::random_cycles: return cycles_puzzle(n, max_length(), cycle_shape::random, false, g);
    case shape::one_cycle: return one_cycle(n, cycle_shape::directed, g);
    case shape::long_chain: return one_cycle(n, cycle_shape::one_chain, g);
    case shape::short_cycles: return cycles_puzzle(n, 8, cycle_shape::random, true, g);
    case shape::count:   // no shape: the number of them
        break;
    }
    return {};
}

// A random tube count up to `limit`: small most of the time, up to the limit sometimes.
inline std::int64_t pick_count(support::rng& g, std::int64_t limit)
{
    if (limit <= 0) {
        return 0;
    }
    return g.chance(1, 4) ? g.uniform(std::min<std::int64_t>(limit, 13), limit) : g.uniform(0, std::min<std::int64_t>(limit, 12));
}

// The text as tube-sort (and tube-check, for its puzzle) must read it: the validator's
// verdict.
inline instance_kit::parsed<instance> parse(std::string_view text) { return tube_validator::validate(text); }

// The puzzle without colour c: its two balls leave, the tubes they leave half-full are
// joined into one (or their tube goes, when both were in one), and the colours above c
// move down by one. Always a puzzle again.
inline instance without_colour(const instance& tubes, int c)
{
    instance out;
    int kept = -1;   // the other ball of the first tube that held c
    for (const auto& [x, y] : tubes) {
        if (x != c && y != c) {
            out.emplace_back(x, y);
            continue;
        }
        if (x == c && y == c) {
            continue;
        }
        const int other = x == c ? y : x;
        if (kept < 0) {
            kept = other;
        } else {
            out.emplace_back(kept, other);
        }
    }
    for (auto& [x, y] : out) {
        x -= x > c;
        y -= y > c;
    }
    return out;
}

// Smaller puzzles to try: without one colour (larger colours first gone in blocks), then
// with one tube turned over.
template <class Emit>
bool smaller(const instance& tubes, Emit&& emit)
{
    const int n = static_cast<int>(tubes.size());
    if (instance_kit::removals(tubes.size(), [&](std::size_t begin, std::size_t count) {
        instance c = tubes;
        for (std::size_t k = begin + count; k > begin; --k) {
            c = without_colour(c, static_cast<int>(k));   // colours above k stay put meanwhile
        }
        return emit(std::move(c));
    })) {
        return true;
    }
    for (int i = 0; i < n; ++i) {
        const auto [x, y] = tubes[static_cast<std::size_t>(i)];
        if (x != y) {
            instance c = tubes;
            c[static_cast<std::size_t>(i)] = {y, x};
            if (emit(std::move(c))) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace tube_instances
