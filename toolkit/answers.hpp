// Comparing a candidate's answer with the suite program's on one instance, as the tools
// that judge a user's solver do: token by token (white space between tokens is free, as
// judges read answers) or byte for byte; where a program's answers are many (tube-sort),
// its package's answer checker decides instead. Each difference is
// told in one line that names the first place where the answers part.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "toolkit/problems.hpp"

namespace answers {

enum class mode {
    tokens,   // the same blank-separated tokens in the same order
    exact,    // the same bytes
};

// Nothing when `got` is `expected` under the mode; else where they first differ.
std::optional<std::string> difference(std::string_view expected, std::string_view got, mode m);

// Nothing when `got` is a right answer of program `p` to `input`, given the suite's
// answer `expected`; else why not.
std::optional<std::string> fault(const problems::program_info& p, std::string_view input, std::string_view expected,
                                 std::string_view got, mode m);

}  // namespace answers
