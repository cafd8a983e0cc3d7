// Every program, with its standard output on a full device (/dev/full), ends with one
// line "<program>: cannot write the answer: No space left on device" and status 1,
// whether the write fails at the final flush (a short answer) or in the middle of the
// run (an answer longer than the stream's buffer), with either stream set-up, and also
// when bad input ends the run after answers were printed. The same runs with standard
// output on a regular file write exactly what a pipe receives.
//
// A pipe whose reader has gone is the case of Unix filters: the write raises SIGPIPE and
// the program ends by it, quietly (`prog < in | head` prints no complaint). Run with SIGPIPE
// ignored, the write fails with EPIPE and that is reported like any other failed write.
// A closed standard output descriptor is such a failed write (EBADF).
#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support.hpp"

namespace {

constexpr const char* full_device = "/dev/full";

struct output_case {
    const char* name;
    std::string program;
    std::string input;
    std::vector<std::string> args = {};
};

std::string temp_path(const std::string& name)
{
    return ::testing::TempDir() + "suite_output_" + name + "." + std::to_string(getpid());
}

std::string write_file(const std::string& name, const std::string& text)
{
    const std::string path = temp_path(name);
    std::ofstream(path) << text;
    return path;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string repeat(const std::string& piece, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i) {
        s += piece;
    }
    return s;
}

// A short answer for every program: it sits in a buffer until the run ends.
std::vector<output_case> short_answers(const std::string& puzzle, const std::string& moves)
{
    std::vector<output_case> cases;
    for (const char* rev : {"a", "b", "c", "d", "e"}) {
        cases.push_back({"sums", std::string("rangexor-") + rev, "3 2\n5 6 7\n1 1 3\n1 1 1\n"});
    }
    for (const char* rev : {"a", "b", "c"}) {
        cases.push_back({"count", std::string("quadsplit-") + rev, "2\n1 1\n2 2\n"});
    }
    cases.push_back({"window", "minwindow", "1 5 2\n3\n"});
    cases.push_back({"window", "window-sum", "1 5 2\n3\n"});
    cases.push_back({"moves", "tube-sort", "2\n1 2\n2 1\n"});
    cases.push_back({"verdict", "tube-check", "", {puzzle, moves}});
    cases.push_back({"word", "ring-walk", "3\nabc\nabca\n"});
    cases.push_back({"subsets", "min-subsets", "16\n"});
    cases.push_back({"grid", "stamp-cover", "1 1\n#\n"});
    return cases;
}

// Answers far longer than a stream buffer, so the first failed write comes mid-run:
// decoupled streams (rangexor), synchronised ones (tube-sort, one large write).
std::vector<output_case> long_answers()
{
    const std::string sums = "1 20000\n7\n" + repeat("1 1 1\n", 20000);
    std::string tubes = "5000\n";
    for (int i = 1; i <= 5000; ++i) {
        tubes += std::to_string(i) + " " + std::to_string(i % 5000 + 1) + "\n";
    }
    return {
        {"20000 sums", "rangexor-a", sums},
        {"20000 sums", "rangexor-d", sums},
        {"a long move list", "tube-sort", tubes},
    };
}

::testing::AssertionResult write_failure_reported(const output_case& c)
{
    const support::run_result r = support::run(c.program, c.input, {c.args, full_device});
    const std::string want = c.program + ": cannot write the answer: " + std::strerror(ENOSPC) + "\n";
    if (r.status == 1 && r.err == want) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << c.program << " (" << c.name << ") status " << r.status
                                         << " (want 1)\n  stderr \"" << r.err << "\"\n  want   \"" << want << "\"";
}

enum class standard_output { closed_pipe, closed_pipe_sigpipe_ignored, closed_descriptor };

struct ended {
    int wait_status = 0;
    std::string err;
};

// Runs the case with standard output set up as `how` says; standard error to a file.
ended run_with(const output_case& c, standard_output how)
{
    const std::string in = temp_path("pipe_input"), err = temp_path("pipe_stderr");
    std::ofstream(in, std::ios::binary) << c.input;
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    close(fds[0]);   // the reader is gone before the program starts
    std::vector<std::string> words = {support::program_path(c.program)};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int input = open(in.c_str(), O_RDONLY);
        const int error = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(input, 0);
        dup2(error, 2);
        if (how == standard_output::closed_descriptor) {
            close(1);
        } else {
            dup2(fds[1], 1);
        }
        std::signal(SIGPIPE, how == standard_output::closed_pipe_sigpipe_ignored ? SIG_IGN : SIG_DFL);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    ended e;
    waitpid(child, &e.wait_status, 0);
    e.err = read_file(err);
    std::remove(in.c_str());
    std::remove(err.c_str());
    return e;
}

class OutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (access(full_device, W_OK) != 0) {
            GTEST_SKIP() << full_device << " is not available here";
        }
        puzzle_ = write_file("puzzle", "2\n1 2\n2 1\n");
        const support::run_result sorted = support::run("tube-sort", read_file(puzzle_));
        ASSERT_EQ(sorted.status, 0) << sorted.err;
        moves_ = write_file("moves", sorted.out);
    }
    void TearDown() override
    {
        std::remove(puzzle_.c_str());
        std::remove(moves_.c_str());
    }
    std::string puzzle_, moves_;
};

TEST_F(OutputTest, EveryProgramReportsAnAnswerItCannotWrite)
{
    std::vector<output_case> cases = short_answers(puzzle_, moves_);
    // Every program the build makes has its case (a new program's is added above).
    std::istringstream built(SUITE_PROGRAM_NAMES);
    for (std::string program; built >> program;) {
        EXPECT_TRUE(std::any_of(cases.begin(), cases.end(), [&](const output_case& c) { return c.program == program; }))
            << program << " has no case in short_answers (tests/output_test.cpp)";
    }
    for (const output_case& c : long_answers()) {
        cases.push_back(c);
    }
    for (const output_case& c : cases) {
        EXPECT_TRUE(write_failure_reported(c));
    }
}

// Bad input after printed answers: the lost answers are the one report. Bad input
// with nothing printed: nothing failed to be written, so the input is reported.
TEST_F(OutputTest, AFailedWriteIsTheOneReportWhenBadInputEndsTheRunToo)
{
    for (const char* program : {"rangexor-b", "rangexor-e"}) {
        EXPECT_TRUE(write_failure_reported({"truncated query", program, "2 3\n3 5\n1 1 2\n1 1 1\n1 1 z\n"}));
    }
    const support::run_result r = support::run("stamp-cover", "2 2\n##\n", {{}, full_device});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "stamp-cover: the grid ends at row 2, column 1 of 2 x 2\n");
}

TEST_F(OutputTest, AnswersWrittenToAFileAreThoseAPipeReceives)
{
    std::vector<output_case> cases = short_answers(puzzle_, moves_);
    for (const output_case& c : long_answers()) {
        cases.push_back(c);
    }
    const std::string file = temp_path("answer");
    for (const output_case& c : cases) {
        const support::run_result piped = support::run(c.program, c.input, {c.args, ""});
        const support::run_result filed = support::run(c.program, c.input, {c.args, file});
        EXPECT_EQ(piped.status, 0) << c.program << " " << piped.err;
        EXPECT_EQ(filed.status, 0) << c.program << " " << filed.err;
        EXPECT_EQ(filed.err, "") << c.program;
        EXPECT_FALSE(piped.out.empty()) << c.program;
        EXPECT_EQ(read_file(file), piped.out) << c.program << " (" << c.name << ")";
    }
    std::remove(file.c_str());
}

TEST_F(OutputTest, AClosedPipeEndsTheProgramBySigpipeQuietly)
{
    std::vector<output_case> cases = short_answers(puzzle_, moves_);
    for (const output_case& c : long_answers()) {
        cases.push_back(c);
    }
    for (const output_case& c : cases) {
        const ended e = run_with(c, standard_output::closed_pipe);
        EXPECT_TRUE(WIFSIGNALED(e.wait_status) && WTERMSIG(e.wait_status) == SIGPIPE)
            << c.program << " (" << c.name << "): wait status " << e.wait_status;
        EXPECT_EQ(e.err, "") << c.program;
    }
}

TEST_F(OutputTest, AClosedPipeWithSigpipeIgnoredOrAClosedDescriptorIsReported)
{
    std::vector<output_case> cases = short_answers(puzzle_, moves_);
    for (const output_case& c : long_answers()) {
        cases.push_back(c);
    }
    const std::pair<standard_output, int> setups[] = {{standard_output::closed_pipe_sigpipe_ignored, EPIPE},
                                                      {standard_output::closed_descriptor, EBADF}};
    for (const auto& [how, error] : setups) {
        for (const output_case& c : cases) {
            const ended e = run_with(c, how);
            EXPECT_TRUE(WIFEXITED(e.wait_status) && WEXITSTATUS(e.wait_status) == 1)
                << c.program << " (" << c.name << "): wait status " << e.wait_status;
            EXPECT_EQ(e.err, c.program + ": cannot write the answer: " + std::strerror(error) + "\n") << c.program;
        }
    }
}

}  // namespace
