// The tube-sort problem package: its one program, whose answers are many and are held to
// tube-check's rules, and the hooks over instances.hpp (package.cpp).
#pragma once

#include <string_view>

#include "toolkit/package.hpp"
#include "tube_sort/tube_check.hpp"

namespace tube_package {

const problems::package& package();

// Whether `answer` sorts `puzzle`, by tube-check's rules.
tube_check::verdict check_moves(std::string_view puzzle, std::string_view answer);

}  // namespace tube_package
