// solver-judge --scaling, --report and --save-failing as a user runs them: the slow
// range-XOR's time grows faster than the suite's and its page shows both series; a
// candidate that prints markup and raw bytes reaches neither the page as markup nor as
// bytes, and its saved files hold exactly what was run and printed; a tube-sort WA is
// drawn at its impossible move; bad arguments end with one line and status 2.
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fakes.hpp"
#include "support.hpp"
#include "tool_run.hpp"

namespace {

std::string bin(const std::string& name) { return support::program_path(name); }

std::string read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// Times are not asserted (a loaded machine moves them); what the series must show is
// that the O(n q) walk grows faster than the suite's O(q log n) trees.
TEST(JudgeReport, ScalingOfTheSlowRangeXorAndItsPage)
{
    const fakes::folder dir("judge_scaling");
    const std::string page = dir / "r.html";
    const support::run_result r = tool_run::run(
        "solver-judge", {"range-xor", tool_run::solution_path("slow-rangexor-naive"), "--domain", "program", "--tests", "sample/01-rangexor", "--scaling",
                         "--scaling-shape", "long-assign", "--report", page, "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    const nlohmann::json& s = j["scaling"];
    ASSERT_TRUE(s.is_object()) << r.out;
    EXPECT_EQ(s["shape"], "long-assign");
    const nlohmann::json& suite = s["suite"]["points"];
    const nlohmann::json& cand = s["candidate"]["points"];
    ASSERT_GE(suite.size(), 8u);
    EXPECT_EQ(suite.back()["size"], 200000);
    // The candidate's series ends at its first run over the limit, or at the full size.
    ASSERT_FALSE(cand.empty());
    for (std::size_t i = 0; i + 1 < cand.size(); ++i) {
        EXPECT_FALSE(cand[i]["over_limit"].get<bool>()) << i;
        EXPECT_EQ(cand[i]["size"], suite[i]["size"]);
    }
    ASSERT_TRUE(s["candidate"]["slope"].is_number() && s["suite"]["slope"].is_number()) << r.out;
    EXPECT_GT(s["candidate"]["slope"].get<double>(), s["suite"]["slope"].get<double>() + 0.3) << r.out;
    const std::string sentence = s["sentence"];
    EXPECT_TRUE(std::regex_search(sentence, std::regex(R"(^about n\^[0-9.]+ \(the suite: n\^[0-9.]+\); at the full size )")))
        << sentence;

    // The page: the sentence, one point per size of each series, the limit as a line.
    const std::string html = read(page);
    EXPECT_NE(html.find(sentence), std::string::npos);
    EXPECT_EQ(count(html, "data-series=\"suite\""), suite.size());
    EXPECT_EQ(count(html, "data-series=\"candidate\""), cand.size());
    EXPECT_NE(html.find("<polyline class=\"limit\""), std::string::npos);
    // Self-contained: nothing is loaded from anywhere.
    EXPECT_EQ(html.find("src="), std::string::npos);
    EXPECT_EQ(html.find("http://"), html.find("http://www.w3.org/2000/svg"));
    EXPECT_EQ(html.find("https://"), std::string::npos);
}

TEST(JudgeReport, CandidateBytesAreEscapedAndSavedExactly)
{
    const fakes::folder dir("judge_report_escape");
    const std::string page = dir / "page.html";
    const std::string printed = std::string("12 <script>alert(1)</script> &amp; \"q\" '\x1b]0;t\x07' \xff\xfe ok\n");
    const std::string candidate = dir.write("printed.txt", printed);
    const support::run_result r = tool_run::run(
        "solver-judge", {"range-xor", "cat " + candidate + "; cat >/dev/null", "--tests", "sample/01-rangexor,sample/02-rangexor-ops",
                         "--domain", "program", "--report", page, "--save-failing", dir / "failing"});
    ASSERT_EQ(r.status, 1) << r.err;
    const std::string html = read(page);
    EXPECT_EQ(html.find("<script>alert"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(html.find("&amp;amp;"), std::string::npos);
    // Control bytes and bytes that are not UTF-8 are shown as \xHH, never written.
    EXPECT_EQ(html.find('\x1b'), std::string::npos);
    EXPECT_EQ(html.find('\x07'), std::string::npos);
    EXPECT_EQ(html.find('\xff'), std::string::npos);
    EXPECT_NE(html.find("\\x1b"), std::string::npos);
    EXPECT_NE(html.find("\\xff"), std::string::npos);
    // The WA's place: token 2 on both sides, the candidate's in its line.
    EXPECT_NE(html.find("token 2 is the first that differs"), std::string::npos) << html.substr(0, 3000);
    EXPECT_NE(html.find("line 1, column 4: <code>12 <mark>&lt;script&gt;alert(1)&lt;/script&gt;</mark>"), std::string::npos);
    EXPECT_NE(html.find("the room&#39;s example range_xor/examples/rangexor.in"), std::string::npos);

    // The saved files: the input run, the suite's answer and the candidate's, byte for byte.
    const std::string base = dir / "failing/sample-01-rangexor";
    EXPECT_EQ(read(base + ".in"), read(std::string(SUITE_SOURCE_DIR) + "/range_xor/examples/rangexor.in"));
    EXPECT_EQ(read(base + ".expected"), support::run(bin("rangexor-c"), read(base + ".in")).out);
    EXPECT_EQ(read(base + ".got"), printed);
    EXPECT_NE(html.find("<a href=\"failing/sample-01-rangexor.in\">input</a>"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "failing/sample-02-rangexor-ops.got"));
}

TEST(JudgeReport, TubeSortWrongAnswerIsDrawnAtItsImpossibleMove)
{
    const fakes::folder dir("judge_report_tubes");
    const std::string page = dir / "tubes.html";
    const support::run_result r = tool_run::run("solver-judge", {"tube-sort", bin("planted-tube-wrong-last-target"),
                                                                 "--tests", "sample/01-tube-sort", "--report", page});
    ASSERT_EQ(r.status, 1) << r.err;
    const std::string html = read(page);
    EXPECT_EQ(count(html, "<div class=\"stepper\">"), 1u);
    // The last state drawn is the one before the impossible move, shown first; the move
    // is red and dashed, its two tubes outlined.
    const std::smatch m = [&] {
        std::smatch found;
        std::regex_search(html, found, std::regex(R"re(max="(\d+)" value="(\d+)")re"));
        return found;
    }();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[1], m[2]);
    EXPECT_EQ(count(html, "class=\"frame-step\""), std::stoul(m[1]) + 1);
    EXPECT_EQ(count(html, "class=\"move impossible\""), 1u);
    EXPECT_EQ(count(html, "class=\"tube touched\""), 2u);
    EXPECT_NE(html.find("is impossible"), std::string::npos);

    // A page draws the first three answers not accepted, not all of them.
    const support::run_result many = tool_run::run(
        "solver-judge", {"tube-sort", bin("planted-tube-wrong-last-target"), "--tests",
                         "sample/01-tube-sort,sample/02-tube-sort-two-chains,sample/03-tube-sort-two-cycles,secret/02-dealt-1",
                         "--report", page});
    ASSERT_EQ(many.status, 1) << many.err;
    const std::string four = read(page);
    EXPECT_EQ(count(four, "<div class=\"stepper\">"), 3u);
    EXPECT_EQ(count(four, "(drawn for the first 3 answers not accepted only)"), 1u);
}

// solver-stress --report: its one failing case, shrunk, drawn where it is a tube-sort
// answer, with links to the saved case.
TEST(JudgeReport, StressReportDrawsItsFailingCase)
{
    const fakes::folder dir("stress_report");
    const std::string page = dir / "case.html";
    const std::string swapped = bin("tube-sort") + " | awk 'NR == 5 { print $2, $1; next } { print }'";
    const support::run_result r = tool_run::run(
        "solver-stress", {"tube-sort", swapped, "--cases", "50", "--report", page, "--save", dir / "case"});
    ASSERT_EQ(r.status, 1) << r.err;
    const std::string html = read(page);
    EXPECT_NE(html.find("<title>solver-stress: "), std::string::npos);
    EXPECT_EQ(count(html, "<div class=\"stepper\">"), 1u);
    EXPECT_EQ(count(html, "class=\"move impossible\""), 1u);
    EXPECT_NE(html.find("<a href=\"case/case.in\">case.in</a>"), std::string::npos);
    EXPECT_TRUE(tool_run::usage_error("solver-stress", tool_run::run("solver-stress", {"tube-sort", "cat", "--report",
                                                                                        dir / "none/case.html"})));
}

TEST(JudgeReport, BadArgumentsAreUsageErrors)
{
    const fakes::folder dir("judge_report_usage");
    const std::vector<std::vector<std::string>> cases = {
        {"range-xor", "cat", "--scaling-shape", "long-assign"},
        {"range-xor", "cat", "--scaling", "--scaling-shape", "no-such-shape"},
        {"range-xor", "cat", "--report", ""},
    };
    for (const auto& args : cases) {
        EXPECT_TRUE(tool_run::usage_error("solver-judge", tool_run::run("solver-judge", args))) << args.back();
    }
    // A page whose folder does not exist is refused before any test runs.
    EXPECT_TRUE(tool_run::usage_error(
        "solver-judge", tool_run::run("solver-judge", {"range-xor", bin("rangexor-c"), "--report", dir / "no/such/page.html"})));
}

}  // namespace
