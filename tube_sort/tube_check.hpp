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
// Blank lines are ignored, also before the count line. Malformed files give a reason too,
// never a crash: the answer is read byte by byte and replayed as it is read, neither a
// line nor a token stored whole, so its size costs no memory. A token quoted in a reason
// is cut to 40 bytes, its control characters and bytes that are not UTF-8 escaped. A file
// that cannot be read (a directory, a device error) is no verdict: check throws
// suite::read_error, and storage that runs out (the puzzle's tables) std::bad_alloc.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <istream>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "suite/input.hpp"
#include "suite/utf8.hpp"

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

// A token of the answer is quoted in a reason by its first quoted_bytes bytes.
constexpr std::size_t quoted_bytes = 40;

inline bool blank_in_line(int ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\v' || ch == '\f'; }

// The length of the UTF-8 sequence at text[i] when it is a well-formed encoding of a
// character that is not a control character (C1 controls, U+0080 .. U+009F, included);
// 0 when it is not.
inline std::size_t printable_utf8(std::string_view text, std::size_t i)
{
    const suite::utf8_char c = suite::utf8_at(text, i);
    return c.code > 0x9f ? c.length : 0;
}

// `text` as it can be shown on a terminal or in a judge's message: printable ASCII and
// well-formed UTF-8 as they are, a backslash doubled, and every other byte (control
// characters, bytes that are not UTF-8) as \xHH.
inline std::string escaped(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            out += "\\\\";
            ++i;
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
            ++i;
        } else if (const std::size_t length = printable_utf8(text, i); length > 0) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            const char* const hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xfu];
            ++i;
        }
    }
    return out;
}

// One line of the answer as it is read: its tokens are counted and read as signed 64-bit
// integers (an optional '-' and decimal digits, as std::from_chars reads them) digit by
// digit, so neither a line nor a token is ever stored whole, whatever its length.
struct scanned_line {
    std::int64_t tokens = 0;                  // tokens on the line, up to the first bad one
    std::array<std::int64_t, 2> numbers{};    // the first two of them
    bool bad = false;                         // a token is not an integer
    std::string bad_token;                    // its first quoted_bytes bytes
};

// Reads one line (up to '\n' or the end of input) from `in` into `line`; false when the
// input has ended before the line's first byte.
inline bool scan_line(std::streambuf& in, scanned_line& line)
{
    using traits = std::streambuf::traits_type;
    line.tokens = 0;
    line.bad = false;
    line.bad_token.clear();
    int ch = in.sbumpc();
    if (ch == traits::eof()) {
        return false;
    }
    constexpr std::uint64_t most = std::uint64_t{1} << 63;   // |INT64_MIN|
    auto in_token = [](int c) { return c != traits::eof() && c != '\n' && !blank_in_line(c); };
    for (;;) {
        while (blank_in_line(ch)) {
            ch = in.sbumpc();
        }
        if (!in_token(ch)) {
            return true;
        }
        if (line.bad) {   // the line's verdict is known: the rest is only skipped
            ch = in.sbumpc();
            continue;
        }
        std::array<char, quoted_bytes> head;   // the token's first bytes
        std::size_t head_size = 0;
        const bool negative = ch == '-';
        if (negative) {
            head[head_size++] = '-';
            ch = in.sbumpc();
        }
        bool digits = false, number = true;
        std::uint64_t magnitude = 0;   // past 2^63 it stays at 2^63 + 1, out of range either way
        for (; in_token(ch); ch = in.sbumpc()) {
            if (head_size < quoted_bytes) {
                head[head_size++] = static_cast<char>(ch);
            }
            const auto d = static_cast<unsigned>(ch - '0');
            if (d > 9) {
                number = false;
            } else {
                digits = true;
                if (magnitude < most / 10) {
                    magnitude = magnitude * 10 + d;
                } else {
                    magnitude = magnitude > most / 10 || d > most % 10 ? most + 1 : magnitude * 10 + d;
                }
            }
        }
        if (!number || !digits || magnitude > (negative ? most : most - 1)) {
            line.bad = true;
            line.bad_token.assign(head.data(), head_size);
            continue;
        }
        if (line.tokens < 2) {
            line.numbers[static_cast<std::size_t>(line.tokens)] =
                negative ? static_cast<std::int64_t>(std::uint64_t{0} - magnitude) : static_cast<std::int64_t>(magnitude);
        }
        ++line.tokens;
    }
}

inline verdict invalid(std::int64_t moves, std::string reason)
{
    return verdict{false, moves, std::move(reason)};
}

// Runs `read` with a failed read() or exhausted storage inside the stream's extractions
// coming out as themselves (suite::read_error naming `file`, std::bad_alloc) instead of
// as the end of the file.
template <class Read>
auto reading(std::istream& in, std::string_view file, Read&& read)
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
    if (answer.rdbuf() == nullptr) {
        return detail::invalid(0, "the answer is empty");
    }
    std::streambuf& in = *answer.rdbuf();

    // Blank lines are skipped everywhere, also before the count line.
    scanned_line line;
    std::int64_t number = 0;
    auto where = [&number] { return "line " + std::to_string(number); };   // built only for a reason
    auto bad_token = [&] { return where() + ": '" + escaped(line.bad_token) + "' is not an integer"; };
    do {
        if (!scan_line(in, line)) {
            return detail::invalid(0, "the answer is empty");
        }
        ++number;
    } while (line.tokens == 0 && !line.bad);
    if (line.bad) {
        return detail::invalid(0, bad_token());
    }
    if (line.tokens != 1 || line.numbers[0] < 0) {
        return detail::invalid(0, where() + " must hold the number of moves");
    }
    const std::int64_t declared = line.numbers[0];

    std::int64_t moves = 0;
    while (scan_line(in, line)) {
        ++number;
        if (line.bad) {
            return detail::invalid(moves, bad_token());
        }
        if (line.tokens == 0) {
            continue;
        }
        if (line.tokens != 2) {
            return detail::invalid(moves, where() + ": a move is two tube numbers");
        }
        const std::int64_t from = line.numbers[0];
        const std::int64_t to = line.numbers[1];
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

// Replays `answer` on the puzzle `start`; a read error names the answer `name`.
inline verdict check(const puzzle& start, std::istream& answer, std::string_view name = "the answer")
{
    return detail::reading(answer, name, [&] { return detail::replay(start, answer); });
}

// Reads a puzzle, a read error naming it `name`.
inline puzzle read_puzzle(std::istream& in, std::string_view name)
{
    return detail::reading(in, name, [&] { return read_puzzle(in); });
}

// Reads the puzzle, then replays the answer; a malformed puzzle is a reason too.
inline verdict check(std::istream& puzzle_text, std::istream& answer)
{
    puzzle start;
    try {
        start = read_puzzle(puzzle_text, "the puzzle");
    } catch (const suite::read_error&) {
        throw;
    } catch (const suite::input_error& e) {
        return detail::invalid(0, std::string("the puzzle is malformed: ") + e.what());
    }
    return check(start, answer);
}

}  // namespace tube_check
