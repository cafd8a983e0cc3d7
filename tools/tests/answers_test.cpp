// How a candidate's answer is held against the suite's: token by token, blanks (the CR of
// a CRLF line end among them) free, every token compared whole, an answer that stops
// early or goes on a difference; byte for byte with --exact; where a program's answers
// are many (tube-sort), its checker decides in both modes. Checked on the comparison
// itself and through the tools that use it, run as a user runs them.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.hpp"
#include "tool_run.hpp"
#include "toolkit/answers.hpp"
#include "toolkit/problems.hpp"

namespace {

std::string bin(const std::string& name) { return support::program_path(name); }

struct comparison_case {
    const char* name;
    std::string expected, got;
    answers::mode mode;
    bool accepted;
};

TEST(Answers, TokensAndBytes)
{
    using answers::mode;
    const std::vector<comparison_case> cases = {
        {"same", "3\n1 2\n", "3\n1 2\n", mode::tokens, true},
        {"other blanks", "3\n1 2\n", " 3 1\t\v\f2", mode::tokens, true},
        {"CRLF line ends", "1\n2\n", "1\r\n2\r\n", mode::tokens, true},
        {"stops early", "3\n1 2\n", "3\n1\n", mode::tokens, false},
        {"empty", "3\n1 2\n", "", mode::tokens, false},
        {"goes on", "3\n1 2\n", "3\n1 2\n4\n", mode::tokens, false},
        {"ninth byte differs", "123456789\n", "123456780\n", mode::tokens, false},
        {"a prefix of the token", "123456789\n", "12345678\n", mode::tokens, false},
        {"the token goes on", "12345678\n", "123456789\n", mode::tokens, false},
        {"exact: same", "1\n2\n", "1\n2\n", mode::exact, true},
        {"exact: trailing blank", "1\n2\n", "1\n2 \n", mode::exact, false},
        {"exact: CRLF", "1\n2\n", "1\r\n2\r\n", mode::exact, false},
        {"exact: no last newline", "1\n2\n", "1\n2", mode::exact, false},
        {"exact: goes on", "1\n2\n", "1\n2\n3\n", mode::exact, false},
        {"exact: ninth byte differs", "123456789\n", "123456780\n", mode::exact, false},
    };
    for (const comparison_case& c : cases) {
        const std::optional<std::string> why = answers::difference(c.expected, c.got, c.mode, {"the suite"});
        EXPECT_EQ(!why.has_value(), c.accepted) << c.name << ": " << why.value_or("accepted");
    }
}

// tube-sort's checker replays the moves: a valid answer longer than the suite's is right
// in either mode, an invalid one wrong in either, whatever the suite printed.
TEST(Answers, ManyAnswersAreCheckedInEitherMode)
{
    const auto tube = problems::find("tube-sort");
    ASSERT_TRUE(tube && tube->program && tube->program->checker);
    const std::string puzzle = "2\n1 2\n2 1\n";
    const support::run_result suite = support::run("tube-sort", puzzle);
    ASSERT_EQ(suite.status, 0) << suite.err;
    const support::run_result longer = support::run("planted-tube-two-wasted-moves", suite.out);
    ASSERT_EQ(longer.status, 0) << longer.err;
    ASSERT_NE(longer.out, suite.out);
    for (const answers::mode m : {answers::mode::tokens, answers::mode::exact}) {
        EXPECT_EQ(answers::fault(*tube->program, puzzle, suite.out, longer.out, m, {"tube-sort"}), std::nullopt) << longer.out;
        EXPECT_NE(answers::fault(*tube->program, puzzle, suite.out, "0\n", m, {"tube-sort"}), std::nullopt);
    }
}

struct tool_case {
    const char* name;
    std::string candidate;
    int judge_status;    // solver-judge: 0 all accepted, 1 not
};

// solver-judge on window-sum's sample tests and solver-stress on its random cases, with
// candidates that change the suite's own answer (time is not what is judged here: the
// limit is far above what a loaded machine needs).
TEST(Answers, ThroughTheTools)
{
    const std::string program = bin("window-sum");
    const std::vector<tool_case> cases = {
        {"reads and prints nothing", "cat > /dev/null", 1},
        {"goes on", program + "; echo 1", 1},
        {"a digit more", program + " | sed 's/$/0/'", 1},
        {"CRLF line ends", program + " | sed 's/$/\\r/'", 0},
        {"blanks between", program + " | sed 's/^/  /; s/$/ \\t/'", 0},
    };
    const std::string samples =
        "sample/01-minwindow,sample/02-minwindow-zero,sample/03-window-sum,sample/04-window-sum-repeats";
    for (const tool_case& c : cases) {
        const support::run_result judged = tool_run::run(
            "solver-judge", {"window-sum", c.candidate, "--tests", samples, "--time-limit", "30", "--domain", "program"});
        EXPECT_EQ(judged.status, c.judge_status) << c.name << "\n" << judged.out << judged.err;
        const support::run_result stressed =
            tool_run::run("solver-stress", {"window-sum", c.candidate, "--cases", "30", "--jobs", "4", "--shrink-runs", "5"});
        EXPECT_EQ(stressed.status, c.judge_status) << c.name << "\n" << stressed.out << stressed.err;
    }
    // A longer valid tube-sort answer is no wrong answer, with or without --exact.
    const std::string longer = bin("tube-sort") + " | " + bin("planted-tube-two-wasted-moves");
    for (const bool exact : {false, true}) {
        std::vector<std::string> args = {"tube-sort", longer, "--tests", "sample/01-tube-sort,secret/08-short-cycles-30",
                                          "--time-limit", "30"};
        if (exact) {
            args.push_back("--exact");
        }
        const support::run_result r = tool_run::run("solver-judge", args);
        EXPECT_EQ(r.status, 0) << (exact ? "--exact\n" : "") << r.out << r.err;
    }
}

}  // namespace
