// The checker: it must accept a correct move list and name the first thing wrong in any
// other, malformed files included.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "support.hpp"
#include "tube_check.hpp"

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

TEST(TubeCheck, AcceptsValidAnswers)
{
    struct ok_case { const char* name; std::string puzzle, answer; std::int64_t moves; };
    // Validity does not require the shortest answer: "detours" spends five moves where three would
    // do. In "the empty tube may end elsewhere" tube 3 ends as (1, 1), tube 1 as (2, 2), and tube
    // 2 is the empty one.
    const std::vector<ok_case> cases = {
        {"chain", "3\n3 1\n2 1\n2 3\n", "4\n1 4\n2 4\n3 1\n3 2\n", 4},
        {"nothing to do", "0\n", "0\n", 0},
        {"already sorted", "2\n1 1\n2 2\n", "0\n", 0},
        {"the empty tube may end elsewhere", "2\n2 1\n2 1\n", "3\n1 3\n2 3\n2 1\n", 3},
        {"no final newline, blank lines, tabs", "2\n1 2\n2 1\n", "3\r\n1\t3\n\n2 1\n3 2", 3},
        {"detours", "2\n1 2\n2 1\n", "5\n1 3\n3 1\n1 3\n2 1\n3 2\n", 5},
    };
    // EXPECT, not ASSERT, lets the remaining cases run after a failure; the name in the message
    // tells which one failed.
    for (const ok_case& c : cases) {
        const auto v = check(c.puzzle, c.answer);
        EXPECT_TRUE(v.valid) << c.name << ": " << v.reason;
        EXPECT_EQ(v.moves, c.moves) << c.name;
    }
}

TEST(TubeCheck, RejectsWrongAnswers)
{
    // fragment is a piece of the expected reason, so a case pins which rule was broken without
    // fixing the whole wording.
    struct bad { const char* name; std::string puzzle, answer, fragment; };
    // Most cases break one rule and leave the rest in order. "finished tube touched and restored"
    // ends with every ball in place, yet fails at its first move because tube 1 = (1, 1) may not
    // be touched. "huge count" claims the largest 64-bit signed number, so the verdict has to come
    // from counting the lines that follow.
    const std::vector<bad> cases = {
        {"count too high", chain, "5\n" + chain_moves, "says 5 moves, but 4 follow"},
        {"count too low", chain, "3\n" + chain_moves, "says 3 moves, but 4 follow"},
        {"unfinished", chain, "2\n1 5\n2 5\n", "tube 1 is not sorted"},
        {"nothing done", "2\n1 2\n2 1\n", "0\n", "tube 1 is not sorted"},
        // Tubes 1 and 2 end with one ball each, and each one's empty slot still holds a
        // ball of that colour: a check of the slots alone would pass them.
        {"one ball left over a stale twin", "2\n1 2\n2 1\n", "4\n1 3\n2 1\n2 3\n1 2\n",
         "tube 1 is not sorted at the end"},
        {"onto a full tube", chain, "1\n1 2\n", "tube 2 already holds two balls"},
        {"from an empty tube", chain, "1\n5 1\n", "tube 5 is empty"},
        {"onto itself", chain, "1\n1 1\n", "another tube"},
        {"takes from a finished tube", chain, "1\n4 5\n", "tube 4 was sorted from the start"},
        {"puts onto a finished tube", "2\n1 1\n2 2\n", "1\n3 1\n", "tube 1 was sorted from the start"},
        {"finished tube touched and restored", "3\n1 1\n2 3\n3 2\n", "5\n1 4\n4 1\n2 4\n3 2\n4 3\n",
         "line 2, move 1 4: tube 1 was sorted from the start"},
        {"tube beyond n + 1", chain, "1\n6 1\n", "tube 6 is outside 1 .. 5"},
        {"tube 0", chain, "1\n0 5\n", "tube 0 is outside"},
        {"empty answer", chain, "", "the answer is empty"},
        {"count not a number", chain, "four\n", "'four' is not an integer"},
        {"negative count", chain, "-1\n", "number of moves"},
        {"count and a move on one line", chain, "4 1 5\n2 5\n3 1\n3 2\n", "number of moves"},
        {"half a move", chain, "4\n1 5\n2 5\n3 1\n3\n", "line 5: a move is two tube numbers"},
        {"three numbers", chain, "1\n1 5 2\n", "a move is two tube numbers"},
        {"garbage in a move", chain, "1\n1 5x\n", "'5x' is not an integer"},
        {"huge numbers", chain, "1\n99999999999999999999 1\n", "not an integer"},
        {"huge count", chain, "9223372036854775807\n" + chain_moves, "but 4 follow"},
        {"malformed puzzle", "2\n1 2\n", "0\n", "puzzle is malformed: input ends"},
        {"colour out of range in puzzle", "1\n1 2\n", "0\n", "puzzle is malformed: colour 2"},
        {"colour thrice in puzzle", "2\n1 1\n1 2\n", "0\n", "puzzle is malformed: colour 1 occurs"},
        {"negative n in puzzle", "-3\n", "0\n", "puzzle is malformed: n is negative"},
    };
    for (const bad& c : cases) {
        const auto v = check(c.puzzle, c.answer);
        EXPECT_FALSE(v.valid) << c.name;
        // The verdict alone is not enough: an answer rejected for a different reason fails here.
        EXPECT_NE(v.reason.find(c.fragment), std::string::npos) << c.name << ": " << v.reason;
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
    // The moves are correct and only the count is wrong, so the report must be about the count
    // line.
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
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(r.err.rfind("tube-check: cannot open ", 0), 0u) << r.err;

    // None, one and four arguments; two and three are both accepted forms. The first element
    // spells out its type because the loop could not deduce one from bare braces.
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
    // Here the contestant's answer is good and the judge's is not, so the status is 2, not the 1
    // of a wrong answer.
    r = run_checker({puzzle, good, wrong});
    EXPECT_EQ(r.status, 2);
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
    // Both files are good, so only the option can cause the failure. Status 2 sets it apart from a
    // wrong number of arguments, which gives 1.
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

// A file that cannot be read, or a line too long to store, is reported as what it is,
// not as an empty or malformed file.
TEST(TubeCheckProgram, FilesItCannotReadSayWhy)
{
    const std::string puzzle = temp_file("tube_check_puzzle", chain);
    const std::string good = temp_file("tube_check_good", "4\n" + chain_moves);
    const std::string folder = ::testing::TempDir();
    // The system's own text for the error, so the exact comparisons below do not depend on its
    // wording.
    const std::string directory = std::strerror(EISDIR);

    // A directory can be opened for reading on Linux but not read, so the message differs from
    // that of a missing file. The two runs swap the roles to check that the right file is named.
    support::run_result r = run_checker({puzzle, folder});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tube-check: the answer cannot be read: " + directory + "\n");
    r = run_checker({folder, good});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tube-check: the puzzle cannot be read: " + directory + "\n");
    r = run_checker({puzzle, puzzle + ".missing"});
    EXPECT_EQ(r.err, "tube-check: cannot open " + puzzle + ".missing: " + std::strerror(ENOENT) + "\n");

#if !defined(__SANITIZE_ADDRESS__)   // a memory limit and AddressSanitizer's shadow memory do not mix
    // One line of 60 * 2^20 = 62,914,560 digits. It fits the limit of 100000 KiB once, but a
    // buffer that grows by copying holds the old and the new storage together.
    const std::string long_line = temp_file("tube_check_long", "1\n" + std::string(std::size_t(60) << 20, '1') + "\n");
    // The limit set in the shell carries over exec, which replaces the shell, so the status and
    // standard error are the checker's own. The paths arrive as $0, $1 and $2 and need no quoting
    // inside the script.
    r = support::run_process({"/bin/sh", "-c", "ulimit -v 100000 && exec \"$0\" \"$1\" \"$2\"",
                              support::program_path("tube-check"), puzzle, long_line},
                             "");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tube-check: out of memory: the instance is too large for this machine\n");
    std::remove(long_line.c_str());
#endif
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
