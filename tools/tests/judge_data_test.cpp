// What a setter and a contestant get from the statement domain being the default: a
// minwindow written from the statement alone is accepted on the default set (and fails the
// program domain's, whose edges it never promised to handle); solver-judge --data judges
// a data folder of hand-made tests and group folders in the order of their paths, each
// answer held to its .ans (tube-sort's by its checker); the options that do not apply
// are refused with one line and status 2.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fakes.hpp"
#include "support.hpp"
#include "tool_run.hpp"

namespace {

std::string bin(const std::string& name) { return support::program_path(name); }

struct judged_row {
    std::string name, verdict, message;
};

std::vector<judged_row> rows_of(const std::string& json)
{
    std::vector<judged_row> rows;
    const nlohmann::json report = nlohmann::json::parse(json, nullptr, false);
    if (report.is_object() && report.contains("tests")) {
        for (const nlohmann::json& t : report["tests"]) {
            rows.push_back({t["name"], t["verdict"], t["message"]});
        }
    }
    return rows;
}

TEST(JudgeData, AStatementOnlyMinwindowIsAcceptedOnTheDefaultSet)
{
    const support::run_result statement = tool_run::run("solver-judge", {"minwindow", bin("statement-minwindow")});
    EXPECT_EQ(statement.status, 0) << statement.out << statement.err;
    EXPECT_NE(statement.out.find(" tests (statement domain) against minwindow;"), std::string::npos) << statement.out;
    EXPECT_NE(statement.out.find("\nresult: AC (all "), std::string::npos) << statement.out;

    // The zero value of the room's example is minwindow's own edge, as are W <= 0 and
    // negative values: only the program domain's set holds them.
    const support::run_result program =
        tool_run::run("solver-judge", {"minwindow", bin("statement-minwindow"), "--domain", "program"});
    EXPECT_EQ(program.status, 1) << program.out << program.err;
    EXPECT_NE(program.out.find("\nresult: WA (") , std::string::npos) << program.out;
    EXPECT_NE(program.out.find("; first: sample/02-minwindow-zero: "), std::string::npos) << program.out;
}

// A data folder as a setter keeps one: a sample, a hand-made secret test, a group folder
// with a folder inside it, a .desc here and there and files judges pass over.
void lay_out(const fakes::folder& dir, const std::string& wrong_answer_of = "")
{
    namespace fs = std::filesystem;
    fs::create_directories(dir / "secret/group1/deeper");
    fs::create_directories(dir / "sample");
    const std::vector<std::pair<std::string, std::string>> tests = {
        {"sample/01", "3 10 2\n4 1 4\n"},
        {"secret/02-hand", "1 5 5\n7\n"},
        {"secret/group1/01-a", "0 1 1\n"},
        {"secret/group1/deeper/x", "2 3 1\n1 2\n"},
    };
    for (const auto& [stem, input] : tests) {
        dir.write(stem + ".in", input);
        const std::string answer = support::run("window-sum", input).out;
        dir.write(stem + ".ans", stem == wrong_answer_of ? "12345\n" : answer);
    }
    dir.write("secret/02-hand.desc", "made by hand: one value beyond the window\n");
    dir.write("secret/group1/notes.txt", "not a test\n");
    dir.write(".instance-gen-files", "# a list of another tool's, passed over\n");
}

TEST(JudgeData, JudgesAFolderOfHandMadeTestsAndGroupsInPathOrder)
{
    const fakes::folder dir("judge_data");
    lay_out(dir);
    support::run_result r = tool_run::run("solver-judge", {"window-sum", bin("window-sum"), "--data", dir.path(), "--json"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    std::vector<judged_row> rows = rows_of(r.out);
    std::vector<std::string> names;
    for (const judged_row& row : rows) {
        names.push_back(row.name);
        EXPECT_EQ(row.verdict, "AC") << row.name << ": " << row.message;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"sample/01", "secret/02-hand", "secret/group1/01-a",
                                               "secret/group1/deeper/x"}));
    const nlohmann::json report = nlohmann::json::parse(r.out, nullptr, false);
    EXPECT_EQ(report.value("data", ""), dir.path());
    EXPECT_TRUE(report["domain"].is_null());

    // The .ans decides, not the suite's program: a wrong .ans is the candidate's WA, named.
    lay_out(dir, "secret/group1/01-a");
    r = tool_run::run("solver-judge", {"window-sum", bin("window-sum"), "--data", dir.path()});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find(" on 4 tests (of " + dir.path() + ") against window-sum;"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("first: secret/group1/01-a: first difference at token 1 (line 1, column 1): 01-a.ans prints "
                         "\"12345\", the candidate \"0\""),
              std::string::npos)
        << r.out;
    // --tests and --list name the folder's tests.
    r = tool_run::run("solver-judge", {"window-sum", "--list", "--data", dir.path()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("  secret/02-hand\n      made by hand: one value beyond the window\n"), std::string::npos)
        << r.out;
    r = tool_run::run("solver-judge",
                      {"window-sum", bin("window-sum"), "--data", dir.path(), "--tests", "group1/deeper/x,sample/01", "--json"});
    rows = rows_of(r.out);
    ASSERT_EQ(rows.size(), 2u) << r.out << r.err;
    EXPECT_EQ(rows[0].name, "sample/01");
    EXPECT_EQ(rows[1].name, "secret/group1/deeper/x");
}

// tube-sort's answers are many: its checker judges a candidate's moves, whatever the .ans
// holds, and refuses moves that do not sort.
TEST(JudgeData, TubeSortAnswersAreCheckedNotCompared)
{
    const fakes::folder dir("judge_data_tubes");
    std::filesystem::create_directories(dir / "secret");
    const std::string input = "3\n1 2\n3 1\n2 3\n";
    dir.write("secret/01.in", input);
    dir.write("secret/01.ans", support::run("tube-sort", input).out);
    const std::string longer = bin("tube-sort") + " | " + bin("planted-tube-two-wasted-moves");
    support::run_result r = tool_run::run("solver-judge", {"tube-sort", longer, "--data", dir.path()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    r = tool_run::run("solver-judge", {"tube-sort", "cat > /dev/null; echo 0", "--data", dir.path()});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("result: WA ("), std::string::npos) << r.out;
}

TEST(JudgeData, OptionsThatDoNotApplyAreRefused)
{
    const fakes::folder dir("judge_data_refused");
    std::filesystem::create_directories(dir / "secret/g");
    dir.write("secret/g/01.in", "0 1 1\n");   // no 01.ans
    const fakes::folder empty("judge_data_empty");
    const fakes::folder good("judge_data_good");
    std::filesystem::create_directories(good / "secret");
    good.write("secret/01.in", "0 1 1\n");
    good.write("secret/01.ans", "0\n");
    const std::string data = dir.path();
    struct refusal {
        const char* tool;
        std::vector<std::string> args;
        std::string said;
    };
    const std::vector<refusal> rows = {
        {"instance-gen", {"--testdata", data, "range-xor", "--large"}, "no --seed, --size, --shape or --large"},
        {"instance-gen", {"--testdata", data, "range-xor", "--domain", "bogus"}, "--domain is statement or program"},
        {"instance-gen", {"range-xor", "--domain", "bogus"}, "--domain is statement or program"},
        {"solver-judge", {"window-sum", "cat", "--domain", "bogus"}, "--domain is statement or program"},
        {"solver-judge", {"window-sum", "cat", "--data", data, "--domain", "program"}, "no --domain"},
        {"solver-judge", {"window-sum", "cat", "--data", ""}, "--data needs a folder"},
        {"solver-judge", {"window-sum", "cat", "--data", data + "/nosuch"}, "no such folder"},
        {"solver-judge", {"window-sum", "cat", "--data", empty.path()}, "no NAME.in in sample/ or secret/"},
        {"solver-judge", {"window-sum", "cat", "--data", data}, "secret/g/01.in has no 01.ans beside it"},
        {"solver-judge", {"window-sum", "cat", "--data", good.path(), "--tests", "nosuch"}, "no test 'nosuch'"},
    };
    for (const refusal& row : rows) {
        const support::run_result r = tool_run::run(row.tool, row.args);
        EXPECT_TRUE(tool_run::usage_error(row.tool, r)) << ::testing::PrintToString(row.args);
        EXPECT_NE(r.err.find(row.said), std::string::npos) << ::testing::PrintToString(row.args) << "\n" << r.err;
    }
    // The refused --testdata runs wrote nothing.
    EXPECT_FALSE(std::filesystem::exists(dir / "sample"));
}

// A report's lines without the figures of the day: each line's tokens one space apart,
// times, ratios and memory (a decimal number, ">2.00", "-", "MiB") left out, so that the
// column widths they set do not count either.
std::string without_figures(const std::string& text)
{
    std::istringstream lines(text);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream tokens(line);
        std::string kept;
        for (std::string t; tokens >> t;) {
            const std::string digits = t[0] == '>' ? t.substr(1) : t;
            const bool decimal = digits.find('.') != std::string::npos &&
                                 digits.find_first_not_of("0123456789.") == std::string::npos;
            if (!decimal && t != "-" && t != "MiB") {
                kept += (kept.empty() ? "" : " ") + t;
            }
        }
        out += kept + "\n";
    }
    return out;
}

// The README's setter session: its commands run in order in an empty folder (the built
// tools first on PATH), each one's standard output compared with the lines shown.
TEST(JudgeData, ReadmeSetterSessionIsRealOutput)
{
    const fakes::folder dir("setter_session");
    const std::string tools = support::program_path("instance-gen");
    const std::string bin_dir = tools.substr(0, tools.rfind('/'));
    const auto commands = tool_run::readme_session("setter-session", "solver-judge");
    for (const tool_run::session_command& c : commands) {
        const support::run_result r = support::run_process(
            {"/bin/sh", "-c", "cd '" + dir.path() + "' && export PATH='" + bin_dir + "':\"$PATH\" && " + c.command}, "");
        EXPECT_EQ(without_figures(r.out), without_figures(c.shown)) << c.command << "\nstderr: " << r.err;
    }
    EXPECT_GE(commands.size(), 6u) << "the README's setter session was not found";
}

}  // namespace
