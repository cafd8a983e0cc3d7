// instance-gen --package DIR PROBLEM: one problem as a package a contest system loads, in
// the problem package format (legacy, the default, or 2025-09):
//   problem.yaml                          name, uuid, credits, licence, limits
//   problem_statement/problem.en.tex      (legacy; 2025-09: statement/problem.en.md)
//   data/sample, data/secret              the test set of --testdata, with .desc
//   data/invalid_input                    inputs the input validator must refuse
//   data/valid_output, invalid_output     answers the output validator must accept / refuse
//                                         (where the problem has one)
//   input_validators/<problem>/           the statement validator as one C++ source
//   output_validators/<name>/             the answer checker (legacy; 2025-09: output_validator/)
//   submissions/<verdict>/                the suite's program and the room's solutions,
//                                         each one self-contained source
//   generators/README.md                  the instance-gen command of every test
// Every program is one source that builds with `c++` alone; every text file is UTF-8
// with LF line ends and a final newline; the same command writes the same bytes on every
// machine.
#pragma once

#include <optional>
#include <string>

#include "toolkit/problems.hpp"

namespace problem_package {

enum class format { legacy, v2025_09 };

struct options {
    format version = format::legacy;
    std::optional<std::string> time_limit;   // seconds, as given (2025-09 only)
};

// Writes the package of the problem `t` into `dir`, a new or empty folder. Returns a
// one-line summary; throws testdata::failure when it cannot be made or written.
std::string write(const std::string& dir, const problems::target& t, const options& o);

}  // namespace problem_package
