// instance-gen --testdata DIR PROBLEM: a problem's fixed test set (toolkit/recipe.hpp)
// written as judge-ready data in the common problem-package layout:
//   DIR/sample/NN-STEM.{in,ans,desc}          the room's examples
//   DIR/secret/NN-SHAPE-SIZE.{in,ans,desc}    the generated tests
// Each .ans is the output of the suite's program (found beside the tool), each .desc one
// line saying what the case hits and, for a generated one, the instance-gen command that
// makes it. The same command writes the same bytes on every machine.
#pragma once

#include <string>

#include "toolkit/problems.hpp"

namespace testdata {

// Thrown when the data cannot be made or written; the tool prints it and exits 1.
struct failure {
    std::string what;
};

// Writes the data of `t` (a problem is written for its recipe's program) into `dir`,
// which is made when it does not exist; sample/ and secret/ may hold only files of this
// set. Returns a one-line summary.
std::string write(const std::string& dir, const problems::target& t);

}  // namespace testdata
