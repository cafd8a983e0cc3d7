// The token rules of formatted stream extraction in the "C" locale, as a scanner over an
// instance text: what the rooms' validators (<room>/problem/validator.hpp) read with.
// Written from the rules themselves, not from the programs' readers, so that a fault in
// a reader the programs share is not made here as well.
//
// Each read first skips white space: the six bytes the C locale classifies as space
// (' ', '\t', '\n', '\v', '\f', '\r'); NUL, other control bytes and bytes above 127 are
// not white space. Then:
//  - integer<T>: an optional '+' or '-', then the longest run of decimal digits (leading
//    zeros are ordinary digits). No digit after the optional sign is a failure (a lone
//    sign, or any other byte); digits whose value is outside T are a failure too (the
//    stream stores the nearest limit and fails). The read stops at the first byte that
//    is not a digit, which the next read sees: "12x" is 12, then 'x'.
//  - character: the next byte that is not white space, whatever it is.
//  - word: the longest run of bytes that are not white space (at least one).
// Any read with nothing left but white space fails as "input ends before ..." (a sign
// with nothing after it is a token, so it is "not an integer"). A failed
// read ends the validation with a refusal: the programs stop at their first failed read.
// Nothing past the last read is looked at: bytes after a complete instance are never read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "toolkit/instance_kit.hpp"

namespace strict_scan {

// The C locale's white space.
constexpr bool is_space(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Why a text is not an instance; thrown by the reads and by refuse, caught by validate.
class refusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void refuse(const std::string& why) { throw refusal(why); }

class scanner {
public:
    explicit scanner(std::string_view text) noexcept : text_(text) {}

    // One signed integer of type T; `what` names it in a refusal.
    template <class T>
    T integer(const char* what)
    {
        static_assert(std::is_integral_v<T> && std::is_signed_v<T>, "fields are signed integers");
        using magnitude_t = std::make_unsigned_t<T>;
        skip_space();
        ends_before_if_done(what);
        bool negative = false;
        if (text_[at_] == '+' || text_[at_] == '-') {
            negative = text_[at_] == '-';
            ++at_;
        }
        // The largest magnitude T holds with this sign: 2^(bits-1) below zero.
        const magnitude_t limit = static_cast<magnitude_t>(std::numeric_limits<T>::max()) + (negative ? 1u : 0u);
        magnitude_t magnitude = 0;
        bool too_wide = false;
        const std::size_t first_digit = at_;
        for (; at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9'; ++at_) {
            const auto digit = static_cast<magnitude_t>(text_[at_] - '0');
            if (too_wide || magnitude > (limit - digit) / 10) {
                too_wide = true;   // every digit is still taken
                continue;
            }
            magnitude = static_cast<magnitude_t>(magnitude * 10 + digit);
        }
        if (at_ == first_digit) {   // a lone sign (at the very end too) or another byte
            refuse(std::string(what) + " is not an integer");
        }
        if (too_wide) {
            refuse(std::string(what) + " does not fit in " + std::to_string(sizeof(T) * 8) + " bits");
        }
        // Two's complement wrap-around of the unsigned negation, exact down to T's minimum.
        return negative ? static_cast<T>(static_cast<magnitude_t>(0) - magnitude) : static_cast<T>(magnitude);
    }

    // The next byte that is not white space.
    char character(const char* what)
    {
        skip_space();
        ends_before_if_done(what);
        return text_[at_++];
    }

    // The next run of bytes that are not white space.
    std::string word(const char* what)
    {
        skip_space();
        ends_before_if_done(what);
        const std::size_t begin = at_;
        while (at_ < text_.size() && !is_space(text_[at_])) {
            ++at_;
        }
        return std::string(text_.substr(begin, at_ - begin));
    }

private:
    void skip_space() noexcept
    {
        while (at_ < text_.size() && is_space(text_[at_])) {
            ++at_;
        }
    }

    void ends_before_if_done(const char* what) const
    {
        if (at_ == text_.size()) {
            refuse(std::string("input ends before ") + what);
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// Runs `read(scanner&)` over `text`: its instance, or the refusal's reason.
template <class Instance, class Read>
instance_kit::parsed<Instance> validate(std::string_view text, Read&& read)
{
    scanner in(text);
    instance_kit::parsed<Instance> result;
    try {
        result.instance = read(in);
    } catch (const refusal& r) {
        result.why = r.what();
    }
    return result;
}

}  // namespace strict_scan
