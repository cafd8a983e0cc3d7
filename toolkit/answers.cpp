/*
 * Compares two answers and words their first difference. fault lets a program's checker decide
 * when it has one and otherwise calls difference, which picks the token or the byte comparison by
 * mode. The message and the places of a token difference both come from lists cut by tokens, so
 * they part at the same index. The byte comparison asks the token one whether only blanks differ,
 * and then tries to name the kind of blank. The comparisons return nothing when the answers agree.
 */
#include "toolkit/answers.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace answers {

namespace {

bool blank(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// A text as a C string literal body (\n, \\, \", other bytes that do not print as \xHH),
// at most 120 bytes of it: every blank is visible, and so is a missing final newline.
std::string literal(std::string_view text) { return "\"" + problems::shown(text, 120) + "\""; }

std::string possessive(const std::string& name) { return name + "'s"; }

// A run of non-blank bytes and its place. text is a view into the answer, which must outlive the
// token; line and column count from 1, column in bytes.
struct token {
    std::string_view text;
    std::size_t line = 1, column = 1;
    std::size_t offset = 0;
};

std::vector<token> tokens(std::string_view text)
{
    std::vector<token> out;
    std::size_t line = 1, line_start = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\n') {
            ++line;
            line_start = ++i;
        } else if (blank(text[i])) {
            ++i;
        } else {
            const std::size_t b = i;
            while (i < text.size() && !blank(text[i])) {
                ++i;
            }
            out.push_back({text.substr(b, i - b), line, b - line_start + 1, b});
        }
    }
    return out;
}

// The loop runs to the longer list's length, so past the end of the shorter one the other still
// has a token to show.
std::optional<std::string> token_difference(std::string_view want, std::string_view got, const sides& who)
{
    const std::vector<token> a = tokens(want), b = tokens(got);
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i < a.size() && i < b.size() && a[i].text == b[i].text) {
            continue;
        }
        if (i >= b.size()) {
            return possessive(who.got) + " answer ends after " + std::to_string(b.size()) + " tokens; " +
                   possessive(who.expected) + " goes on at line " + std::to_string(a[i].line) + " with " +
                   literal(a[i].text);
        }
        if (i >= a.size()) {
            return possessive(who.expected) + " answer ends after " + std::to_string(a.size()) + " tokens; " +
                   possessive(who.got) + " goes on at line " + std::to_string(b[i].line) + " with " + literal(b[i].text);
        }
        // Both sides have a token i here. The place is the one in got, since the same token may
        // stand on another line in want.
        return "first difference at token " + std::to_string(i + 1) + " (line " + std::to_string(b[i].line) + ", column " +
               std::to_string(b[i].column) + "): " + who.expected + " prints " + literal(a[i].text) + ", " + who.got +
               " " + literal(b[i].text);
    }
    return std::nullopt;
}

}  // namespace

// The walk of token_difference, giving places instead of words: "1 2" against "1" gives index 1,
// an expected place at offset 2 and no got place.
std::optional<parting> first_parting(std::string_view expected, std::string_view got)
{
    const std::vector<token> a = tokens(expected), b = tokens(got);
    const auto place = [](const std::vector<token>& t, std::size_t i) -> std::optional<token_place> {
        if (i >= t.size()) {
            return std::nullopt;
        }
        return token_place{t[i].offset, t[i].text.size(), t[i].line, t[i].column};
    };
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i >= a.size() || i >= b.size() || a[i].text != b[i].text) {
            return parting{i, place(a, i), place(b, i)};
        }
    }
    return std::nullopt;
}

namespace {

// The line of `text` that holds byte `at`, with its newline.
std::string_view line_at(std::string_view text, std::size_t at)
{
    // A newline at `at` belongs to the line it ends, so the search starts one byte earlier; for 0
    // that would wrap round, hence the separate case.
    const auto begin = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;   // npos + 1 == 0
    const auto end = text.find('\n', at);
    return text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin + 1);
}

// What differs between two answers whose tokens agree, from the first differing byte on:
// a missing final newline, carriage returns, a blank at the end of a line or inside it,
// empty lines at the end.
std::string blanks_that_differ(std::string_view want, std::string_view got, std::size_t at, std::size_t line,
                               const sides& who)
{
    const std::string_view rest_want = want.substr(at), rest_got = got.substr(at);
    const std::string exp = possessive(who.expected), cand = possessive(who.got);
    const std::string line_no = std::to_string(line);
    const auto only = [](std::string_view t, char c) { return !t.empty() && t.find_first_not_of(c) == std::string_view::npos; };
    // Whether `rest` goes on with blanks up to the end of its line, where `other`'s line ends.
    const auto trailing_blank = [](std::string_view rest, std::string_view other) {
        // b counts the spaces and tabs that open rest. It is npos when nothing else follows, so
        // blanks that end the text without a newline fail this test and are left to starts_blank.
        const auto b = rest.find_first_not_of(" \t");
        return (other.empty() || other[0] == '\n') && b < rest.size() && rest[b] == '\n' && b > 0;
    };
    const auto starts_blank = [](std::string_view t) { return !t.empty() && (t[0] == ' ' || t[0] == '\t'); };
    const auto first_or_nothing = [](std::string_view t) {
        return t.empty() ? std::string("nothing") : literal(t.substr(0, 1));
    };
    if (want.size() == got.size() + 1 && want.back() == '\n' && rest_want == "\n") {
        return cand + " answer has no newline at the end";
    }
    // Tested before the newline case below: with want "1\n" and got "1\r\n" the rest of want is a
    // lone newline, which would otherwise be told as empty lines at the end.
    if (got.find('\r') != std::string_view::npos && want.find('\r') == std::string_view::npos) {
        return cand + " answer has carriage returns (CR)";
    }
    if (trailing_blank(rest_got, rest_want)) {
        return cand + " line " + line_no + " ends with a blank, " + exp + " does not";
    }
    if (trailing_blank(rest_want, rest_got)) {
        return exp + " line " + line_no + " ends with a blank, " + cand + " does not";
    }
    if (starts_blank(rest_got)) {
        return cand + " line " + line_no + " has a blank where " + exp + " has " + first_or_nothing(rest_want);
    }
    if (starts_blank(rest_want)) {
        return exp + " line " + line_no + " has a blank where " + cand + " has " + first_or_nothing(rest_got);
    }
    if (only(rest_got, '\n') || only(rest_want, '\n')) {
        return "empty lines at the end";
    }
    // No kind fits, as for "1\n\n2" against "1\n2"; the caller then says only that blanks differ.
    return "";
}

// Where two texts first differ byte by byte, with the line there of each shown with its
// blanks visible, and what the difference is when only blanks differ.
std::optional<std::string> exact_difference(std::string_view want, std::string_view got, const sides& who)
{
    if (want == got) {
        return std::nullopt;
    }
    // When one text is a prefix of the other, at stops at the shorter length and that side is told
    // as ending there.
    const std::size_t n = std::min(want.size(), got.size());
    std::size_t at = 0;
    while (at < n && want[at] == got[at]) {
        ++at;
    }
    std::size_t line = 1, column = 1;
    // The bytes before at are the same in both texts, so counting in want gives the place in got
    // too.
    for (std::size_t i = 0; i < at; ++i) {
        column = want[i] == '\n' ? 1 : column + 1;
        line += want[i] == '\n';
    }
    std::string s = "first differing byte at line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
    s += at < want.size() ? who.expected + " prints " + literal(line_at(want, at))
                          : possessive(who.expected) + " answer ends there";
    s += at < got.size() ? ", " + who.got + " " + literal(line_at(got, at)) : ", " + possessive(who.got) + " answer ends there";
    if (!token_difference(want, got, who)) {
        const std::string what = blanks_that_differ(want, got, at, line, who);
        s += " (only blanks differ" + (what.empty() ? std::string() : ": " + what) +
             "; compared token by token these answers agree)";
    }
    return s;
}

}  // namespace

std::optional<std::string> difference(std::string_view expected, std::string_view got, mode m, const sides& who)
{
    return m == mode::tokens ? token_difference(expected, got, who) : exact_difference(expected, got, who);
}

std::optional<std::string> fault(const problems::program_info& p, std::string_view input, std::string_view expected,
                                 std::string_view got, mode m, const sides& who)
{
    // With a checker, expected, m and who play no part: the checker sees only the input and the
    // answer.
    if (p.checker) {
        if (const auto why = p.checker->check(input, got)) {
            return "the " + std::string(p.checker->fault) + " (" + std::string(p.checker->name) + ": " + *why + ")";
        }
        return std::nullopt;
    }
    return difference(expected, got, m, who);
}

}  // namespace answers
