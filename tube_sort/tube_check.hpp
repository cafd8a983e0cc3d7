// Replays a move list on a two-ball tube puzzle and says whether it sorts the puzzle.
//
// The puzzle is in tube-sort's input format; the answer in its output format: a line with
// the move count k, then lines "from to" (1-based tubes, tube n + 1 the one that starts
// empty). The answer is valid when
//  - the count line matches the number of moves that follow,
//  - every move takes the top ball of a non-empty tube onto another tube holding fewer
//    than two balls, and no move touches a tube that started with two balls of one colour,
//  - at the end every tube holds two balls of one colour or nothing, and exactly one
//    tube is empty.
// Malformed files give a reason too, never a crash: the answer is read line by line and
// replayed as it is read, so its size costs no memory beyond one line. A file that cannot
// be read (a directory, a device error) is no verdict: check throws suite::read_error,
// and a line too long to store comes out as std::bad_alloc.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <istream>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "suite/input.hpp"

namespace tube_check {

struct tube {
    std::array<std::int32_t, 2> ball{};   // bottom first
    std::int32_t size = 0;
};

struct puzzle {
    std::int32_t n = 0;
    std::vector<tube> tubes;   // n + 1 entries; the last starts empty
};

// Reads a puzzle; throws suite::input_error when the text is not one.
inline puzzle read_puzzle(std::istream& in)
{
    puzzle p;
    p.n = suite::read_int<std::int32_t>(in, "n");
    suite::require(p.n >= 0, "n is negative");
    suite::require(p.n < std::numeric_limits<std::int32_t>::max(), "n is too large");
    const auto n = static_cast<std::size_t>(p.n);
    p.tubes.reserve(std::min<std::size_t>(n, 1 << 16) + 1);
    for (std::size_t i = 0; i < n; ++i) {
        tube t{{}, 2};
        for (auto& c : t.ball) {
            c = suite::read_int<std::int32_t>(in, "a colour");
            if (c < 1 || c > p.n) {
                suite::fail("colour " + std::to_string(c) + " is outside 1 .. " + std::to_string(p.n));
            }
        }
        p.tubes.push_back(t);
    }
    p.tubes.push_back(tube{});
    std::vector<std::uint8_t> count(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        for (const auto c : p.tubes[i].ball) {
            if (++count[static_cast<std::size_t>(c)] > 2) {
                suite::fail("colour " + std::to_string(c) + " occurs more than twice");
            }
        }
    }
    return p;
}

struct verdict {
    bool valid = false;
    std::int64_t moves = 0;   // moves replayed
    std::string reason;       // why the answer is not valid
};

namespace detail {

// Splits a line into blank-separated tokens and reads each as a signed 64-bit integer.
// Returns false, with `bad` set to the offending token, when one is not.
inline bool numbers(std::string_view line, std::vector<std::int64_t>& out, std::string& bad)
{
    out.clear();
    std::size_t i = 0;
    auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\v' || ch == '\f'; };
    while (i < line.size()) {
        while (i < line.size() && blank(line[i])) {
            ++i;
        }
        std::size_t j = i;
        while (j < line.size() && !blank(line[j])) {
            ++j;
        }
        if (j == i) {
            break;
        }
        const std::string_view token = line.substr(i, j - i);
        std::int64_t value = 0;
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (ec != std::errc{} || end != token.data() + token.size()) {
            bad = std::string(token.substr(0, 40));
            return false;
        }
        out.push_back(value);
        i = j;
    }
    return true;
}

inline verdict invalid(std::int64_t moves, std::string reason)
{
    return verdict{false, moves, std::move(reason)};
}

// Runs `read` with a failed read() or exhausted storage inside the stream's extractions
// coming out as themselves (suite::read_error naming `file`, std::bad_alloc) instead of
// as the end of the file.
template <class Read>
auto reading(std::istream& in, const char* file, Read&& read)
{
    try {
        const suite::detail::exceptions_on_bad passed_on(in);
        return read();
    } catch (const std::ios_base::failure& e) {
        const bool told = e.code().category() == std::system_category();
        throw suite::read_error(std::string(file) + " cannot be read" + (told ? ": " + e.code().message() : ""));
    }
}

// What check(start, answer) does, inside `reading`.
inline verdict replay(const puzzle& start, std::istream& answer)
{
    std::vector<tube> tubes = start.tubes;
    const std::int64_t count = static_cast<std::int64_t>(tubes.size());
    std::vector<bool> finished(tubes.size());
    for (std::size_t t = 0; t < tubes.size(); ++t) {
        finished[t] = tubes[t].size == 2 && tubes[t].ball[0] == tubes[t].ball[1];
    }

    std::string line;
    std::vector<std::int64_t> tokens;
    std::string bad;
    if (!std::getline(answer, line)) {
        return detail::invalid(0, "the answer is empty");
    }
    if (!detail::numbers(line, tokens, bad)) {
        return detail::invalid(0, "line 1: '" + bad + "' is not an integer");
    }
    if (tokens.size() != 1 || tokens[0] < 0) {
        return detail::invalid(0, "line 1 must hold the number of moves");
    }
    const std::int64_t declared = tokens[0];

    std::int64_t moves = 0;
    for (std::int64_t number = 2; std::getline(answer, line); ++number) {
        // Built only when a reason is given.
        auto where = [number] { return "line " + std::to_string(number); };
        if (!detail::numbers(line, tokens, bad)) {
            return detail::invalid(moves, where() + ": '" + bad + "' is not an integer");
        }
        if (tokens.empty()) {
            continue;
        }
        if (tokens.size() != 2) {
            return detail::invalid(moves, where() + ": a move is two tube numbers");
        }
        const std::int64_t from = tokens[0];
        const std::int64_t to = tokens[1];
        auto move = [&] { return where() + ", move " + std::to_string(from) + " " + std::to_string(to); };
        for (const std::int64_t t : {from, to}) {
            if (t < 1 || t > count) {
                return detail::invalid(moves, move() + ": tube " + std::to_string(t) + " is outside 1 .. " + std::to_string(count));
            }
            if (finished[static_cast<std::size_t>(t - 1)]) {
                return detail::invalid(moves, move() + ": tube " + std::to_string(t) + " was sorted from the start");
            }
        }
        if (from == to) {
            return detail::invalid(moves, move() + ": a ball must go to another tube");
        }
        tube& a = tubes[static_cast<std::size_t>(from - 1)];
        tube& b = tubes[static_cast<std::size_t>(to - 1)];
        if (a.size == 0) {
            return detail::invalid(moves, move() + ": tube " + std::to_string(from) + " is empty");
        }
        if (b.size == 2) {
            return detail::invalid(moves, move() + ": tube " + std::to_string(to) + " already holds two balls");
        }
        b.ball[static_cast<std::size_t>(b.size++)] = a.ball[static_cast<std::size_t>(--a.size)];
        ++moves;
    }
    if (answer.bad()) {
        return detail::invalid(moves, "read error in the answer");
    }
    if (moves != declared) {
        return detail::invalid(moves, "the count line says " + std::to_string(declared) + " moves, but " +
                                          std::to_string(moves) + " follow");
    }

    std::int64_t empty = 0;
    for (std::size_t t = 0; t < tubes.size(); ++t) {
        const tube& x = tubes[t];
        if (x.size == 0) {
            ++empty;
        } else if (x.size == 1 || x.ball[0] != x.ball[1]) {
            return detail::invalid(moves, "tube " + std::to_string(t + 1) + " is not sorted at the end");
        }
    }
    if (empty != 1) {
        return detail::invalid(moves, std::to_string(empty) + " tubes are empty at the end");
    }
    return verdict{true, moves, ""};
}

}  // namespace detail

// Replays `answer` on the puzzle `start`.
inline verdict check(const puzzle& start, std::istream& answer)
{
    return detail::reading(answer, "the answer", [&] { return detail::replay(start, answer); });
}

// Reads the puzzle, then replays the answer; a malformed puzzle is a reason too.
inline verdict check(std::istream& puzzle_text, std::istream& answer)
{
    puzzle start;
    try {
        start = detail::reading(puzzle_text, "the puzzle", [&] { return read_puzzle(puzzle_text); });
    } catch (const suite::read_error&) {
        throw;
    } catch (const suite::input_error& e) {
        return detail::invalid(0, std::string("the puzzle is malformed: ") + e.what());
    }
    return check(start, answer);
}

}  // namespace tube_check
