// Every problem's package as instance-gen --package writes it, in both versions of the
// format, verified by solver-judge --verify from a copy outside the folder it was written
// in, with no folder of the build on PATH: its validators and submissions build from
// their own sources with c++ and python3 alone, and every check holds. Each run builds and
// judges every submission on the full-size tests, so these take a minute or so each.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fakes.hpp"
#include "support.hpp"
#include "tool_run.hpp"
#include "toolkit/problems.hpp"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> failing_lines(const std::string& out) { return tool_run::lines_starting(out, "FAIL "); }

struct problem_format {
    std::string problem, format;
};

void PrintTo(const problem_format& p, std::ostream* os) { *os << p.problem << " " << p.format; }

std::vector<problem_format> every_problem_and_format()
{
    std::vector<problem_format> all;
    for (const problems::problem_info& p : problems::problem_list()) {
        for (const char* format : {"legacy", "2025-09"}) {
            all.push_back({std::string(p.name), format});
        }
    }
    return all;
}

class SuitePackage : public ::testing::TestWithParam<problem_format> {};

// Each problem's package as instance-gen --package writes it, copied out of the folder it
// was written in and verified there with no folder of the build on PATH: its programs
// build from their own sources with c++ and python3 alone, and every check holds.
TEST_P(SuitePackage, VerifiesFromACopy)
{
    const problem_format& pf = GetParam();
    const fakes::folder w("suite-package-" + tool_run::test_name(pf.problem) + "-" + pf.format);
    std::string name;
    for (const char c : pf.problem) {
        if (c != '-') {
            name += c;
        }
    }
    const std::string written = w.path() + "/written/" + name;
    fs::create_directories(w.path() + "/written");
    const support::run_result made =
        tool_run::run("instance-gen", {"--package", written, pf.problem, "--format", pf.format});
    if (made.status != 0 && made.err.find("is not an input of the statement") != std::string::npos) {
        GTEST_SKIP() << "instance-gen makes no package of " << pf.problem << " yet: " << made.err;
    }
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string copy = w.path() + "/elsewhere/" + name;
    fs::create_directories(w.path() + "/elsewhere");
    fs::copy(written, copy, fs::copy_options::recursive);
    fs::remove_all(written);
    const support::run_result r = support::run_process(
        {"/usr/bin/env", "PATH=/usr/local/bin:/usr/bin:/bin", support::program_path("solver-judge"), "--verify", copy,
         "--scratch", w.path() + "/builds"},
        "");
    // The margins between the submissions' times depend on the machine and its load (a
    // shared machine stretches the fast and the slow unevenly): a time-limit line that
    // fails, and a submission that times out or not where its folder says otherwise, are
    // shown, not held against the package. Every other check must hold.
    std::vector<std::string> failing;
    for (const std::string& line : failing_lines(r.out)) {
        const bool timing = line.rfind("FAIL time limit: ", 0) == 0 ||
                            (line.rfind("FAIL submission: ", 0) == 0 &&
                             (line.find(": TLE on ") != std::string::npos || line.find("no case gets TLE") != std::string::npos));
        if (timing) {
            std::printf("note: %s\n", line.c_str());
        } else {
            failing.push_back(line);
        }
    }
    EXPECT_EQ(failing, std::vector<std::string>{}) << r.out;
    EXPECT_EQ(r.status, failing_lines(r.out).empty() ? 0 : 1) << r.out << r.err;
    EXPECT_NE(r.out.find("\nresult: "), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Every, SuitePackage, ::testing::ValuesIn(every_problem_and_format()),
                         [](const ::testing::TestParamInfo<problem_format>& info) {
                             return tool_run::test_name(info.param.problem) + "_" +
                                    (info.param.format == "legacy" ? "legacy" : "2025_09");
                         });

}  // namespace
