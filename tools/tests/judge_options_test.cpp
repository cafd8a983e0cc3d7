// solver-judge's options and its own failures, each shown by a fake program: a fixed
// --time-limit replaces the problem's one (and a sleeper meets its wall-clock cap),
// --exact compares bytes, --time-limit-factor F sets F x the slowest accepted solution's
// time, the suite program's failure stops the run as one that cannot be
// judged, so does a candidate that cannot be executed, and --memory-limit is in MiB.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fakes.hpp"
#include "support.hpp"
#include "tool_run.hpp"

namespace {

std::string bin(const std::string& name) { return support::program_path(name); }

const std::string one_test = "sample/03-window-sum";

// The figures of the one test of a --json report.
struct judged {
    support::run_result run;
    std::string verdict, message;
    double time = -1, suite_time = -1, limit = -1;
};

judged judge(std::vector<std::string> args)
{
    args.insert(args.end(), {"--tests", one_test, "--domain", "program", "--json"});
    judged j;
    j.run = tool_run::run("solver-judge", args);
    const nlohmann::json report = nlohmann::json::parse(j.run.out, nullptr, false);
    if (report.is_object() && report.contains("tests") && report["tests"].size() == 1) {
        const nlohmann::json& t = report["tests"][0];
        j.verdict = t.value("verdict", "");
        j.message = t.value("message", "");
        j.time = t.value("time", -1.0);
        j.suite_time = t.value("suite_time", -1.0);
        j.limit = t.value("time_limit", -1.0);
    }
    return j;
}

::testing::AssertionResult verdict_is(const judged& j, const std::string& verdict)
{
    if (j.verdict == verdict) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "verdict " << j.verdict << ", status " << j.run.status << "\n"
                                         << j.run.out << j.run.err;
}

// Sleeps, then answers as the suite does.
std::string late(double seconds) { return "sleep " + std::to_string(seconds) + "; exec " + bin("window-sum"); }

TEST(JudgeOptions, FixedTimeLimitReplacesTheProblemsOne)
{
    // Sleeping is no CPU time: past the wall-clock cap of the fixed limit (2 x 0.3 s + 1 s)
    // it is TLE all the same.
    judged j = judge({"window-sum", late(2.5), "--time-limit", "0.3"});
    EXPECT_TRUE(verdict_is(j, "TLE"));
    EXPECT_NE(j.message.find("over the wall-clock cap of 1.6 s"), std::string::npos) << j.message;
    EXPECT_DOUBLE_EQ(j.limit, 0.3);
    // Within the fixed limit's cap.
    j = judge({"window-sum", late(1.8), "--time-limit", "6"});
    EXPECT_TRUE(verdict_is(j, "AC"));
    EXPECT_DOUBLE_EQ(j.limit, 6);
}

TEST(JudgeOptions, ExactComparesBytes)
{
    const std::string trailing_blank = bin("window-sum") + " | sed 's/$/ /'";
    EXPECT_TRUE(verdict_is(judge({"window-sum", trailing_blank, "--time-limit", "30"}), "AC"));
    const judged exact = judge({"window-sum", trailing_blank, "--exact", "--time-limit", "30"});
    EXPECT_TRUE(verdict_is(exact, "WA"));
    EXPECT_NE(exact.message.find("byte "), std::string::npos) << exact.message;
}

// The factor multiplies the slowest accepted solution's CPU time (then rounded up to a
// tenth of a second): the same calibration, other factors.
TEST(JudgeOptions, FactorMultipliesTheSlowestAcceptedTime)
{
    for (const char* factor : {"2", "4", "7.5"}) {
        const judged j = judge({"window-sum", bin("window-sum"), "--time-limit-factor", factor});
        ASSERT_TRUE(verdict_is(j, "AC"));
        const nlohmann::json report = nlohmann::json::parse(j.run.out);
        const double slowest = report["calibration"]["slowest_accepted_seconds"];
        const double expected = std::max(0.1, std::ceil(std::stod(factor) * slowest * 10 - 1e-6) / 10);
        EXPECT_NEAR(report["time_limit_seconds"].get<double>(), expected, 0.1001) << factor << "\n" << j.run.out;
        EXPECT_DOUBLE_EQ(j.limit, report["time_limit_seconds"].get<double>());
    }
}

struct cannot_case {
    const char* name;
    std::string suite_body;   // a fake suite program, or "" for the suite's own
    std::string candidate;    // "!" + body: a script without its run bit
    std::string said;
};

// A run that cannot be judged ends with status 2 and one line saying why, after the
// progress lines, and no verdict is printed.
TEST(JudgeOptions, RunsThatCannotBeJudged)
{
    const std::vector<cannot_case> cases = {
        {"the suite program fails", "cat > /dev/null; echo broken >&2; exit 1", "cat > /dev/null",
         "solver-judge: window-sum fails on test " + one_test + " (status 1: broken)"},
        {"the suite program is killed", "kill -KILL $$", bin("window-sum"), "solver-judge: window-sum fails on test "},
        {"the candidate has no run bit", "", "!" + bin("window-sum"), "solver-judge: the candidate cannot be started (sh exits 126"},
    };
    for (const cannot_case& c : cases) {
        const fakes::folder dir("judge_cannot");
        const std::string suite = c.suite_body.empty() ? "window-sum" : dir.script("window-sum", c.suite_body);
        const std::string candidate =
            c.candidate[0] == '!' ? dir.write("mine", "#!/bin/sh\nexec " + c.candidate.substr(1) + "\n") : c.candidate;
        const support::run_result r = tool_run::run("solver-judge", {suite, candidate, "--tests", one_test, "--domain", "program",
                                                    "--time-limit", "30"});
        EXPECT_EQ(r.status, 2) << c.name << "\n" << r.out << r.err;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_NE(r.err.find("\n" + c.said), std::string::npos) << c.name << "\n" << r.err;
        EXPECT_EQ(r.err.back(), '\n');
        EXPECT_EQ(r.err.find('\n', r.err.find("\n" + c.said) + 1), r.err.size() - 1) << c.name << ": more after the reason";
    }
}

// A candidate that holds a given share of --memory-limit MiB (python3 tops its resident
// memory up to it, then prints nothing): below the limit it is no MLE (the empty answer is
// WA), above it is. 200 MiB leaves a few MiB of room either way (a top-up takes at most
// 1 MiB at once).
TEST(JudgeOptions, MemoryLimitIsInMebibytes)
{
    if (!fakes::have_python3()) {
        GTEST_SKIP() << "python3 is not installed";
    }
    const int limit_mib = 200;
    const auto holding = [&](double share) {
        const long target_kib = static_cast<long>(share * limit_mib * 1024);
        return "exec python3 -c '\n"
               "import re\n"
               "def rss():\n"
               "    return int(re.search(r\"VmRSS:\\s+(\\d+)\", open(\"/proc/self/status\").read()).group(1))\n"
               "held = []\n"
               "while rss() < " + std::to_string(target_kib) + ":\n"
               "    held.append(bytearray(b\"x\" * (512 << 10)))\n"
               "'";
    };
    // A fixed time limit far above what topping up takes on a loaded machine.
    const judged below =
        judge({"window-sum", holding(0.988), "--memory-limit", std::to_string(limit_mib), "--time-limit", "60"});
    EXPECT_TRUE(verdict_is(below, "WA"));
    const judged above =
        judge({"window-sum", holding(1.02), "--memory-limit", std::to_string(limit_mib), "--time-limit", "60"});
    EXPECT_TRUE(verdict_is(above, "MLE"));
}

}  // namespace
