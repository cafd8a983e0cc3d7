// solver-judge --data DIR: the tests of a data folder in the problem-package layout, as a
// setter's own data is judged: every NAME.in below DIR/sample/ and DIR/secret/ (group
// folders included, to any depth) with its NAME.ans beside it, in the lexicographic order
// of their paths from DIR ("sample/..." before "secret/..."). A test is named by that path
// without ".in" ("secret/group1/03-hand"); its .ans is the answer the candidate's is held
// to (by the problem's answer checker where its answers are many). Names starting with
// '.' (the list instance-gen keeps, temporaries) and files of other kinds are passed over.
#pragma once

#include <string>
#include <vector>

#include "toolkit/recipe.hpp"

namespace judge_data {

// A data folder that cannot be judged: no sample/ or secret/, a NAME.in without its
// NAME.ans, a file that cannot be read. solver-judge prints it in one line and exits 2.
struct fault {
    std::string what;
};

// The tests of the folder, in order; throws fault when it holds none or one is incomplete.
std::vector<problems::test_spec> tests(const std::string& dir);

// A test's input and the answer it is judged by.
std::string input(const problems::test_spec& test);
std::string answer(const problems::test_spec& test);

// What --list says of a test: the first line of its .desc, or that it has none.
std::string describe(const problems::test_spec& test);

}  // namespace judge_data
