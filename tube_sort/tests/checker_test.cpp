// The checker: it must accept a correct move list and name the first thing wrong in any
// other, malformed files included.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support.hpp"
#include "tube_check.hpp"
#include "tube_sort/problem/validator.hpp"

namespace {

// Runs the checker in this process on two texts held in memory, so the TubeCheck cases need
// neither files nor a child process. The streams are built afresh on each call, and a case's
// outcome therefore depends on its own two strings alone. The TubeCheckProgram tests go through
// real files and exit statuses instead.
tube_check::verdict check(const std::string& puzzle, const std::string& answer)
{
    // Seeds for fuzzing the checker's two files (see support::collect).
    support::collect("tube-check-puzzle", puzzle);
    support::collect("tube-check-moves", answer);
    std::istringstream p(puzzle);
    std::istringstream a(answer);
    return tube_check::check(p, a);
}

// (3, 1), (2, 1), (2, 3) with tube 4 = (4, 4) sorted from the start; tube 5 starts empty.
const std::string chain = "4\n3 1\n2 1\n2 3\n4 4\n";
// Has no count line, so each case puts its own in front and can make it right or wrong. Replayed:
// 1 5 and 2 5 make tube 5 (1, 1), 3 1 makes tube 1 (3, 3), and 3 2 makes tube 2 (2, 2) and empties
// tube 3.
const std::string chain_moves = "1 5\n2 5\n3 1\n3 2\n";

struct ok_case {
    const char* name;
    std::string puzzle, answer;
    std::int64_t moves;
};

const std::vector<ok_case>& valid_answers()
{
    static const std::vector<ok_case> cases = {
        {"chain", "3\n3 1\n2 1\n2 3\n", "4\n1 4\n2 4\n3 1\n3 2\n", 4},
        {"nothing to do", "0\n", "0\n", 0},
        {"already sorted", "2\n1 1\n2 2\n", "0\n", 0},
        {"the empty tube may end elsewhere", "2\n2 1\n2 1\n", "3\n1 3\n2 3\n2 1\n", 3},
        {"no final newline, blank lines, tabs", "2\n1 2\n2 1\n", "3\r\n1\t3\n\n2 1\n3 2", 3},
        {"blank lines before the count", "2\n1 2\n2 1\n", "\n \t\r\n\n3\n1 3\n2 1\n3 2\n", 3},
        {"detours", "2\n1 2\n2 1\n", "5\n1 3\n3 1\n1 3\n2 1\n3 2\n", 5},
        {"leading zeros", "2\n1 2\n2 1\n", "0003\n" + std::string(100, '0') + "1 03\n2 1\n3 2\n", 3},
    };
    return cases;
}

struct wrong_case {
    const char* name;
    std::string puzzle, answer, fragment;
};

const std::vector<wrong_case>& wrong_answers()
{
    static const std::vector<wrong_case> cases = {
        {"count too high", chain, "5\n" + chain_moves, "says 5 moves, but 4 follow"},
        {"count too low", chain, "3\n" + chain_moves, "says 3 moves, but 4 follow"},
        {"unfinished", chain, "2\n1 5\n2 5\n", "tube 1 is not sorted"},
        {"nothing done", "2\n1 2\n2 1\n", "0\n", "tube 1 is not sorted"},
        // Tubes 1 and 2 end with one ball each, and each one's empty slot still holds a
        // ball of that colour: a check of the slots alone would pass them.
        {"one ball left over a stale twin", "2\n1 2\n2 1\n", "4\n1 3\n2 1\n2 3\n1 2\n",
         "tube 1 is not sorted at the end"},
        {"onto a full tube", chain, "1\n1 2\n", "tube 2 already holds two balls"},
        // A third ball put on a full tube and taken off again, then a right answer: a
        // replay that lets a tube grow past two balls ends sorted.
        {"onto a full tube and back", "2\n1 2\n1 2\n", "5\n1 2\n2 1\n1 3\n2 3\n2 1\n",
         "line 2, move 1 2: tube 2 already holds two balls"},
        {"from an empty tube", chain, "1\n5 1\n", "tube 5 is empty"},
        {"onto itself", chain, "1\n1 1\n", "another tube"},
        {"takes from a finished tube", chain, "1\n4 5\n", "tube 4 was sorted from the start"},
        {"puts onto a finished tube", "2\n1 1\n2 2\n", "1\n3 1\n", "tube 1 was sorted from the start"},
        {"finished tube touched and restored", "3\n1 1\n2 3\n3 2\n", "5\n1 4\n4 1\n2 4\n3 2\n4 3\n",
         "line 2, move 1 4: tube 1 was sorted from the start"},
        {"the only tube touched and restored", "1\n1 1\n", "2\n1 2\n2 1\n",
         "line 2, move 1 2: tube 1 was sorted from the start"},
        {"tube beyond n + 1", chain, "1\n6 1\n", "tube 6 is outside 1 .. 5"},
        {"tube 0", chain, "1\n0 5\n", "tube 0 is outside"},
        {"empty answer", chain, "", "the answer is empty"},
        {"blank lines only", chain, "\n \n\t\n", "the answer is empty"},
        {"count not a number", chain, "four\n", "line 1: 'four' is not an integer"},
        {"negative count", chain, "-1\n", "line 1 must hold the number of moves"},
        {"count and a move on one line", chain, "4 1 5\n2 5\n3 1\n3 2\n", "number of moves"},
        {"count line after blank lines", chain, "\n\n4 1\n", "line 3 must hold the number of moves"},
        {"half a move", chain, "4\n1 5\n2 5\n3 1\n3\n", "line 5: a move is two tube numbers"},
        {"three numbers", chain, "1\n1 5 2\n", "a move is two tube numbers"},
        {"a bad token after three numbers", chain, "1\n1 5 2 x\n", "line 2: 'x' is not an integer"},
        {"garbage in a move", chain, "1\n1 5x\n", "'5x' is not an integer"},
        {"a sign alone", chain, "1\n- 5\n", "'-' is not an integer"},
        {"a plus sign", chain, "1\n+1 5\n", "'+1' is not an integer"},
        {"huge numbers", chain, "1\n99999999999999999999 1\n", "not an integer"},
        {"one past the smallest 64-bit number", chain, "1\n-9223372036854775809 1\n",
         "'-9223372036854775809' is not an integer"},
        {"the smallest 64-bit number", chain, "1\n-9223372036854775808 1\n", "tube -9223372036854775808 is outside"},
        {"huge count", chain, "9223372036854775807\n" + chain_moves, "but 4 follow"},
        {"one past the largest count", chain, "9223372036854775808\n", "line 1: '9223372036854775808' is not"},
        // A token is quoted by its first 40 bytes, with what a terminal or a judge's page
        // would act on escaped: control characters, bytes that are not UTF-8.
        {"a long token, cut", chain, "1\n" + std::string(100, '7') + "x 1\n", "'" + std::string(40, '7') + "' is not"},
        {"a NUL byte", chain, std::string("1\n1 a\0b\n", 8), "'a\\x00b' is not an integer"},
        {"a terminal's title sequence", chain, "1\n\x1b]0;owned\x07 1\n", "'\\x1b]0;owned\\x07' is not an integer"},
        {"bytes that are not UTF-8", chain, "1\n\xff\xfe\xc3 1\n", "'\\xff\\xfe\\xc3' is not an integer"},
        {"an overlong slash and a surrogate", chain, "1\n\xc0\xaf\xed\xa0\x80 1\n",
         "'\\xc0\\xaf\\xed\\xa0\\x80' is not an integer"},
        {"a C1 control character", chain, "1\n\xc2\x9b""31m 1\n", "'\\xc2\\x9b31m' is not an integer"},
        {"UTF-8 and a backslash kept readable", chain, "1\n\xc3\xa9\\n 1\n", "'\xc3\xa9\\\\n' is not an integer"},
        {"a character cut at the 40th byte", chain, "1\n" + std::string(39, 'a') + "\xc3\xa9 1\n",
         "'" + std::string(39, 'a') + "\\xc3' is not"},
        {"malformed puzzle", "2\n1 2\n", "0\n", "puzzle is malformed: input ends"},
        {"colour out of range in puzzle", "1\n1 2\n", "0\n", "puzzle is malformed: colour 2"},
        {"colour thrice in puzzle", "2\n1 1\n1 2\n", "0\n", "puzzle is malformed: colour 1 occurs"},
        {"negative n in puzzle", "-3\n", "0\n", "puzzle is malformed: n is negative"},
    };
    return cases;
}

TEST(TubeCheck, AcceptsValidAnswers)
{
    for (const ok_case& c : valid_answers()) {
        const auto v = check(c.puzzle, c.answer);
        EXPECT_TRUE(v.valid) << c.name << ": " << v.reason;
        EXPECT_EQ(v.moves, c.moves) << c.name;
    }
}

TEST(TubeCheck, RejectsWrongAnswers)
{
    for (const wrong_case& c : wrong_answers()) {
        const auto v = check(c.puzzle, c.answer);
        EXPECT_FALSE(v.valid) << c.name;
        EXPECT_NE(v.reason.find(c.fragment), std::string::npos) << c.name << ": " << v.reason;
    }
}

// The judges' checker (the package's validator, which solver-judge and solver-stress hold
// tube-sort's answers to) on the same answers: the same verdicts and move counts, and
// a puzzle refused exactly when tube-check calls it malformed.
TEST(TubeCheck, JudgesCheckerGivesTheSameVerdicts)
{
    for (const ok_case& c : valid_answers()) {
        const auto read = tube_validator::validate(c.puzzle);
        ASSERT_TRUE(read.instance) << c.name << ": " << read.why;
        const tube_validator::replayed r = tube_validator::replay(*read.instance, c.answer);
        EXPECT_FALSE(r.fault) << c.name << ": " << r.fault.value_or("");
        EXPECT_EQ(r.moves, c.moves) << c.name;
    }
    for (const wrong_case& c : wrong_answers()) {
        const auto read = tube_validator::validate(c.puzzle);
        const bool malformed = c.fragment.find("puzzle is malformed") != std::string::npos;
        EXPECT_EQ(!read.instance, malformed) << c.name << ": " << read.why;
        if (read.instance) {
            EXPECT_TRUE(tube_validator::sorts(*read.instance, c.answer)) << c.name << " accepted";
        }
    }
}

// The program itself: exit status and the one-line report.
support::run_result run_checker(const std::vector<std::string>& args)
{
    // Standard input is empty, so what the checker judges can come only from the files named in
    // args.
    return support::run("tube-check", "", {args, ""});
}

std::string temp_file(const std::string& name, const std::string& text)
{
    // The process id keeps test processes running at the same time apart. Within one process the
    // same name gives the same path, so a later call overwrites the file; the caller removes it.
    const std::string path = ::testing::TempDir() + name + "." + std::to_string(getpid());
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a child process opens it.
    std::ofstream(path) << text;
    return path;
}

TEST(TubeCheckProgram, ExitStatusAndReport)
{
    const std::string puzzle = temp_file("tube_check_puzzle", chain);
    const std::string good = temp_file("tube_check_good", "4\n" + chain_moves);
    const std::string wrong = temp_file("tube_check_wrong", "3\n" + chain_moves);

    support::run_result r = run_checker({puzzle, good});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "valid: 4 moves\n");
    EXPECT_EQ(r.err, "");

    r = run_checker({puzzle, wrong});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tube-check: the count line says 3 moves, but 4 follow\n");

    r = run_checker({puzzle, puzzle + ".missing"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("tube-check: cannot open ", 0), 0u) << r.err;

    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {puzzle}, {puzzle, good, good, good}}) {
        r = run_checker(args);
        EXPECT_EQ(r.status, 1) << args.size() << " arguments";
        EXPECT_EQ(r.err, "tube-check: usage: tube-check INPUT OUTPUT\n") << args.size() << " arguments";
        EXPECT_EQ(r.out, "");
    }

    // Three files: the judges' checker form, the judge's answer last (scripted from the
    // judge's side in judge_side.sh).
    r = run_checker({puzzle, good, good});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "valid: 4 moves\n");
    r = run_checker({puzzle, wrong, good});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tube-check: the count line says 3 moves, but 4 follow\n");
    r = run_checker({puzzle, good, wrong});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "tube-check: cannot judge: the judge's answer " + wrong + " is not valid: the count line says 3 moves, but 4 follow\n");

    // --help on standard output, --version, and a bad option: one line, status 2.
    r = run_checker({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("usage: tube-check INPUT OUTPUT\n", 0), 0u) << r.out;
    EXPECT_LE(std::count(r.out.begin(), r.out.end(), '\n'), 24);
    EXPECT_EQ(r.err, "");
    r = run_checker({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("tube-check ", 0), 0u) << r.out;
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--frobnicate", puzzle, good},
                                                 {"--validator", puzzle, good}}) {
        r = run_checker(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.err.rfind("tube-check: ", 0), 0u) << r.err;
    }

    for (const std::string& p : {puzzle, good, wrong}) {
        std::remove(p.c_str());
    }
}

// A file that cannot be read is reported as what it is, not as an empty or malformed
// file; a line too long to store is read all the same, and judged.
TEST(TubeCheckProgram, FilesItCannotReadSayWhy)
{
    const std::string puzzle = temp_file("tube_check_puzzle", chain);
    const std::string good = temp_file("tube_check_good", "4\n" + chain_moves);
    const std::string folder = ::testing::TempDir();
    const std::string directory = std::strerror(EISDIR);

    support::run_result r = run_checker({puzzle, folder});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tube-check: the answer cannot be read: " + directory + "\n");
    r = run_checker({folder, good});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tube-check: the puzzle cannot be read: " + directory + "\n");
    r = run_checker({puzzle, puzzle + ".missing"});
    EXPECT_EQ(r.err, "tube-check: cannot open " + puzzle + ".missing: " + std::strerror(ENOENT) + "\n");

#if !defined(__SANITIZE_ADDRESS__)   // a memory limit and AddressSanitizer's shadow memory do not mix
    const std::string long_line = temp_file("tube_check_long", "1\n" + std::string(std::size_t(60) << 20, '1') + "\n");
    r = support::run_process({"/bin/sh", "-c", "ulimit -v 100000 && exec \"$0\" \"$1\" \"$2\"",
                              support::program_path("tube-check"), puzzle, long_line},
                             "");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tube-check: line 2: '" + std::string(40, '1') + "' is not an integer\n");
    std::remove(long_line.c_str());
#endif
    for (const std::string& p : {puzzle, good}) {
        std::remove(p.c_str());
    }
}

// The judges' forms on files they cannot read or lines too long to store: a folder or a
// closed descriptor where a file should be is "cannot judge" (3 in the checker form, 1 in
// the output-validator form), never a verdict on the contestant or an abort; the
// contestant's output is read without storing a line, so a line of 120 MB of blanks
// (or a token of 120 MB) under a 100 MB address-space limit is judged as any other.
TEST(TubeCheckProgram, JudgesFormsOnInputsTheyCannotReadOrStore)
{
    const std::string puzzle = temp_file("tube_check_puzzle", chain);
    const std::string good = temp_file("tube_check_good", "4\n" + chain_moves);
    const std::string folder = ::testing::TempDir();
    const std::string feedback = temp_file("tube_check_feedback", "");
    std::remove(feedback.c_str());
    ASSERT_EQ(::mkdir(feedback.c_str(), 0700), 0) << std::strerror(errno);
    const std::string directory = std::strerror(EISDIR);

    // Scripts for sh, with $T the checker, $P the puzzle, $G a right answer, $D a folder
    // and $F the feedback folder; BLANKS and DIGITS print a right answer with 120 MB of
    // blanks, or of digits, in one line.
    const std::string prelude =
        "T=$1 P=$2 G=$3 D=$4 F=$5\n"
        "big() { head -c 120000000 /dev/zero | tr '\\0' \"$1\"; }\n"
        "BLANKS() { printf '4\\n1 5\\n'; big ' '; printf '\\n2 5\\n3 1\\n3 2\\n'; }\n"
        "DIGITS() { printf '4\\n1 5\\n'; big 1; printf ' 5\\n3 1\\n3 2\\n'; }\n";
    struct row {
        const char* name;
        std::string script;
        int status;
        std::string err;   // exactly, with $D for the folder
        std::string out;
    };
    const std::string cannot = "tube-check: cannot judge: ";
    const std::string too_long = "tube-check: line 3: '" + std::string(40, '1') + "' is not an integer\n";
    std::vector<row> rows = {
        {"checker, the output a folder", "\"$T\" \"$P\" \"$D\" \"$G\"", 3,
         cannot + "the output $D cannot be read: " + directory + "\n", ""},
        {"checker, the judge's answer a folder", "\"$T\" \"$P\" \"$G\" \"$D\"", 3,
         cannot + "the judge's answer $D cannot be read: " + directory + "\n", ""},
        {"checker, the puzzle a folder", "\"$T\" \"$D\" \"$G\" \"$G\"", 3,
         cannot + "the puzzle $D cannot be read: " + directory + "\n", ""},
        {"checker, the output missing", "\"$T\" \"$P\" \"$D/nothing-here\" \"$G\"", 3,
         cannot + "cannot open $D/nothing-here: " + std::strerror(ENOENT) + "\n", ""},
        {"validator, the judge's answer a folder", "\"$T\" --validator \"$P\" \"$D\" \"$F\" < \"$G\"", 1,
         cannot + "the judge's answer $D cannot be read: " + directory + "\n", ""},
        {"validator, standard input a folder", "\"$T\" --validator \"$P\" \"$G\" \"$F\" < \"$D\"", 1,
         cannot + "standard input cannot be read: " + directory + "\n", ""},
        {"validator, standard input closed", "\"$T\" --validator \"$P\" \"$G\" \"$F\" <&-", 1,
         cannot + "standard input cannot be read: " + std::strerror(EBADF) + "\n", ""},
        {"validator, options after FEEDBACK_DIR ignored",
         "\"$T\" --validator \"$P\" \"$G\" \"$F\" --help --version --frobnicate < \"$G\"", 42, "", ""},
#if !defined(__SANITIZE_ADDRESS__)   // a memory limit and AddressSanitizer's shadow memory do not mix
        {"two files, a line of blanks", "BLANKS | (ulimit -v 100000 && exec \"$T\" \"$P\" /dev/stdin)", 0, "", "valid: 4 moves\n"},
        {"checker, a line of blanks", "BLANKS | (ulimit -v 100000 && exec \"$T\" \"$P\" /dev/stdin \"$G\")", 0, "",
         "valid: 4 moves\n"},
        {"validator, a line of blanks", "BLANKS | (ulimit -v 100000 && exec \"$T\" --validator \"$P\" \"$G\" \"$F\")", 42, "", ""},
        {"checker, a token too long to store", "DIGITS | (ulimit -v 100000 && exec \"$T\" \"$P\" /dev/stdin \"$G\")", 1,
         too_long, ""},
        {"validator, a token too long to store",
         "DIGITS | (ulimit -v 100000 && exec \"$T\" --validator \"$P\" \"$G\" \"$F\")", 43, "", ""},
#endif
    };
    for (row& r : rows) {
        for (std::size_t at; (at = r.err.find("$D")) != std::string::npos;) {
            r.err.replace(at, 2, folder);
        }
        const support::run_result got = support::run_process(
            {"/bin/sh", "-c", prelude + r.script, "sh", support::program_path("tube-check"), puzzle, good, folder, feedback},
            "");
        EXPECT_EQ(got.status, r.status) << r.name << ": " << got.err;
        EXPECT_EQ(got.err, r.err) << r.name;
        EXPECT_EQ(got.out, r.out) << r.name;
    }
    std::filesystem::remove_all(feedback);
    for (const std::string& p : {puzzle, good}) {
        std::remove(p.c_str());
    }
}

// The output validator writes its message anew on every run: two runs into one feedback
// folder leave the second one's message alone, and a contestant's bytes in it are escaped.
TEST(TubeCheckProgram, ValidatorRewritesItsMessage)
{
    const std::string puzzle = temp_file("tube_check_puzzle", chain);
    const std::string good = temp_file("tube_check_good", "4\n" + chain_moves);
    const std::string feedback = temp_file("tube_check_feedback", "");
    std::remove(feedback.c_str());
    ASSERT_EQ(::mkdir(feedback.c_str(), 0700), 0) << std::strerror(errno);
    auto message = [&] {
        std::ifstream in(feedback + "/judgemessage.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::vector<std::string> validator = {support::program_path("tube-check"), "--validator", puzzle, good, feedback};

    support::run_result r = support::run_process(validator, "1\n\x1b]0;owned\x07 1\n");
    EXPECT_EQ(r.status, 43) << r.err;
    EXPECT_EQ(message(), "line 2: '\\x1b]0;owned\\x07' is not an integer\n");
    r = support::run_process(validator, "4\n" + chain_moves);
    EXPECT_EQ(r.status, 42) << r.err;
    EXPECT_EQ(message(), "valid: 4 moves\n");
    r = support::run_process(validator, "3\n" + chain_moves);
    EXPECT_EQ(r.status, 43) << r.err;
    EXPECT_EQ(message(), "the count line says 3 moves, but 4 follow\n");

    std::filesystem::remove_all(feedback);
    for (const std::string& p : {puzzle, good}) {
        std::remove(p.c_str());
    }
}

// The same through the header: storage that runs out inside a line's read comes out as
// std::bad_alloc, whatever the stream.
TEST(TubeCheck, StorageThatRunsOutIsNoVerdict)
{
    // The buffer has no characters stored, so the first read calls underflow and throws.
    struct exhausted : std::streambuf {
        int_type underflow() override { throw std::bad_alloc(); }
    } buffer;
    std::istream answer(&buffer);
    std::istringstream puzzle(chain);
    // Standard stream reads catch such an exception and only set badbit, unless the stream's
    // exception mask asks for it. The checker must therefore let it out itself, or the lack of
    // memory would look like a failed read. The puzzle is well formed, so only the answer can
    // cause the throw.
    EXPECT_THROW(tube_check::check(puzzle, answer), std::bad_alloc);
}

}  // namespace
