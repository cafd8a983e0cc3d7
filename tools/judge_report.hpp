// solver-judge --report FILE.html and --save-failing DIR: the judge's run as one page
// (toolkit/html_report.hpp) and the failing tests' files.
//  - The page: the problem, the candidate, the limits and the verdict; the verdict table
//    (its columns sort); for each test not accepted what failed (for a WA the first
//    differing token on both sides, and the answer drawn where the problem draws its
//    answers: the first three such failures), the instance-gen command that makes its input and links to its saved
//    files; with --scaling the log-log plot of both series and the time limit; memory
//    per test as bars.
//  - DIR/<test>.in, <test>.expected and <test>.got for every test not accepted (the test's
//    name with its folder joined by '-': sample-01-rangexor.in), each written whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "judge_scaling.hpp"
#include "toolkit/problems.hpp"
#include "toolkit/recipe.hpp"

namespace judge_report {

// One test as the judge saw it.
struct test_row {
    const problems::test_spec* test = nullptr;
    std::string size, verdict, message;
    double time = 0, suite_time = 0, limit = 0;
    std::optional<double> ratio;
    std::int64_t peak_kib = 0;
    // Kept for the tests not accepted only: the input and both answers.
    std::string input, expected, got;
};

struct run {
    problems::target program;
    std::string candidate;
    std::string limit_rule;
    std::int64_t memory_mib = 0;   // 0: none
    std::vector<test_row> rows;
    const judge_scaling::report* scaling = nullptr;
};

// Writes the files of the tests not accepted into `dir` (made when it does not exist);
// returns, per row, the files written (empty for an accepted test). Throws
// support::write_error when one cannot be written.
std::vector<std::vector<std::string>> save_failing(const std::string& dir, const run& r);

// The page, its links to the saved files relative to the folder of `page_path`.
std::string page(const run& r, const std::vector<std::vector<std::string>>& saved, const std::string& page_path);

// Writes the page to `path` whole. Throws support::write_error.
void write_page(const std::string& path, const std::string& text);

}  // namespace judge_report
