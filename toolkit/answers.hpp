// Comparing a candidate's answer with the suite program's on one instance, as the tools
// that judge a user's solver do: token by token (white space between tokens is free, as
// judges read answers) or byte for byte; tube-sort has many right answers, so there the
// candidate's moves are replayed with tube-check's rules instead. Each difference is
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

// Nothing when `got` is a right answer to `input` for problem `p`, given the suite's
// answer `expected`; else why not.
std::optional<std::string> fault(const problems::problem_info& p, std::string_view input, std::string_view expected,
                                 std::string_view got, mode m);

}  // namespace answers
