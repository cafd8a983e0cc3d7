// A strict reader of an input's exact layout, line by line: tokens separated by one
// space, every line ended by LF (the last one too), no blank line, no space at either end
// of a line, no CR, tab or other blank inside a line, and integers in canonical form
// (an optional '-' and decimal digits, no '+', no leading zero, no "-0"). Every fault is
// one line naming where it is: "line 3, token 2: a leading zero in `01`".
//
// It depends on the standard library alone, so that a validator built on it can be
// shipped as one self-contained source.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace strict_lines {

// Thrown for the first fault found; `why` is the whole one-line reason.
struct fault {
    std::string why;
};

[[noreturn]] inline void refuse(std::string why) { throw fault{std::move(why)}; }

inline std::string where(std::size_t line) { return "line " + std::to_string(line); }
inline std::string where(std::size_t line, std::size_t token)
{
    return where(line) + ", token " + std::to_string(token);
}

// The six blanks of the C locale other than the space and the line end, named.
inline const char* blank_name(char c)
{
    switch (c) {
    case '\t': return "a tab";
    case '\r': return "a carriage return";
    case '\v': return "a vertical tab";
    case '\f': return "a form feed";
    default: return nullptr;
    }
}

// A token as a reason quotes it: at most 24 bytes, in backquotes.
inline std::string quoted(std::string_view token)
{
    return "`" + std::string(token.substr(0, 24)) + (token.size() > 24 ? "...`" : "`");
}

// Token `i` (from 0) of an integer in canonical form within 64 bits; `what` names it.
inline std::int64_t canonical_integer(std::string_view t, std::size_t line, std::size_t token, std::string_view what)
{
    const std::string at = where(line, token) + ": ";
    const std::string_view digits = !t.empty() && t[0] == '-' ? t.substr(1) : t;
    if (!t.empty() && t[0] == '+') {
        refuse(at + "a '+' sign in " + quoted(t) + " (" + std::string(what) + ")");
    }
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        refuse(at + quoted(t) + " is not an integer (" + std::string(what) + ")");
    }
    if (digits.size() > 1 && digits[0] == '0') {
        refuse(at + "a leading zero in " + quoted(t) + " (" + std::string(what) + ")");
    }
    if (t == "-0") {
        refuse(at + "`-0` is not written so (" + std::string(what) + ")");
    }
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size()) {
        refuse(at + quoted(t) + " is beyond 64 bits (" + std::string(what) + ")");
    }
    return v;
}

// One line of the input: its number (from 1) and its tokens.
class line {
public:
    line(std::size_t number, std::vector<std::string_view> tokens) : number_(number), tokens_(std::move(tokens)) {}

    std::size_t number() const { return number_; }
    std::size_t size() const { return tokens_.size(); }

    // The line holds exactly `count` tokens; `what` says what it holds ("n and q").
    void expect(std::size_t count, std::string_view what) const
    {
        if (tokens_.size() < count) {
            refuse(where(number_, tokens_.size() + 1) + ": missing (the line holds " + std::string(what) + ")");
        }
        if (tokens_.size() > count) {
            refuse(where(number_, count + 1) + ": an extra token " + quoted(tokens_[count]) + " (the line holds " +
                   std::string(what) + ")");
        }
    }

    // Token `i` (from 0) as it is.
    std::string_view token(std::size_t i) const { return tokens_.at(i); }

    // Token `i` (from 0) as an integer in canonical form.
    std::int64_t integer(std::size_t i, std::string_view what) const
    {
        return canonical_integer(tokens_.at(i), number_, i + 1, what);
    }

private:
    std::size_t number_;
    std::vector<std::string_view> tokens_;
};

// The input's lines, read in order. The layout of every line is checked up front, so the
// first fault in the text is the one reported, wherever a room's reading would be.
class reader {
public:
    explicit reader(std::string_view text)
    {
        if (text.empty()) {
            refuse(where(1) + ": the input is empty");
        }
        std::size_t start = 0, number = 1;
        while (start < text.size()) {
            const std::size_t lf = text.find('\n', start);
            if (lf == std::string_view::npos) {
                refuse(where(number) + ": no line end after the last line (the input must end with a newline)");
            }
            lines_.push_back(split(text.substr(start, lf - start), number));
            start = lf + 1;
            ++number;
        }
    }

    // The next line; `what` says what it holds, for the reason when the input has ended.
    const line& next(std::string_view what)
    {
        if (at_ == lines_.size()) {
            refuse(where(at_ + 1) + ": missing (the input ends before " + std::string(what) + ")");
        }
        return lines_[at_++];
    }

    // Nothing is left after the lines read.
    void end() const
    {
        if (at_ < lines_.size()) {
            refuse(where(at_ + 1) + ": a line after the input's last");
        }
    }

private:
    static line split(std::string_view text, std::size_t number)
    {
        if (text.empty()) {
            refuse(where(number) + ": a blank line");
        }
        std::vector<std::string_view> tokens;
        std::size_t start = 0;
        while (true) {
            const std::size_t space = text.find(' ', start);
            const std::string_view t = text.substr(start, space == std::string_view::npos ? space : space - start);
            const std::size_t index = tokens.size() + 1;
            if (t.empty()) {
                if (start == 0) {
                    refuse(where(number, index) + ": a space at the start of the line");
                }
                if (space == std::string_view::npos) {
                    refuse(where(number) + ": a space at the end of the line");
                }
                refuse(where(number, index) + ": two spaces before it");
            }
            for (std::size_t i = 0; i < t.size(); ++i) {
                if (const char* name = blank_name(t[i])) {
                    const bool crlf = t[i] == '\r' && i + 1 == t.size() && space == std::string_view::npos;
                    refuse(where(number, index) + ": " + name + (crlf ? " at the line end (CRLF)" : " in the line"));
                }
            }
            tokens.push_back(t);
            if (space == std::string_view::npos) {
                break;
            }
            start = space + 1;
        }
        return line(number, std::move(tokens));
    }

    std::vector<line> lines_;
    std::size_t at_ = 0;
};

// The reason `read` refuses the text with, or nothing when it reads it whole.
inline std::optional<std::string> check(std::string_view text, const std::function<void(reader&)>& read)
{
    try {
        reader in(text);
        read(in);
        in.end();
    } catch (const fault& f) {
        return f.why;
    }
    return std::nullopt;
}

}  // namespace strict_lines
