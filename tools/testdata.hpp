// instance-gen --testdata DIR PROBLEM [--domain D]: a problem's fixed test set of the
// domain (toolkit/recipe.hpp; the statement domain by default) written as judge-ready data
// in the common problem-package layout:
//   DIR/sample/NN-STEM.{in,ans,desc}          the room's examples
//   DIR/secret/NN-SHAPE-SIZE.{in,ans,desc}    the generated tests
//   DIR/.instance-gen-files                   the list of the files it wrote
// Each .ans is the output of the suite's program (found beside the tool), each .desc one
// line saying what the case hits and, for a generated one, the instance-gen command that
// makes it. Every file keeps the text rules of problem packages (toolkit/text_rules.hpp);
// statement-domain data is held to the statement's validator too, and program-domain data
// that leaves the statement or the rules says so in its .desc. The same command writes the
// same bytes on every machine.
#pragma once

#include <string>

#include "toolkit/problems.hpp"

namespace testdata {

// Thrown when the data cannot be made or written; the tool prints it and exits 1.
struct failure {
    std::string what;
};

// Whether the list of the files written stays in DIR (testdata_manifest.hpp): kept for a
// data folder a setter goes on working in; none in a package's data/, which a contest
// system loads as it is (a package is written into a new folder, so nothing else is there).
enum class list { kept, none };

// Writes the data of `t` (a problem is written for its recipe's program) of the domain
// into `dir`, which is made when it does not exist. sample/ and secret/ may hold files of
// the setter's own beside it (testdata_manifest.hpp). Returns a summary: a line, then a
// line naming the tests rewritten and one naming those removed, where there are any.
std::string write(const std::string& dir, const problems::target& t, problems::domain d, list l = list::kept);

}  // namespace testdata
