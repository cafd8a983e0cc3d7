/*
 * Compares a program's output with the expected answer and returns nothing on agreement, or a
 * phrase placing the first difference. A problem with its own checker is judged by that checker;
 * for the others the mode picks a token or a byte comparison. Both comparisons count lines from 1
 * and stop at the first mismatch.
 */
#include "toolkit/answers.hpp"

#include <cstddef>

namespace answers {

namespace {

bool blank(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Reads the tokens of a text one at a time, counting lines.
class token_reader {
public:
    explicit token_reader(std::string_view text) : text_(text) {}

    // The next token, or nothing at the end; line() is then its line.
    std::optional<std::string_view> next()
    {
        while (at_ < text_.size() && blank(text_[at_])) {
            // A newline is counted only when the following call skips it, so line() still names
            // the line of the token just returned.
            line_ += text_[at_] == '\n';
            ++at_;
        }
        if (at_ == text_.size()) {
            return std::nullopt;
        }
        const std::size_t start = at_;
        while (at_ < text_.size() && !blank(text_[at_])) {
            ++at_;
        }
        return text_.substr(start, at_ - start);
    }
    std::size_t line() const { return line_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
};

std::string quoted(std::string_view token) { return "\"" + problems::shown(token, 40) + "\""; }

std::optional<std::string> token_difference(std::string_view expected, std::string_view got)
{
    token_reader want(expected), have(got);
    for (std::size_t k = 1;; ++k) {
        const auto w = want.next();
        const auto h = have.next();
        if (!w && !h) {
            return std::nullopt;
        }
        const std::string where = "token " + std::to_string(k) + " (line " + std::to_string(h ? have.line() : want.line()) + ")";
        if (!h) {
            return "the answer ends before " + where + ", which is " + quoted(*w);
        }
        if (!w) {
            return where + " is " + quoted(*h) + " after the whole answer";
        }
        if (*w != *h) {
            return where + " is " + quoted(*h) + " where the answer has " + quoted(*w);
        }
    }
}

std::optional<std::string> exact_difference(std::string_view expected, std::string_view got)
{
    if (expected == got) {
        return std::nullopt;
    }
    std::size_t i = 0, line = 1;
    while (i < expected.size() && i < got.size() && expected[i] == got[i]) {
        line += expected[i] == '\n';
        ++i;
    }
    auto rest = [i](std::string_view text) {
        const std::string_view tail = text.substr(i);
        // When one text is a prefix of the other, i equals the shorter size, where substr is still
        // valid and yields an empty tail.
        return tail.empty() ? std::string("the end") : quoted(tail.substr(0, tail.find('\n')));
    };
    return "byte " + std::to_string(i + 1) + " (line " + std::to_string(line) + ") differs: " + rest(got) +
           " where the answer has " + rest(expected);
}

}  // namespace

std::optional<std::string> difference(std::string_view expected, std::string_view got, mode m)
{
    return m == mode::tokens ? token_difference(expected, got) : exact_difference(expected, got);
}

std::optional<std::string> fault(const problems::program_info& p, std::string_view input, std::string_view expected,
                                 std::string_view got, mode m)
{
    // Neither the expected text nor the mode is consulted here, so an output may differ from the
    // expected one and still pass.
    if (p.checker) {
        if (const auto why = p.checker->check(input, got)) {
            return "the " + std::string(p.checker->fault) + " (" + std::string(p.checker->name) + ": " + *why + ")";
        }
        return std::nullopt;
    }
    return difference(expected, got, m);
}

}  // namespace answers
