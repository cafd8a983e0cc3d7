// The main part of an input validator as a contest system runs one: the case on
// standard input, exit 42 when it is a valid input and 43 when it is not, with the
// reason on standard error ("line 3, token 2: ..."). A package's validator is a room's
// statement validator (<room>/problem/statement.hpp) and this, expanded into one source
// with the problem's limits, and needs the standard library alone.
#pragma once

#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace input_validator {

inline constexpr int valid = 42;
inline constexpr int invalid = 43;

// Reads standard input whole and judges it with `fault` (a room's statement validator)
// under `limits`.
template <class Fault, class Limits>
int run(Fault&& fault, const Limits& limits)
{
    std::ios::sync_with_stdio(false);
    const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    if (std::cin.bad()) {
        std::fputs("the input cannot be read\n", stderr);
        return invalid;
    }
    const std::optional<std::string> why = fault(std::string_view(text), limits);
    if (why) {
        std::fprintf(stderr, "%s\n", why->c_str());
        return invalid;
    }
    return valid;
}

}  // namespace input_validator
