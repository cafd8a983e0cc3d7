// solver-stress as a user runs it: it catches a planted wrong solution of every room and
// shrinks the instance to a few dozen numbers on which the two really differ, finds no
// difference between the suite's programs where they agree, reports a candidate that
// cannot start as such, kills a candidate's whole process group at the time limit, and
// answers bad arguments with one line and status 2.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "toolkit/problems.hpp"
#include "tube_sort/problem/package.hpp"
#include "support.hpp"
#include "tool_run.hpp"

namespace {

std::string quoted(const std::string& path) { return "'" + path + "'"; }

std::string temp_path(const std::string& name)
{
    return ::testing::TempDir() + name + "." + std::to_string(getpid());
}

// The instance of a report, from its reproduce line: what its printf command writes.
std::string reported_instance(const std::string& report)
{
    const auto at = report.find("\nreproduce:\n    ");
    if (at == std::string::npos) {
        return "";
    }
    const auto start = at + std::string("\nreproduce:\n    ").size();
    const std::string line = report.substr(start, report.find('\n', start) - start);
    const auto pipe = line.rfind(" | sh -c ");
    return support::run_process({"/bin/sh", "-c", line.substr(0, pipe)}, "").out;
}

std::size_t token_count(const std::string& text)
{
    std::istringstream in(text);
    std::size_t count = 0;
    for (std::string token; in >> token;) {
        ++count;
    }
    return count;
}

struct planted {
    const char* program;
    std::string candidate;
    std::vector<std::string> extra;
};

void PrintTo(const planted& p, std::ostream* os) { *os << p.program; }

class SolverStressPlanted : public ::testing::TestWithParam<planted> {};

TEST_P(SolverStressPlanted, FoundAndShrunkToAFewDozenNumbers)
{
    const planted& p = GetParam();
    std::vector<std::string> args = {p.program, p.candidate, "--cases", "3000", "--seed", "5"};
    args.insert(args.end(), p.extra.begin(), p.extra.end());
    const support::run_result r = tool_run::run("solver-stress", args);
    ASSERT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find(" fails: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\ninstance:\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n" + std::string(p.program) + " prints:\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\ncandidate prints:\n"), std::string::npos) << r.out;

    // The reproduce line writes the instance exactly; it is small, and the two really
    // differ on it (for tube-sort: the candidate's moves do not sort it).
    const std::string instance = reported_instance(r.out);
    ASSERT_FALSE(instance.empty()) << r.out;
    EXPECT_LE(token_count(instance), 40u) << r.out;
    const auto t = *problems::find(p.program);
    const problems::verdict v = problems::judge(*t.program, instance);
    ASSERT_NE(v.kind, problems::verdict_kind::refused) << "the shrunk instance is not well-formed: " << v.text << "\n" << r.out;
    const support::run_result reference = support::run(p.program, instance);
    const support::run_result candidate = support::run_process({"/bin/sh", "-c", p.candidate}, instance);
    ASSERT_EQ(reference.status, 0);
    if (std::string_view(p.program) == "tube-sort") {
        EXPECT_FALSE(tube_package::check_moves(instance, candidate.out).valid) << r.out;
    } else {
        EXPECT_NE(reference.out, candidate.out) << r.out;
    }
}

std::string bin(const char* name) { return quoted(support::program_path(name)); }

INSTANTIATE_TEST_SUITE_P(
    EveryRoom, SolverStressPlanted,
    ::testing::Values(planted{"rangexor-c", bin("planted-rangexor-no-spare-cells"), {}},
                      planted{"quadsplit-c", bin("planted-quadsplit-counts-corners"), {}},
                      planted{"window-sum", bin("planted-window-sum-int32"), {}},
                      planted{"minwindow", bin("planted-minwindow-wide-window"), {"--shape", "agree"}},
                      planted{"tube-sort", bin("tube-sort") + " | " + bin("planted-tube-wrong-last-target"), {}},
                      planted{"ring-walk", bin("planted-ring-walk-no-wrap"), {}},
                      planted{"min-subsets", bin("planted-min-subsets-from-one"), {"--size", "12"}},
                      planted{"stamp-cover", bin("planted-stamp-cover-closed-edges"), {}}),
    [](const auto& info) { return tool_run::test_name(info.param.program); });

// The programs of the suite against each other where they must agree: no difference.
class SolverStressAgreeing : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(SolverStressAgreeing, NoDifference)
{
    const std::vector<std::string>& pair = GetParam();
    std::vector<std::string> args = {pair[0], bin(pair[1].c_str()), "--cases", "300"};
    args.insert(args.end(), pair.begin() + 2, pair.end());
    const support::run_result r = tool_run::run("solver-stress", args);
    EXPECT_EQ(r.status, 0) << pair[0] << " vs " << pair[1] << "\n" << r.out << r.err;
    EXPECT_EQ(r.out.rfind("no difference in 300 cases", 0), 0u) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Pairs, SolverStressAgreeing,
                         ::testing::Values(std::vector<std::string>{"rangexor-c", "rangexor-d"},
                                           std::vector<std::string>{"rangexor-a", "rangexor-e"},
                                           std::vector<std::string>{"rangexor-b", "rangexor-a"},
                                           std::vector<std::string>{"rangexor-a", "rangexor-c", "--shape", "narrow"},
                                           std::vector<std::string>{"quadsplit-b", "quadsplit-c"},
                                           std::vector<std::string>{"quadsplit-a", "quadsplit-b", "--shape", "even"},
                                           std::vector<std::string>{"minwindow", "window-sum", "--shape", "agree"}),
                         [](const auto& info) { return tool_run::test_name(info.param[0] + "_" + info.param[1]); });

// A failure that only a large instance shows: the shrinker makes its candidates one at
// a time, so it works through a few thousand values (once it held all of their some
// 40 n candidates at once, hundreds of MB at 2000 values). The candidate is window-sum
// itself below 2700 values and wrong above, so the shrunk instance stays large.
TEST(SolverStress, ShrinksALargeFailingInstance)
{
    const std::string candidate = "f=$(mktemp); cat > \"$f\"; read n rest < \"$f\"; if [ \"$n\" -ge 2700 ]; "
                                  "then echo 1; else " + bin("window-sum") + " < \"$f\"; fi; rm -f \"$f\"";
    const support::run_result r = tool_run::run(
        "solver-stress", {"window-sum", candidate, "--size", "3000", "--shrink-runs", "30"});
    ASSERT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("in 30 candidate runs (at most 30)"), std::string::npos) << r.out;
    const std::string instance = reported_instance(r.out);
    EXPECT_GE(token_count(instance), 2700u + 3) << r.out;
}

// A PROGRAM given by its path is found there.
TEST(SolverStress, ProgramByPath)
{
    const support::run_result r =
        tool_run::run("solver-stress", {support::program_path("ring-walk"), bin("ring-walk"), "--cases", "20"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST(SolverStress, CandidateThatCannotStartIsNotADifference)
{
    const std::string not_executable = temp_path("stress_not_executable");
    std::ofstream(not_executable) << "not a program\n";
    chmod(not_executable.c_str(), 0644);
    for (const std::string& candidate : {std::string("/nonexistent/solver"), quoted(not_executable)}) {
        const support::run_result r = tool_run::run("solver-stress", {"rangexor-c", candidate});
        EXPECT_TRUE(tool_run::usage_error("solver-stress", r)) << candidate;
        EXPECT_NE(r.err.find("the candidate cannot be started"), std::string::npos) << r.err;
    }
    std::remove(not_executable.c_str());
}

TEST(SolverStress, CrashAndNonZeroStatusAreFailures)
{
    const support::run_result crash = tool_run::run("solver-stress", {"stamp-cover", "kill -SEGV $$", "--shrink-runs", "5"});
    EXPECT_EQ(crash.status, 1) << crash.err;
    EXPECT_NE(crash.out.find("the candidate is killed by"), std::string::npos) << crash.out;
    EXPECT_NE(crash.out.find("in 5 candidate runs (at most 5)"), std::string::npos) << crash.out;
    const support::run_result status = tool_run::run("solver-stress", {"ring-walk", "cat >/dev/null; exit 3"});
    EXPECT_EQ(status.status, 1) << status.err;
    EXPECT_NE(status.out.find("the candidate exits with status 3"), std::string::npos) << status.out;
}

// At the time limit the candidate's whole process group goes, its children too.
TEST(SolverStress, TimeOutKillsTheCandidatesProcessGroup)
{
    const std::string pid_file = temp_path("stress_sleeper");
    const std::string candidate = "sleep 60 & echo $! > " + quoted(pid_file) + "; wait";
    const auto start = std::chrono::steady_clock::now();
    const support::run_result r =
        tool_run::run("solver-stress", {"min-subsets", candidate, "--timeout", "0.3", "--shrink-runs", "2"});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("the candidate runs out of time (0.3 s)"), std::string::npos) << r.out;

    pid_t sleeper = 0;
    std::ifstream(pid_file) >> sleeper;
    ASSERT_GT(sleeper, 0);
    bool gone = false;
    for (int k = 0; k < 100 && !gone; ++k) {
        gone = kill(sleeper, 0) != 0 && errno == ESRCH;
        if (!gone) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    EXPECT_TRUE(gone) << "the candidate's child " << sleeper << " is still running";
    std::remove(pid_file.c_str());
}

TEST(SolverStress, BadArgumentsAreOneLineAndStatusTwo)
{
    const std::string cat = "cat";
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"rangexor-c"},
        {"rangexor-c", cat, "cat"},
        {"range-xor", cat},
        {"no-such-program", cat},
        {"/nonexistent/rangexor-c", cat},
        {"rangexor-c", "  "},
        {"rangexor-c", cat, "--cases", "0"},
        {"rangexor-c", cat, "--cases", "many"},
        {"rangexor-c", cat, "--timeout", "0"},
        {"rangexor-c", cat, "--timeout", "-1"},
        {"rangexor-c", cat, "--timeout", "1s"},
        {"rangexor-c", cat, "--shape", "no-such-shape"},
        {"rangexor-c", cat, "--size", "99999999"},
        {"tube-sort", cat, "--size", "4,4"},
        {"rangexor-c", cat, "--seed"},
        {"rangexor-c", cat, "--frobnicate", "1"},
        {"rangexor-c", cat, "--shrink-runs", "-3"},
    };
    for (const auto& args : cases) {
        EXPECT_TRUE(tool_run::usage_error("solver-stress", tool_run::run("solver-stress", args)))
            << (args.empty() ? "(no arguments)" : args[0] + (args.size() > 2 ? " ... " + args[2] : ""));
    }
    EXPECT_EQ(tool_run::run("solver-stress", {"--help"}).status, 0);
}

// The README's worked session is real: run from the source folder, each command of it
// prints on standard output exactly the lines shown (the progress lines shown are
// standard error's and depend on the machine's speed). The wrong solution is a Python 3
// program; without python3 there is nothing to run.
TEST(SolverStress, ReadmeSessionIsRealOutput)
{
    if (support::run_process({"/bin/sh", "-c", "command -v python3"}, "").status != 0) {
        GTEST_SKIP() << "python3 is not installed";
    }
    std::ifstream file(std::string(SUITE_SOURCE_DIR) + "/README.md");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    const std::string prompt = "    $ ";
    int commands = 0;
    bool in_session = false;   // between the README's session markers
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "<!-- session -->" || lines[i] == "<!-- end session -->") {
            in_session = lines[i] == "<!-- session -->";
            continue;
        }
        if (!in_session || lines[i].rfind(prompt, 0) != 0) {
            continue;
        }
        const std::string command = lines[i].substr(prompt.size());
        std::vector<std::string> block;
        for (std::size_t j = i + 1; j < lines.size() && lines[j].rfind(prompt, 0) != 0 &&
                                    (lines[j].empty() || lines[j].rfind("    ", 0) == 0);
             ++j) {
            const std::string text = lines[j].empty() ? "" : lines[j].substr(4);
            if (text.rfind("solver-stress: ", 0) != 0) {
                block.push_back(text);
            }
        }
        while (!block.empty() && block.back().empty()) {
            block.pop_back();   // the blank line that closes the code block
        }
        std::string shown;
        for (const std::string& text : block) {
            shown += text + "\n";
        }
        const std::string bin_dir = support::program_path("solver-stress").substr(0, support::program_path("solver-stress").rfind('/'));
        const support::run_result r = support::run_process(
            {"/bin/sh", "-c", "cd " + quoted(SUITE_SOURCE_DIR) + " && PATH=" + quoted(bin_dir) + ":\"$PATH\" " + command}, "");
        EXPECT_EQ(r.out, shown) << command << "\nstderr: " << r.err;
        ++commands;
    }
    EXPECT_GE(commands, 3) << "the README's session was not found";
}

}  // namespace
