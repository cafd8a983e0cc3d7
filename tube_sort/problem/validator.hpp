// Tube-sort's validator: which texts are puzzles for tube-sort (and for tube-check's
// puzzle file), read with the suite's strict scanner (toolkit/strict_scan.hpp) from the
// input format alone, never with the programs' own reading code, so that the judge sees
// a fault in it.
//
// The format: n, then n tubes "bottom top"; every number signed 32-bit. Refused: a read
// that fails (input that ends early, a token that is not a number, a number beyond 32
// bits), n < 0, n = 2147483647 (tube n + 1 must be a 32-bit number), a colour outside
// 1 .. n, or a colour on more than two balls (so each is on exactly two). Bytes after the
// last tube are not read.
//
// tube-check's second file, a move list in tube-sort's output format, is read by lines:
// blank lines are skipped anywhere; the first other line holds the move count alone, each
// later one two tube numbers "from to", tokens separated by ' ', '\t', '\r', '\v' or '\f' (a line ends at
// '\n' only). A number there is an optional '-' and decimal digits within signed 64 bits
// (no '+'). replay() replays such a list on a puzzle and says why it is not a solution;
// sorts() gives the reason alone.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/strict_scan.hpp"

namespace tube_validator {

using tube = std::pair<int, int>;   // (bottom colour, top colour), colours 1-based
using instance = std::vector<tube>;

inline instance_kit::parsed<instance> validate(std::string_view text)
{
    return strict_scan::validate<instance>(text, [](strict_scan::scanner& in) {
        const auto n = in.integer<std::int32_t>("n");
        if (n < 0) {
            strict_scan::refuse("n is negative");
        }
        if (n == std::numeric_limits<std::int32_t>::max()) {
            strict_scan::refuse("n is above 2147483646: tube n + 1 would not be a 32-bit number");
        }
        auto colour = [&](const char* what) {
            const auto c = in.integer<std::int32_t>(what);
            if (c < 1 || c > n) {
                strict_scan::refuse("colour " + std::to_string(c) + " is outside 1 .. " + std::to_string(n));
            }
            return c;
        };
        instance tubes;
        for (std::int32_t i = 0; i < n; ++i) {
            const int bottom = colour("a bottom colour");
            const int top = colour("a top colour");
            tubes.emplace_back(bottom, top);
        }
        std::vector<std::uint8_t> balls(static_cast<std::size_t>(n) + 1, 0);
        for (const auto& [bottom, top] : tubes) {
            for (const int c : {bottom, top}) {
                if (++balls[static_cast<std::size_t>(c)] > 2) {
                    strict_scan::refuse("colour " + std::to_string(c) + " occurs more than twice");
                }
            }
        }
        return tubes;
    });
}

namespace detail {

inline bool blank_in_line(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// A move-list number: an optional '-' and digits, within signed 64 bits.
inline std::optional<std::int64_t> move_number(std::string_view token)
{
    const bool negative = token.front() == '-';
    const std::string_view digits = token.substr(negative ? 1 : 0);
    if (digits.empty()) {
        return std::nullopt;
    }
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    std::uint64_t magnitude = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const auto d = static_cast<std::uint64_t>(c - '0');
        if (magnitude > (limit - d) / 10) {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + d;
    }
    return negative ? static_cast<std::int64_t>(std::uint64_t{0} - magnitude) : static_cast<std::int64_t>(magnitude);
}

// The numbers of one line, or none when a token is not a number.
inline std::optional<std::vector<std::int64_t>> line_numbers(std::string_view line)
{
    std::vector<std::int64_t> out;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && blank_in_line(line[i])) {
            ++i;
        }
        if (i == line.size()) {
            return out;
        }
        std::size_t j = i;
        while (j < line.size() && !blank_in_line(line[j])) {
            ++j;
        }
        const auto x = move_number(line.substr(i, j - i));
        if (!x) {
            return std::nullopt;
        }
        out.push_back(*x);
        i = j;
    }
}

}  // namespace detail

// A move list replayed on a puzzle: why it does not sort the puzzle (nothing when it does),
// and the moves replayed before the first fault, or all of them.
struct replayed {
    std::optional<std::string> fault;
    std::int64_t moves = 0;
};

inline replayed replay(const instance& puzzle, std::string_view answer)
{
    // Balls per tube, bottom first; tube n + 1 (index n) starts empty.
    std::vector<std::vector<int>> tubes;
    for (const auto& [bottom, top] : puzzle) {
        tubes.push_back({bottom, top});
    }
    tubes.emplace_back();
    const auto count = static_cast<std::int64_t>(tubes.size());
    auto done_at_start = [&](std::int64_t t) {   // two balls of one colour from the start
        const auto i = static_cast<std::size_t>(t - 1);
        return i < puzzle.size() && puzzle[i].first == puzzle[i].second;
    };

    std::int64_t declared = -1;   // none read yet
    std::int64_t moves = 0;
    std::int64_t line_no = 0;
    for (std::size_t at = 0; at < answer.size();) {
        const std::size_t end = std::min(answer.find('\n', at), answer.size());
        const std::string_view line = answer.substr(at, end - at);
        at = end + 1;
        ++line_no;
        const std::string where = "line " + std::to_string(line_no);
        const auto numbers = detail::line_numbers(line);
        if (!numbers) {
            return {where + ": a token is not an integer", moves};
        }
        if (numbers->empty()) {
            continue;
        }
        if (declared < 0) {
            if (numbers->size() != 1 || numbers->front() < 0) {
                return {where + " must hold the number of moves", moves};
            }
            declared = numbers->front();
            continue;
        }
        if (numbers->size() != 2) {
            return {where + ": a move is two tube numbers", moves};
        }
        const std::int64_t from = (*numbers)[0];
        const std::int64_t to = (*numbers)[1];
        for (const std::int64_t t : {from, to}) {
            if (t < 1 || t > count) {
                return {where + ": tube " + std::to_string(t) + " is outside 1 .. " + std::to_string(count), moves};
            }
            if (done_at_start(t)) {
                return {where + ": tube " + std::to_string(t) + " was sorted from the start", moves};
            }
        }
        auto& source = tubes[static_cast<std::size_t>(from - 1)];
        auto& target = tubes[static_cast<std::size_t>(to - 1)];
        if (from == to || source.empty() || target.size() == 2) {
            return {where + ": the move " + std::to_string(from) + " " + std::to_string(to) + " is not possible", moves};
        }
        target.push_back(source.back());
        source.pop_back();
        ++moves;
    }
    if (declared < 0) {
        return {"the answer is empty", 0};
    }
    if (moves != declared) {
        return {"the count line says " + std::to_string(declared) + " moves, but " + std::to_string(moves) + " follow", moves};
    }
    std::int64_t empty = 0;
    for (const auto& t : tubes) {
        if (t.empty()) {
            ++empty;
        } else if (t.size() == 1 || t[0] != t[1]) {
            return {"a tube is not sorted at the end", moves};
        }
    }
    if (empty != 1) {
        return {std::to_string(empty) + " tubes are empty at the end", moves};
    }
    return {std::nullopt, moves};
}

// Why the move list `answer` does not sort `puzzle`; nothing when it does.
inline std::optional<std::string> sorts(const instance& puzzle, std::string_view answer)
{
    return replay(puzzle, answer).fault;
}

}  // namespace tube_validator
