// One limit of a problem's statement as data, and the line a statement writes it in
// ("1 ≤ n ≤ 200000", "op one of = ^ | &"). The standard library alone: the statement
// validators read it, and a validator is shipped as one self-contained source that
// builds with any C++17 compiler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace problems {

namespace limit_detail {

// The exponent of a power of two (v > 0, a single bit set).
inline int exponent(std::uint64_t v)
{
    int k = 0;
    while (v > 1) {
        v >>= 1;
        ++k;
    }
    return k;
}

inline bool power_of_two(std::uint64_t v) { return v != 0 && (v & (v - 1)) == 0; }

}  // namespace limit_detail

// One quantity of the problem's statement and its bounds, both inclusive, as a contest
// statement gives them: "1 <= n <= 200000", "-2^31 <= a_i < 2^31" (upper 2^31 - 1). A
// bound that is another quantity of the statement ("1 <= l <= n") names it in lower_is /
// upper_is, and `lower` / `upper` then hold the widest value that quantity may take, so
// that every bound can be read as a number. Where the statement gives no upper bound of
// a count, it is the problem's full size (statement_limits::full).
struct limit {
    std::string_view name;            // as the statement writes it: "n", "a_i", "|s|"
    std::int64_t lower = 0;
    std::int64_t upper = 0;
    std::string_view counts;          // what it counts, or what it is: "values", "each query's kind"
    std::string_view lower_is = {};   // the quantity that is the lower bound, where one is
    std::string_view upper_is = {};   // the quantity that is the upper bound, where one is
    std::int64_t multiple_of = 1;     // 2: the quantity is even
    std::string_view one_of = {};     // the tokens it may be, blank-separated ("= ^ | &"), for a symbol
    // The bytes each character of a word may be, for a limit on a word's characters
    // (`counts` then says them in words): single bytes and ranges "a-z", e.g. "!-~", ".#".
    std::string_view characters = {};
    std::string_view program = {};    // the one program the limit narrows further (empty: all of them)
};

// Whether byte `c` is one of a limit's `characters` ("!-~": a range; ".#": two bytes).
inline bool allows(std::string_view characters, unsigned char c)
{
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const auto low = static_cast<unsigned char>(characters[i]);
        if (i + 2 < characters.size() && characters[i + 1] == '-') {
            if (low <= c && c <= static_cast<unsigned char>(characters[i + 2])) {
                return true;
            }
            i += 2;
        } else if (c == low) {
            return true;
        }
    }
    return false;
}

// A bound as a statement writes it: powers of ten and two in their short forms.
inline std::string bound_text(std::int64_t v)
{
    // 10^k and +-2^k for the round bounds statements write so; other numbers in full.
    const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    const std::string sign = v < 0 ? "−" : "";
    if (magnitude >= (std::uint64_t{1} << 15) && limit_detail::power_of_two(magnitude)) {
        return sign + "2^" + std::to_string(limit_detail::exponent(magnitude));
    }
    std::uint64_t power = 1000000;
    for (int k = 6; k <= 18; ++k, power *= 10) {
        if (magnitude == power) {
            return sign + "10^" + std::to_string(k);
        }
    }
    return sign + std::to_string(magnitude);
}

// One limit in a line: "1 ≤ n ≤ 200000", "op one of = ^ | &", "the cells: `.` or `#` (...)".
inline std::string limit_text(const limit& l)
{
    if (!l.one_of.empty()) {
        return std::string(l.name) + " one of " + std::string(l.one_of);
    }
    if (!l.characters.empty()) {
        // "the cells: `.` or `#` (free or marked)", "...: `!` … `~` (printable ASCII, no blank)"
        std::string text = std::string(l.name) + ": ";
        const std::string_view c = l.characters;
        for (std::size_t i = 0; i < c.size(); ++i) {
            text += i ? " or " : "";
            if (i + 2 < c.size() && c[i + 1] == '-') {
                text += "`" + std::string(1, c[i]) + "` … `" + std::string(1, c[i + 2]) + "`";
                i += 2;
            } else {
                text += "`" + std::string(1, c[i]) + "`";
            }
        }
        return text + (l.counts.empty() ? "" : " (" + std::string(l.counts) + ")");
    }
    std::string text = (l.lower_is.empty() ? bound_text(l.lower) : std::string(l.lower_is)) + " ≤ " +
                       std::string(l.name);
    if (!l.upper_is.empty()) {
        text += " ≤ " + std::string(l.upper_is);
    } else if (const auto above = static_cast<std::uint64_t>(l.upper) + 1;
               l.upper >= (std::int64_t{1} << 15) - 1 && limit_detail::power_of_two(above)) {
        text += " < 2^" + std::to_string(limit_detail::exponent(above));   // 2^31 - 1 as "< 2^31"
    } else {
        text += " ≤ " + bound_text(l.upper);
    }
    if (l.multiple_of == 2) {
        text += ", even";
    } else if (l.multiple_of > 2) {
        text += ", a multiple of " + std::to_string(l.multiple_of);
    }
    return text;
}

}  // namespace problems
