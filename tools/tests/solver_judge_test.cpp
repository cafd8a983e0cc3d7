// solver-judge as a user runs it: a slow but correct range-XOR gets TLE at full size and
// AC on the small tests, a wrong one WA with its first failing test named, a crashing one
// RTE, a memory hog MLE, the suite's programs judged against each other AC with ratios
// near 1; the candidate's whole group ends at the time limit; bad arguments give one line
// and status 2. The README's judge session is real output.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <algorithm>
#include <sstream>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support.hpp"
#include "tool_run.hpp"
#include "toolkit/problems.hpp"

namespace {

std::string bin(const std::string& name) { return support::program_path(name); }

// One test's row of a --json report.
struct row {
    std::string name, verdict, message;
    double time = 0, suite_time = 0;
    bool has_ratio = false;
    double ratio = 0;
};

std::vector<row> rows_of(const std::string& json)
{
    std::vector<row> rows;
    const nlohmann::json report = nlohmann::json::parse(json, nullptr, false);
    if (!report.is_object() || !report.contains("tests")) {
        return rows;
    }
    for (const nlohmann::json& t : report["tests"]) {
        row r{t["name"], t["verdict"], t["message"], t["time"], t["suite_time"], !t["ratio"].is_null(), 0};
        if (r.has_ratio) {
            r.ratio = t["ratio"];
        }
        rows.push_back(r);
    }
    return rows;
}

// The judge on the program domain's set, whose tests these name (the spare cells that
// planted-rangexor-no-spare-cells misses are the program's edges).
support::run_result judge(std::vector<std::string> args)
{
    args.insert(args.end(), {"--domain", "program", "--json"});
    return tool_run::run("solver-judge", args);
}

std::string verdicts(const std::vector<row>& rows)
{
    std::string s;
    for (const row& r : rows) {
        s += r.name + " " + r.verdict + (r.message.empty() ? "" : ": " + r.message) + "\n";
    }
    return s;
}

const std::string small_tests = "sample/01-rangexor,secret/01-mixed-0x0,secret/03-spare-cells-1x6,"
                                "secret/06-mixed-50x50,secret/08-narrow-1000x1000";

TEST(SolverJudge, SlowSolutionTimesOutAtFullSizeOnly)
{
    // The full-size tests whose updates and sums run over long ranges: the naive walk
    // there costs about ten times the suite's time, over the problem's limit.
    const support::run_result r =
        judge({"range-xor", tool_run::solution_path("slow-rangexor-naive"), "--tests",
               small_tests + ",secret/15-long-assign-200000x200000,secret/16-long-flip-200000x200000"});
    EXPECT_EQ(r.status, 1) << r.err;
    const std::vector<row> rows = rows_of(r.out);
    ASSERT_EQ(rows.size(), 7u) << r.out;
    for (const row& t : rows) {
        const bool full = t.name.find("200000x200000") != std::string::npos;
        EXPECT_EQ(t.verdict, full ? "TLE" : "AC") << verdicts(rows);
        if (full) {
            EXPECT_NE(t.message.find("over the time limit of"), std::string::npos) << t.message;
        }
    }
    EXPECT_NE(r.out.find("\"result\": \"TLE\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"first_not_accepted\": \"secret/15-long-assign-200000x200000\""), std::string::npos) << r.out;
}

TEST(SolverJudge, WrongSolutionNamesItsFirstFailingTest)
{
    // Ranges cut to 1 .. n: the first example already sums over spare cells.
    const support::run_result r = tool_run::run(
        "solver-judge", {"rangexor-c", bin("planted-rangexor-no-spare-cells"), "--tests", small_tests, "--domain", "program"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("\nsample/01-rangexor "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nresult: WA ("), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("first: sample/01-rangexor: first difference at token 4 (line 4, column 1): rangexor-c prints "), std::string::npos) << r.out;
    // Every row has its verdict; the empty instance has no sums to get wrong.
    const std::vector<row> rows = rows_of(judge({"rangexor-c", bin("planted-rangexor-no-spare-cells"), "--tests", small_tests}).out);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].verdict, "WA") << verdicts(rows);
    EXPECT_EQ(rows[1].verdict, "AC") << verdicts(rows);
}

TEST(SolverJudge, CrashIsRunTimeError)
{
    const support::run_result r = judge({"range-xor", bin("planted-rangexor-stack-array"), "--tests", small_tests});
    EXPECT_EQ(r.status, 1) << r.err;
    const std::vector<row> rows = rows_of(r.out);
    ASSERT_EQ(rows.size(), 5u) << r.out;
    for (const row& t : rows) {
        EXPECT_EQ(t.verdict, "RTE") << verdicts(rows);
    }
    // A signal (SIGSEGV), or under AddressSanitizer the status of its report.
    EXPECT_FALSE(rows[0].message.empty());
    EXPECT_NE(r.out.find("\"result\": \"RTE\""), std::string::npos) << r.out;
}

TEST(SolverJudge, ExitStatusAndMessageAreRunTimeErrors)
{
    const support::run_result r = judge({"tube-sort", "echo broken >&2; exit 3", "--tests", "01-tube-sort"});
    EXPECT_EQ(r.status, 1) << r.err;
    const std::vector<row> rows = rows_of(r.out);
    ASSERT_EQ(rows.size(), 1u) << r.out;
    EXPECT_EQ(rows[0].verdict, "RTE");
    EXPECT_EQ(rows[0].message, "exit status 3: broken");
}

// The JSON report is valid whatever bytes a candidate writes, and gives them back: each
// byte of a quoted text is the code point of its number. The candidate's error line (NUL,
// a terminal-title escape, \377, an overlong UTF-8 form) reaches the message, and its
// command carries a byte above 127; python3's json reader must take the report and find
// both exactly.
TEST(SolverJudge, JsonIsValidOnAnyBytes)
{
    if (support::run_process({"/bin/sh", "-c", "command -v python3"}, "").status != 0) {
        GTEST_SKIP() << "python3 is not installed";
    }
    const std::string candidate = "printf 'x\\000\\033]0;t\\007\\377\\300\\200\\n' >&2; printf '\\377\\000\\033 7\\n'; exit 3 # \351";
    const support::run_result r = judge({"tube-sort", candidate, "--tests", "01-tube-sort"});
    ASSERT_EQ(r.status, 1) << r.err;
    const std::string report = ::testing::TempDir() + "judge_bytes." + std::to_string(getpid()) + ".json";
    {
        std::ofstream(report, std::ios::binary) << r.out;
    }
    const std::string check =
        "import json, sys\n"
        "d = json.load(open(sys.argv[1], encoding='ascii'))\n"
        "message = d['tests'][0]['message'].encode('latin-1')\n"
        "assert message == b'exit status 3: x\\x00\\x1b]0;t\\x07\\xff\\xc0\\x80', message\n"
        "assert d['candidate'].encode('latin-1').endswith(b'# \\xe9'), d['candidate']\n";
    const support::run_result py = support::run_process({"/usr/bin/env", "python3", "-c", check, report}, "");
    std::remove(report.c_str());
    EXPECT_EQ(py.status, 0) << py.err << "\n" << r.out;
}

TEST(SolverJudge, MemoryLimit)
{
    if (support::run_process({"/bin/sh", "-c", "command -v python3"}, "").status != 0) {
        GTEST_SKIP() << "python3 is not installed";
    }
    // A fixed time limit far above the hog's start on a loaded machine (python3 took over
    // the relative limit of about 1 s there), and far below its end.
    const std::string hog = "python3 -c 'import time; x = bytearray(400 << 20); time.sleep(30)'";
    support::run_result r =
        judge({"range-xor", hog, "--tests", "secret/01-mixed-0x0", "--memory-limit", "100", "--time-limit", "60"});
    EXPECT_EQ(r.status, 1) << r.err;
    std::vector<row> rows = rows_of(r.out);
    ASSERT_EQ(rows.size(), 1u) << r.out;
    EXPECT_EQ(rows[0].verdict, "MLE") << verdicts(rows);
    EXPECT_LT(rows[0].time, 15) << "killed when the memory passed the limit, not at the end";

    // The suite's own program within a roomy limit, and time enough on a loaded machine.
    r = judge({"range-xor", bin("rangexor-d"), "--tests", "secret/09-mixed-200000x200000", "--memory-limit", "1024",
               "--time-limit", "60"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST(SolverJudge, TimeOutEndsTheWholeGroup)
{
    const auto start = std::chrono::steady_clock::now();
    const support::run_result r =
        judge({"tube-sort", "(sleep 60 &); sleep 60", "--tests", "01-tube-sort", "--time-limit", "0.5"});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.status, 1) << r.err;
    const std::vector<row> rows = rows_of(r.out);
    ASSERT_EQ(rows.size(), 1u) << r.out;
    EXPECT_EQ(rows[0].verdict, "TLE");
    EXPECT_LT(seconds, 10) << "the judge waited for the candidate's children";
}

struct agreeing {
    const char* program;
    const char* candidate;
    std::string tests;   // empty: the whole set
};

void PrintTo(const agreeing& a, std::ostream* os) { *os << a.program << " / " << a.candidate; }

class SolverJudgeAgreeing : public ::testing::TestWithParam<agreeing> {};

TEST_P(SolverJudgeAgreeing, AcceptedWithRatiosNearOne)
{
    const agreeing& a = GetParam();
    // A program against its twin, run while the other tests load the machine: the limit
    // leaves room for one run of a pair to be slowed down several times over (at the
    // default factor of 2 a full-size range-XOR run was once cut off at 2.04 x).
    std::vector<std::string> args = {a.program, bin(a.candidate), "--time-limit-factor", "10"};
    if (!a.tests.empty()) {
        args.insert(args.end(), {"--tests", a.tests});
    }
    const support::run_result r = judge(args);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    const std::vector<row> rows = rows_of(r.out);
    ASSERT_FALSE(rows.empty()) << r.out;
    int timed = 0;
    for (const row& t : rows) {
        EXPECT_EQ(t.verdict, "AC") << verdicts(rows);
        if (t.has_ratio) {
            // One program against its twin on a shared machine: noise, not a target.
            EXPECT_GT(t.ratio, 0.2) << t.name;
            EXPECT_LT(t.ratio, 5.0) << t.name;
            ++timed;
        }
    }
    EXPECT_GT(timed, 0) << "no test long enough to give a ratio";
}

INSTANTIATE_TEST_SUITE_P(
    Programs, SolverJudgeAgreeing,
    ::testing::Values(agreeing{"rangexor-c", "rangexor-d",
                               small_tests + ",secret/09-mixed-200000x200000,secret/11-high-bits-200000x200000,"
                                             "secret/16-long-flip-200000x200000"},
                      agreeing{"tube-sort", "tube-sort", ""}, agreeing{"window-sum", "window-sum", ""}),
    [](const auto& info) { return tool_run::test_name(info.param.program); });

TEST(SolverJudge, SampleTestsAreAnsweredByEveryProgram)
{
    // Each program's test set starts with the examples of its room that keep to its domain.
    for (const problems::program_info& p : problems::program_list()) {
        const std::string program(p.name);
        const support::run_result list = tool_run::run("solver-judge", {program, "--list", "--domain", "program"});
        ASSERT_EQ(list.status, 0) << program << list.err;
        std::string samples;
        std::istringstream in(list.out);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("  sample/", 0) == 0) {
                samples += (samples.empty() ? "" : ",") + line.substr(2);
            }
        }
        if (program == "quadsplit-b") {
            EXPECT_EQ(samples, "sample/01-quadsplit,sample/02-quadsplit-odd") << "examples outside quadsplit-b's bounds";
        }
        ASSERT_NE(samples, "") << program << ": no sample tests";
        const support::run_result r = judge({program, bin(program), "--tests", samples, "--time-limit", "30"});
        EXPECT_EQ(r.status, 0) << program << "\n" << r.out << r.err;
    }
}

TEST(SolverJudge, BadArguments)
{
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"range-xor"},
        {"nosuch", "cat"},
        {"range-xor", "cat", "more"},
        {"range-xor", "  "},
        {"range-xor", "cat", "--tests", "nosuch"},
        {"range-xor", "cat", "--tests", ""},
        {"range-xor", "cat", "--time-limit", "0"},
        {"range-xor", "cat", "--time-limit-factor", "0.5"},
        {"range-xor", "cat", "--time-limit", "2", "--time-limit-factor", "3"},
        {"range-xor", "cat", "--memory-limit", "0"},
        {"range-xor", "cat", "--memory-limit", "12MB"},
        {"range-xor", "cat", "--json", "--json"},
        {"range-xor", "cat", "--frobnicate"},
        {"range-xor", "--list", "extra"},
        {"/nonexistent/rangexor-c", "cat"},
        {"/tmp/range-xor", "cat"},
    };
    for (const auto& args : cases) {
        EXPECT_TRUE(tool_run::usage_error("solver-judge", tool_run::run("solver-judge", args)))
            << ::testing::PrintToString(args);
    }
    // A candidate that cannot start is no verdict: status 2, after the progress line.
    const support::run_result missing = tool_run::run("solver-judge", {"tube-sort", "./nosuch-candidate", "--tests", "01-tube-sort"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("\nsolver-judge: the candidate cannot be started (sh exits 127"), std::string::npos) << missing.err;
}

// --memory-limit's message says the range it takes, for 0 as for a word.
TEST(SolverJudge, MemoryLimitMessageNamesTheRangeTaken)
{
    for (const std::string value : {"0", "12MB"}) {
        const support::run_result r = tool_run::run("solver-judge", {"range-xor", "cat", "--memory-limit", value});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "solver-judge: --memory-limit (MiB) must be a whole number from 1 to 1048576, not '" + value + "'\n");
    }
}

TEST(SolverJudge, ReportThatCannotBeWritten)
{
    support::run_limits to_full;
    to_full.stdout_path = "/dev/full";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"range-xor", "--list"}, {"tube-sort", bin("tube-sort"), "--tests", "01-tube-sort"}}) {
        std::vector<std::string> argv = {bin("solver-judge")};
        argv.insert(argv.end(), args.begin(), args.end());
        const support::run_result r = support::run_process(argv, "", to_full);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find("solver-judge: cannot write the report: "), std::string::npos) << r.err;
    }
}

TEST(SolverJudge, HelpAndVersion)
{
    const support::run_result help = tool_run::run("solver-judge", {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("usage: solver-judge ", 0), 0u) << help.out;
    EXPECT_LE(std::count(help.out.begin(), help.out.end(), '\n'), 24);
    const support::run_result version = tool_run::run("solver-judge", {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(std::regex_match(version.out, std::regex("solver-judge [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << version.out;
}

// The README's judge session: every command run as shown, its standard output compared
// line by line but for the figures of the day (times, ratios and memory: every decimal
// number, and a ratio left out as too short, "-"), and the column widths they set; the
// names, sizes, verdicts and messages must be the same.
std::string without_figures(const std::string& text)
{
    static const std::regex dash_ratio(" - ");
    static const std::regex figures(R"(>?[0-9]+\.[0-9]+( MiB)?|  +)");
    return std::regex_replace(std::regex_replace(text, dash_ratio, " 0.00 "), figures, " #");
}

TEST(SolverJudge, ReadmeSessionIsRealOutput)
{
    const auto commands = tool_run::readme_session("judge-session", "solver-judge");
    for (const tool_run::session_command& c : commands) {
        const support::run_result r = tool_run::run_as_shown(c.command);
        EXPECT_EQ(without_figures(r.out), without_figures(c.shown)) << c.command << "\nstderr: " << r.err;
    }
    EXPECT_GE(commands.size(), 2u) << "the README's judge session was not found";
}

}  // namespace
