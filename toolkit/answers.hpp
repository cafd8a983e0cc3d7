// Comparing a candidate's answer with the suite's on one instance, as the tools that
// judge a user's solver do (solver-stress, solver-judge) and as fuzz-replay holds a
// program to its oracle and its siblings: token by token (white space between tokens is
// free, as judges read answers) or byte for byte; where a program's answers are many
// (tube-sort), its package's answer checker decides instead. Each difference is told in
// one line that names the first place where the answers part and who printed what, in
// the same words whichever tool reports it.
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

// Who printed each answer, as a difference names them: "rangexor-c" and "the candidate".
struct sides {
    std::string expected;
    std::string got = "the candidate";
};

// Nothing when `got` is `expected` under the mode; else where they first differ, e.g.
//   first difference at token 4 (line 4, column 1): rangexor-c prints "11", the candidate "7"
//   the candidate's answer ends after 3 tokens; rangexor-c's goes on at line 4 with "11"
//   first differing byte at line 2, column 4: ring-walk prints "1 2\n", the candidate "1 2"
//     (only blanks differ: the candidate's answer has no newline at the end; compared
//     token by token these answers agree)
std::optional<std::string> difference(std::string_view expected, std::string_view got, mode m, const sides& who);

// Where two answers first part token by token, for a report that shows the place: the
// token's index (from 0) and, on each side, where that token is (nothing on a side whose
// answer has ended). Nothing when their tokens agree.
struct token_place {
    std::size_t offset = 0, length = 0;   // bytes into the answer, and the token's length
    std::size_t line = 1, column = 1;
};
struct parting {
    std::size_t index = 0;
    std::optional<token_place> expected, got;
};
std::optional<parting> first_parting(std::string_view expected, std::string_view got);

// Nothing when `got` is a right answer of program `p` to `input`, given the suite's
// answer `expected` (printed by the program named who.expected); else why not.
std::optional<std::string> fault(const problems::program_info& p, std::string_view input, std::string_view expected,
                                 std::string_view got, mode m, const sides& who);

}  // namespace answers
