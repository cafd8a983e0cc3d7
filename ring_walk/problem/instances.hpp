// Ring-walk instances: n, the ring word and the query word with the blanks between them,
// their text, the shapes the tests, the benchmarks and the tools generate, reading a text
// back as ring-walk must (the validator), and the smaller instances a shrinker tries.
// One generator for the whole tree; GTest-free.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ring_walk/problem/validator.hpp"
#include "toolkit/instance_kit.hpp"

namespace ring_instances {

using instance_kit::dims;   // first: ring length, second: query length (each at least 1)

struct instance {
    std::int64_t n = 0;   // steps that count: at most the ring's length
    std::string ring;     // one word: at least one character, no blanks
    std::string query;
    std::string gaps[3] = {"\n", "\n", "\n"};   // after n, after the ring, after the query
};

inline std::string render(const instance& in)
{
    return std::to_string(in.n) + in.gaps[0] + in.ring + in.gaps[1] + in.query + in.gaps[2];
}

enum class shape { mixed, forward, short_n, one_char, high_bytes, repeats, count };

// The shapes, each with its name and what it hits, in the enum's order (the first is the
// default); the generator makes the value of the row a name picks.
inline constexpr instance_kit::shape_entry<shape> shape_table[] = {
    {shape::mixed, "mixed", "alphabets of 1 to 4 characters with bytes above 127, NUL and control bytes; repeated "
                            "characters; n below the ring's length or <= 0 now and then; queries that walk the ring "
                            "forward or are random; varied blanks"},
    {shape::forward, "forward", "the benchmark's: a ring over 16 letters, a query that walks it forward with rare "
                                "jumps (mostly YES, the whole query scanned)"},
    {shape::short_n, "short-n", "n below the ring's length (the step back to the first character is missing), or n <= 0"},
    {shape::one_char, "one-char", "a one-character query (always YES)"},
    {shape::high_bytes, "high-bytes", "characters from bytes above 127, NUL and control bytes only"},
    {shape::repeats, "repeats", "a ring of one or two characters repeated: few distinct steps"},
};
static_assert(instance_kit::in_enum_order(shape_table), "shape_table has one row for each shape before count, in the enum's order");

inline const std::vector<instance_kit::shape_info>& shapes()
{
    static const std::vector<instance_kit::shape_info> list = instance_kit::shape_list(shape_table);
    return list;
}

namespace detail {

inline const std::vector<char>& pool()
{
    static const std::vector<char> chars = {'a', 'b', 'c', 'z', '0', '-', '\0', '\x7f', '\x80', '\xff', '\xc3', '\x01', '\x81'};
    return chars;
}

inline const std::vector<char>& high_pool()
{
    static const std::vector<char> chars = {'\0', '\x01', '\x1b', '\x7f', '\x80', '\x81', '\xc3', '\xfe', '\xff'};
    return chars;
}

inline const std::vector<std::string>& blanks()
{
    static const std::vector<std::string> list = {" ", "\n", "\t", "\r\n", "  \n "};
    return list;
}

// A query of `length` that walks the ring forward from a random position, jumping to
// a random position with probability 1 / jump_odds per step.
inline std::string walk(support::rng& g, const std::string& ring, std::int64_t length, std::uint64_t jump_odds)
{
    std::string q;
    q.reserve(static_cast<std::size_t>(length));
    const auto len = static_cast<std::int64_t>(ring.size());
    auto at = g.uniform(0, len - 1);
    for (std::int64_t j = 0; j < length; ++j) {
        q += ring[static_cast<std::size_t>(at)];
        at = g.chance(1, jump_odds) ? g.uniform(0, len - 1) : (at + 1) % len;
    }
    return q;
}

}  // namespace detail

// A ring of size.first characters and a query of size.second (each at least 1).
inline instance make(support::rng& g, dims size, shape s)
{
    using namespace detail;
    const std::int64_t len = std::max<std::int64_t>(size.first, 1);
    const std::int64_t qlen = std::max<std::int64_t>(size.second, 1);
    instance in;
    std::vector<char> alphabet;
    switch (s) {
    case shape::forward: alphabet = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p'}; break;
    case shape::high_bytes:
        for (auto letters = g.uniform(1, 4); letters > 0; --letters) {
            alphabet.push_back(g.pick(high_pool()));
        }
        break;
    case shape::repeats: alphabet = {g.pick(pool()), g.pick(pool())}; break;
    default:
        for (auto letters = g.uniform(1, 4); letters > 0; --letters) {
            alphabet.push_back(g.pick(pool()));
        }
        break;
    }
    in.ring.reserve(static_cast<std::size_t>(len));
    if (s == shape::repeats) {
        const auto period = g.uniform(1, 2);
        for (std::int64_t i = 0; i < len; ++i) {
            in.ring += alphabet[static_cast<std::size_t>(i % period)];
        }
    } else {
        for (std::int64_t i = 0; i < len; ++i) {
            in.ring += g.pick(alphabet);
        }
    }
    in.n = len;
    if (s == shape::short_n) {
        in.n = g.uniform(-2, len - 1);
    } else if (s == shape::mixed && g.chance(1, 3)) {
        in.n = g.uniform(-2, len);
    }

    const std::int64_t query_length = s == shape::one_char ? 1 : qlen;
    if (s == shape::forward) {
        in.query = walk(g, in.ring, query_length, 1000);
    } else if (g.chance(1, 2)) {   // half the queries follow the ring, so the answer is often YES
        in.query = walk(g, in.ring, query_length, 8);
    } else {
        for (std::int64_t j = 0; j < query_length; ++j) {
            in.query += g.pick(alphabet);
        }
    }
    if (s == shape::mixed || s == shape::short_n || s == shape::high_bytes) {
        for (std::string& gap : in.gaps) {
            gap = g.pick(blanks());
        }
    }
    return in;
}

// Random sizes up to `limit`: rings of 1 or 2 characters now and then, one-character
// queries now and then.
inline dims pick_dims(support::rng& g, dims limit)
{
    const std::int64_t len = g.chance(1, 5) ? g.uniform(1, 2) : g.uniform(1, std::max<std::int64_t>(limit.first, 1));
    const std::int64_t qlen = g.chance(1, 5) ? 1 : g.uniform(2, std::max<std::int64_t>(limit.second, 2));
    return {std::min(len, std::max<std::int64_t>(limit.first, 1)), std::min(qlen, std::max<std::int64_t>(limit.second, 1))};
}

// The text as ring-walk must read it: the validator's verdict (the blanks between the
// fields are not kept: the instance is rendered with line breaks).
inline instance_kit::parsed<instance> parse(std::string_view text)
{
    auto read = ring_validator::validate(text);
    instance_kit::parsed<instance> out{std::nullopt, std::move(read.why)};
    if (read.instance) {
        out.instance = instance{read.instance->n, std::move(read.instance->ring), std::move(read.instance->query)};
    }
    return out;
}

// Smaller instances to try: a shorter query, a shorter ring (n cut with it), a smaller
// n, plain letters in place of odd bytes, plain blanks.
template <class Emit>
bool smaller(const instance& in, Emit&& emit)
{
    if (instance_kit::removals(in.query.size(), [&](std::size_t begin, std::size_t count) {
        if (count < in.query.size()) {
            instance c = in;
            c.query.erase(begin, count);
            return emit(std::move(c));
        }
        return false;
    })) {
        return true;
    }
    if (instance_kit::removals(in.ring.size(), [&](std::size_t begin, std::size_t count) {
        if (count < in.ring.size()) {
            instance c = in;
            c.ring.erase(begin, count);
            c.n = std::min<std::int64_t>(c.n, static_cast<std::int64_t>(c.ring.size()));
            return emit(std::move(c));
        }
        return false;
    })) {
        return true;
    }
    for (std::int64_t y : instance_kit::smaller_numbers(in.n)) {
        instance c = in;
        c.n = y;
        if (emit(std::move(c))) {
            return true;
        }
    }
    // Each distinct character of either word, replaced everywhere by 'a' or 'b'.
    std::string seen;
    for (char ch : in.ring + in.query) {
        if (seen.find(ch) != std::string::npos || ch == 'a' || ch == 'b') {
            continue;
        }
        seen += ch;
        for (char plain : {'a', 'b'}) {
            instance c = in;
            std::replace(c.ring.begin(), c.ring.end(), ch, plain);
            std::replace(c.query.begin(), c.query.end(), ch, plain);
            if (emit(std::move(c))) {
                return true;
            }
        }
    }
    if (in.gaps[0] != "\n" || in.gaps[1] != "\n" || in.gaps[2] != "\n") {
        instance c = in;
        c.gaps[0] = c.gaps[1] = c.gaps[2] = "\n";
        if (emit(std::move(c))) {
            return true;
        }
    }
    return false;
}

}  // namespace ring_instances
