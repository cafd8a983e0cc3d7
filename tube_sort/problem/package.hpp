// The tube-sort problem package: its one program, whose answers are many and are held to
// the move rules of validator.hpp, and the hooks over instances.hpp (package.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/package.hpp"

namespace tube_package {

const problems::package& package();

// Whether a move list sorts a puzzle, as the judges' checker (validator.hpp) replays it.
struct moves_verdict {
    bool valid = false;
    std::int64_t moves = 0;   // moves replayed: all of them when valid
    std::string reason;       // why the answer is not valid, or the puzzle not a puzzle
};

moves_verdict check_moves(std::string_view puzzle, std::string_view answer);

}  // namespace tube_package
