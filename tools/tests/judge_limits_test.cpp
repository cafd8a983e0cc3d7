// The judge's time and memory limits: CPU time counts every process of a run's tree and
// not the time it sleeps; each problem's limit comes from its accepted solutions, every one
// of which is accepted well within it, while each must-time-out solution gets TLE; the
// limits are numbers in --json; the calibration is measured once and read back; a
// candidate that spins in a child process or sleeps is stopped; the package's memory
// limit is on by default.
#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fakes.hpp"
#include "support.hpp"
#include "tool_run.hpp"
#include "toolkit/problems.hpp"
#include "toolkit/recipe.hpp"
#include "toolkit/time_limits.hpp"

namespace {

// A shell loop that keeps one processor busy for a while (a few tenths of a second).
const std::string busy_loop = "i=0; while [ $i -lt 300000 ]; do i=$((i+1)); done";

TEST(CpuTime, CountsTheProcessesTheChildStarts)
{
    // The loop runs in a grandchild; the child itself only waits for it.
    const support::run_result r = support::run_process({"/bin/sh", "-c", "/bin/sh -c '" + busy_loop + "'; :"}, "");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GT(r.cpu_seconds, 0.05);
    // An orphan, which the keeper reaps, counts as well.
    const support::run_result orphan =
        support::run_process({"/bin/sh", "-c", "(/bin/sh -c '" + busy_loop + "' &); sleep 2"}, "");
    EXPECT_EQ(orphan.status, 0) << orphan.err;
    EXPECT_GT(orphan.cpu_seconds, 0.05);
}

TEST(CpuTime, SleepIsNotCpuTime)
{
    const support::run_result r = support::run_process({"/bin/sh", "-c", "sleep 1"}, "");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GE(r.seconds, 0.9);
    EXPECT_LT(r.cpu_seconds, 0.5);
}

TEST(CpuTime, CpuLimitEndsASpinningChild)
{
    support::run_limits limits;
    limits.cpu_seconds = 0.5;   // rounded up to 1 s per process
    limits.seconds = 30;
    const support::run_result r = support::run_process({"/bin/sh", "-c", "while :; do :; done"}, "", limits);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.term_signal, SIGXCPU) << r.status;
    // The kernel's count that the limit is held to may run ahead of the usage reported.
    EXPECT_GT(r.cpu_seconds, 0.5);
    EXPECT_LT(r.seconds, 20);
}

TEST(LimitRule, TwiceRoundedUpToATenth)
{
    EXPECT_DOUBLE_EQ(time_limits::limit_from(0.001), 0.1);
    EXPECT_DOUBLE_EQ(time_limits::limit_from(0.05), 0.1);
    EXPECT_DOUBLE_EQ(time_limits::limit_from(0.051), 0.2);
    EXPECT_DOUBLE_EQ(time_limits::limit_from(1.0), 2.0);
    EXPECT_DOUBLE_EQ(time_limits::limit_from(2.73), 5.5);
    EXPECT_DOUBLE_EQ(time_limits::limit_from(2.73, 4), 11.0);
    EXPECT_DOUBLE_EQ(time_limits::wall_cap(5.5), 12.0);
}

nlohmann::json judge_json(std::vector<std::string> args, support::run_result& r)
{
    args.push_back("--json");
    r = tool_run::run("solver-judge", args);
    return nlohmann::json::parse(r.out, nullptr, false);
}

// The tests of a problem's set that keep to its statement, comma-separated: the accepted
// solutions are written from the statement.
std::string statement_tests(const problems::target& judged)
{
    std::string names;
    for (const problems::test_spec& t : problems::test_set(judged, problems::domain::statement)) {
        if (!problems::input_fault(judged, problems::domain::statement, problems::test_input(judged, t))) {
            names += (names.empty() ? "" : ",") + t.name;
        }
    }
    return names;
}

// Every accepted solution of every problem: AC on every test of the statement, and its
// slowest time about half the limit or less (the limit is twice the slowest accepted time,
// measured on another run: a loaded machine may slow one run a little, so the check is
// kept loose). The figures are printed for the record.
TEST(ProblemLimits, AcceptedSolutionsAreAcceptedWellWithinTheLimit)
{
    for (const problems::problem_info& p : problems::problem_list()) {
        const problems::target judged = problems::judged_program(*problems::find(p.name));
        const std::string tests = statement_tests(judged);
        ASSERT_FALSE(tests.empty()) << p.name;
        std::vector<std::string> solutions = {std::string(judged.name())};
        for (const problems::judge_solution& s : problems::judging(p).accepted) {
            solutions.emplace_back(s.name);
        }
        for (const std::string& name : solutions) {
            const std::string path =
                name == judged.name() ? support::program_path(name) : tool_run::solution_path(name);
            support::run_result r;
            const nlohmann::json report = judge_json({std::string(p.name), path, "--tests", tests}, r);
            ASSERT_TRUE(report.is_object()) << p.name << " " << name << "\n" << r.out << r.err;
            EXPECT_EQ(r.status, 0) << p.name << " " << name << "\n" << r.out << r.err;
            const double limit = report["time_limit_seconds"];
            double slowest = 0;
            for (const auto& t : report["tests"]) {
                EXPECT_EQ(t["verdict"], "AC") << p.name << " " << name << " " << t["name"] << ": " << t["message"];
                slowest = std::max(slowest, t["time"].get<double>());
            }
            EXPECT_LE(slowest, 0.75 * limit) << p.name << " " << name;
            std::printf("%-14s %-32s slowest %.3f s of CPU time, limit %.1f s: %.2f of it\n",
                        std::string(p.name).c_str(), name.c_str(), slowest, limit, slowest / limit);
        }
    }
}

// Every must-time-out solution gets TLE on the test where the calibration found it slowest
// (or cut it off), and the limit leaves it room: the calibration says the bound holds.
// The limits are numbers in --json.
TEST(ProblemLimits, SlowSolutionsTimeOutAndLimitsAreNumbers)
{
    int slow = 0;
    for (const problems::problem_info& p : problems::problem_list()) {
        const problems::target judged = problems::judged_program(*problems::find(p.name));
        const std::string first = problems::test_set(judged, problems::domain::statement).front().name;
        support::run_result r;
        const nlohmann::json report =
            judge_json({std::string(p.name), support::program_path(std::string(judged.name())), "--tests", first}, r);
        ASSERT_TRUE(report.is_object()) << r.out << r.err;
        ASSERT_TRUE(report["time_limit_seconds"].is_number()) << r.out;
        ASSERT_TRUE(report["memory_limit_mib"].is_number()) << r.out;
        const double limit = report["time_limit_seconds"];
        EXPECT_GE(limit, 0.1);
        EXPECT_DOUBLE_EQ(report["wall_limit_seconds"].get<double>(), 2 * limit + 1);
        EXPECT_EQ(report["memory_limit_mib"], problems::judging(p).memory_mib);
        const nlohmann::json& c = report["calibration"];
        for (const auto& t : c["time_out"]) {
            ++slow;
            const std::string name = t["name"];
            EXPECT_TRUE(c["time_out_bound_holds"].get<bool>()) << p.name << "\n" << c.dump(2);
            support::run_result s;
            const nlohmann::json judged_slow =
                judge_json({std::string(p.name), tool_run::solution_path(name), "--tests", t["test"]}, s);
            EXPECT_EQ(s.status, 1) << s.out << s.err;
            EXPECT_EQ(judged_slow.value("result", ""), "TLE") << p.name << " " << name << "\n" << s.out;
            std::printf("%-14s %-32s must time out: %s %.3f s on %s, limit %.1f s (%.1f x)\n",
                        std::string(p.name).c_str(), name.c_str(), t["cut_off"].get<bool>() ? "over" : "",
                        t["seconds"].get<double>(), t["test"].get<std::string>().c_str(), limit,
                        t["seconds"].get<double>() / limit);
        }
    }
    EXPECT_GE(slow, 3) << "the rooms' slow solutions are not in their packages";
}

// The calibration is measured once and read back from the cache.
TEST(ProblemLimits, CalibrationIsCached)
{
    support::run_result first, second;
    judge_json({"tube-sort", support::program_path("tube-sort"), "--tests", "01-tube-sort"}, first);
    const nlohmann::json again = judge_json({"tube-sort", support::program_path("tube-sort"), "--tests", "01-tube-sort"}, second);
    ASSERT_EQ(second.status, 0) << second.out << second.err;
    EXPECT_TRUE(again["calibration"]["from_cache"].get<bool>()) << second.out;
    EXPECT_NE(second.err.find("measured "), std::string::npos) << second.err;
}

// A candidate whose work is done by a process it starts is held to the CPU limit all the
// same; one that sleeps meets the wall-clock cap.
TEST(ProblemLimits, CpuOfChildrenAndSleepAreCaught)
{
    support::run_result r;
    const std::string spinner = "/bin/sh -c 'while :; do :; done'; cat";
    nlohmann::json report = judge_json({"tube-sort", spinner, "--tests", "01-tube-sort", "--time-limit", "0.5"}, r);
    ASSERT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(report["tests"][0]["verdict"], "TLE");
    EXPECT_NE(report["tests"][0]["message"].get<std::string>().find("of CPU time"), std::string::npos) << r.out;
    report = judge_json({"tube-sort", "sleep 30", "--tests", "01-tube-sort", "--time-limit", "0.5"}, r);
    ASSERT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(report["tests"][0]["verdict"], "TLE");
    EXPECT_NE(report["tests"][0]["message"].get<std::string>().find("wall-clock cap of 2.0 s"), std::string::npos)
        << r.out;
    EXPECT_LT(report["tests"][0]["wall_time"].get<double>(), 10);
}

// The package's memory limit holds without --memory-limit.
TEST(ProblemLimits, MemoryLimitIsOnByDefault)
{
    if (!fakes::have_python3()) {
        GTEST_SKIP() << "python3 is not installed";
    }
    const std::int64_t mib = problems::judging(*problems::find("tube-sort")->problem).memory_mib;
    const std::string hog = "python3 -c 'import time; x = bytearray(" + std::to_string(mib + 100) + " << 20); time.sleep(30)'";
    support::run_result r;
    const nlohmann::json report = judge_json({"tube-sort", hog, "--tests", "01-tube-sort", "--time-limit", "60"}, r);
    ASSERT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(report["tests"][0]["verdict"], "MLE") << r.out;
    EXPECT_EQ(report["memory_limit_mib"], mib);
}

}  // namespace
