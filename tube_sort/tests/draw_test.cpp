// tube-draw and the drawing behind it (tube_drawing.hpp): on random puzzles, each answer
// (tube-sort's, and the same with one move turned round) is replayed by a brute-force
// replay written here and by the drawing, which must agree on where the answer fails and
// on every ball drawn; then the tool as a user runs it: the still image at the impossible
// move, a step, the page, the judge's teamimage.svg, a hostile answer escaped, a large
// puzzle drawn in part, and its errors.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "replay.hpp"
#include "support.hpp"
#include "tube_sort/problem/instances.hpp"
#include "tube_sort/tube_drawing.hpp"

namespace {

// The search resumes one character after each hit, so overlapping matches count too. A tag prefix
// left open, without its closing quote, counts every class that starts that way.
std::size_t count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

struct moves_list {
    std::vector<std::pair<int, int>> moves;
};

// The leading count is only read past; pairs are taken until extraction fails, so the list's
// length comes from the pairs themselves.
moves_list read_moves(const std::string& out)
{
    std::istringstream in(out);
    moves_list m;
    std::size_t k = 0;
    in >> k;
    for (int a = 0, b = 0; in >> a >> b;) {
        m.moves.emplace_back(a, b);
    }
    return m;
}

// The count line is rebuilt from the list, so an edited list stays well formed. The move at index
// k always lands on line k + 2, which the failing-line check relies on.
std::string write_moves(const moves_list& m)
{
    std::string out = std::to_string(m.moves.size()) + "\n";
    for (const auto& [a, b] : m.moves) {
        out += std::to_string(a) + " " + std::to_string(b) + "\n";
    }
    return out;
}

// The oracle: the tubes after each possible move, and the index of the first impossible
// one (a move from an empty tube, onto a full one, onto itself, or touching a tube that
// started sorted); -1 when every move is possible.
struct oracle_run {
    // states[0] is the start. The list ends up with impossible + 1 entries when a move fails,
    // otherwise with one more than the number of moves.
    std::vector<std::vector<std::vector<int>>> states;   // states[k]: after k moves
    int impossible = -1;
};

oracle_run oracle(const tube_instances::instance& puzzle, const moves_list& m)
{
    std::vector<std::vector<int>> tubes;
    // Fixed at the start and not updated: a tube that becomes sorted during the replay may still
    // be moved from, unlike one that began sorted.
    std::vector<bool> sorted;
    for (const auto& t : puzzle) {
        tubes.push_back({t.first, t.second});
        sorted.push_back(t.first == t.second);
    }
    // The empty spare goes in last and so becomes tube n + 1. It is not marked sorted, or every
    // move through it would count as impossible.
    tubes.emplace_back();
    sorted.push_back(false);
    oracle_run r;
    r.states.push_back(tubes);
    for (std::size_t k = 0; k < m.moves.size(); ++k) {
        const auto [a, b] = m.moves[k];
        const int n = static_cast<int>(tubes.size());
        // The range tests must stay first: they short-circuit before a - 1 or b - 1 is used as an
        // index.
        if (a < 1 || a > n || b < 1 || b > n || a == b || sorted[a - 1] || sorted[b - 1] || tubes[a - 1].empty() ||
            tubes[b - 1].size() == 2) {
            r.impossible = static_cast<int>(k);
            return r;
        }
        tubes[b - 1].push_back(tubes[a - 1].back());
        tubes[a - 1].pop_back();
        r.states.push_back(tubes);
    }
    return r;
}

TEST(TubeDrawing, AgreesWithABruteForceReplayOnRandomAnswers)
{
    support::rng g(20270103);
    for (int round = 0; round < 150; ++round) {
        const int n = static_cast<int>(g.uniform(1, 30));
        // The enumerator named count closes the shape list, so the highest shape that can be drawn
        // is one below it.
        const auto shape = static_cast<tube_instances::shape>(g.uniform(0, static_cast<std::int64_t>(tube_instances::shape::count) - 1));
        const tube_instances::instance puzzle = tube_instances::make(g, n, shape);
        const std::string input = tube_instances::render(puzzle);
        tube_replay::solved solved;
        ASSERT_TRUE(tube_replay::solves(input, solved)) << support::instance_report(round, input);
        moves_list m = read_moves(solved.out);
        // Even rounds keep the program's own answer, so both outcomes are exercised. An empty list
        // has no move to turn and would give the index an empty range.
        if (!m.moves.empty() && round % 2 == 1) {
            // The turned move may itself still be possible and only spoil a later one, so the
            // place of failure is taken from the oracle, not from this index.
            auto& turned = m.moves[static_cast<std::size_t>(g.uniform(0, static_cast<std::int64_t>(m.moves.size()) - 1))];
            std::swap(turned.first, turned.second);
        }
        const std::string answer = write_moves(m);
        const oracle_run want = oracle(puzzle, m);
        const tube_drawing::replayed r = tube_drawing::replay(input, answer);
        const std::string where = support::instance_report(round, input) + "answer:\n" + answer;
        ASSERT_EQ(r.failing.has_value(), want.impossible >= 0) << where << r.reason;
        const int made = want.impossible >= 0 ? want.impossible : static_cast<int>(m.moves.size());
        ASSERT_EQ(r.made, made) << where;
        if (r.failing) {
            EXPECT_EQ(r.failing->from, m.moves[static_cast<std::size_t>(made)].first) << where;
            EXPECT_EQ(r.failing->line, made + 2) << where;
        }
        // Every state drawn, tube by tube, as the oracle has it (n + 1 <= 40: all tubes).
        ASSERT_EQ(r.drawn.size(), static_cast<std::size_t>(n + 1));
        // Frames cover the states from first_step to made, both included; the impossible move adds
        // none. Frame k is therefore the oracle's state first_step + k.
        ASSERT_EQ(r.frames.size(), static_cast<std::size_t>(made - r.first_step + 1)) << where;
        for (std::size_t k = 0; k < r.frames.size(); ++k) {
            const auto& state = want.states[static_cast<std::size_t>(r.first_step) + k];
            for (std::size_t t = 0; t < r.drawn.size(); ++t) {
                const std::vector<std::int32_t>& balls = r.frames[k][t];
                ASSERT_EQ(std::vector<int>(balls.begin(), balls.end()), state[t]) << where << "step " << k << " tube " << t;
            }
        }
        // The oracle judges only whether moves are possible, not whether the tubes end sorted, so
        // the verdict is compared with the package's checker instead.
        EXPECT_EQ(r.valid, tube_package::check_moves(input, answer).valid) << where;
    }
}

// ---- the tool

std::string bin() { return support::program_path("tube-draw"); }

// A scratch folder that lives as long as the object. The process id keeps test processes running
// side by side apart, but two objects alive in one process would share the folder, and the first
// destroyed would empty it for both.
struct files {
    std::string dir = ::testing::TempDir() + "tube_draw." + std::to_string(getpid());
    files() { std::filesystem::create_directories(dir); }
    ~files() { std::filesystem::remove_all(dir); }
    std::string write(const std::string& name, const std::string& text) const
    {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned. Binary mode keeps the bytes exactly as given.
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
        return dir + "/" + name;
    }
};

support::run_result draw(const std::vector<std::string>& args, const std::string& input = "")
{
    std::vector<std::string> command{bin()};
    command.insert(command.end(), args.begin(), args.end());
    return support::run_process(command, input);
}

// Tubes are written bottom first. Tube 5 starts sorted, and tube 7 is the spare.
const std::string example = "6\n3 1\n2 1\n2 3\n4 5\n6 6\n5 4\n";
// tube-sort's answer to it with the 4th move turned round: the 5th (line 6) is impossible.
const std::string broken = "7\n1 7\n2 7\n3 1\n2 3\n4 3\n6 4\n3 6\n";

// Traced: 1 7 and 2 7 fill tube 7 with colour 1, 3 1 completes tube 1, and 2 3 gives tube 3 its
// second 2. Then 4 3 finds tube 3 full, so four moves are made.
TEST(TubeDraw, StillImageIsTheStateAtTheImpossibleMove)
{
    const files f;
    const std::string puzzle = f.write("p.in", example), moves = f.write("m.txt", broken);
    const support::run_result r = draw({puzzle, moves});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Finding the text at position 0 makes this a test of how the output begins.
    EXPECT_EQ(r.out.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
    EXPECT_NE(r.out.find("after 4 of 4 moves; move 5 is impossible"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("line 6, move 4 3: tube 3 already holds two balls"), std::string::npos) << r.out;
    EXPECT_EQ(count(r.out, "class=\"tube touched\""), 2u);
    EXPECT_EQ(count(r.out, "class=\"move impossible\""), 1u);
    // The open quote matches both plain and touched tubes: six from the puzzle plus the spare.
    EXPECT_EQ(count(r.out, "<rect class=\"tube"), 7u);

    const support::run_result step = draw({puzzle, moves, "--step", "1"});
    ASSERT_EQ(step.status, 0) << step.err;
    // The total is the 4 moves that can be made, not the 7 listed.
    EXPECT_NE(step.out.find("after 1 of 4 moves; next: 2 7"), std::string::npos) << step.out;
    EXPECT_EQ(count(step.out, "touched"), 0u);

    const support::run_result page = draw({puzzle, moves, "--page"});
    ASSERT_EQ(page.status, 0) << page.err;
    EXPECT_EQ(page.out.rfind("<!DOCTYPE html>", 0), 0u);
    // Four moves give five states, counting the one before any move; the slider below starts on
    // the last.
    EXPECT_EQ(count(page.out, "class=\"frame-step\""), 5u);
    EXPECT_NE(page.out.find("min=\"0\" max=\"4\" value=\"4\""), std::string::npos);

    // The judge's form: the contestant's moves on standard input, the image in the
    // feedback folder, what the judge adds after it ignored.
    const support::run_result v = draw({puzzle, puzzle, f.dir, "--case-sensitive"}, broken);
    ASSERT_EQ(v.status, 0) << v.err;
    EXPECT_EQ(v.out, "");
    std::ifstream image(f.dir + "/teamimage.svg");
    std::ostringstream text;
    text << image.rdbuf();
    EXPECT_EQ(text.str(), r.out);
}

TEST(TubeDraw, AValidAnswerEndsSortedAndAHostileOneIsEscaped)
{
    const files f;
    const std::string puzzle = f.write("p.in", example);
    const support::run_result sorted = draw({puzzle, f.write("ok.txt", support::run("tube-sort", example).out)});
    ASSERT_EQ(sorted.status, 0) << sorted.err;
    EXPECT_NE(sorted.out.find(">sorted</text>"), std::string::npos) << sorted.out;
    EXPECT_EQ(count(sorted.out, "impossible"), 0u);

    // The space after \xff ends the hex escape, which would otherwise take in the digit 1. Such a
    // malformed line must still give an image with status 0, not an error.
    const support::run_result hostile = draw({puzzle, f.write("bad.txt", "2\n1 7\n<script>\x1b\xff 1\n")});
    ASSERT_EQ(hostile.status, 0) << hostile.err;
    EXPECT_EQ(hostile.out.find("<script>"), std::string::npos);
    // XML 1.0 does not allow the escape character, and the byte 0xff never occurs in UTF-8, so
    // either one would make the image unreadable to a strict parser.
    EXPECT_EQ(hostile.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(hostile.out.find('\xff'), std::string::npos);
    EXPECT_NE(hostile.out.find("&#39;&lt;script&gt;"), std::string::npos) << hostile.out;
}

TEST(TubeDraw, ALargePuzzleIsDrawnInPart)
{
    const files f;
    support::rng g(7);
    const std::string input = tube_instances::render(tube_instances::make(g, 5000, tube_instances::shape::dealt));
    const std::string puzzle = f.write("big.in", input);
    const support::run_result r = draw({puzzle, f.write("big.txt", support::run("tube-sort", input).out), "--page"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count(r.out, "class=\"frame-step\""), tube_drawing::most_frames);
    // The page repeats the tubes in each frame, so the total is divided by the number of frames.
    // The result is the mean per frame, rounded down.
    EXPECT_LE(count(r.out, "<rect class=\"tube") / tube_drawing::most_frames, tube_drawing::most_tubes);
    EXPECT_NE(r.out.find("drawn: "), std::string::npos);
}

TEST(TubeDraw, ErrorsEndWithOneLine)
{
    const files f;
    const std::string puzzle = f.write("p.in", example), moves = f.write("m.txt", broken);
    struct bad {
        std::vector<std::string> args;
        int status;
        std::string says;
    };
    // Status 2 marks a wrong command line, status 1 a file that cannot be opened, parsed or
    // written. The list writes bad.in while it is being built, so the folder must already exist.
    const std::vector<bad> cases = {
        {{}, 2, "INPUT and MOVES are needed"},
        {{puzzle, moves, "--step", "x"}, 2, "--step takes a number of moves"},
        {{puzzle, moves, "--step", "1", "--page"}, 2, "exclude each other"},
        {{puzzle, moves, "--frames"}, 2, "unknown option --frames"},
        {{f.dir + "/none.in", moves}, 1, "cannot open"},
        {{f.write("bad.in", "2\n1 1\n1 2\n"), moves}, 1, "the puzzle is malformed: colour 1 occurs more than twice"},
        {{puzzle, puzzle, f.dir + "/no-such-folder"}, 1, "teamimage.svg"},
    };
    // Each run gets the moves on standard input, though only the last case, in the judge's form,
    // has no moves file among its arguments.
    for (const bad& c : cases) {
        const support::run_result r = draw(c.args, broken);
        EXPECT_EQ(r.status, c.status) << c.says << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.says;
        EXPECT_EQ(r.err.rfind("tube-draw: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // Exactly one newline means the message is a single finished line, with no usage text or
        // second report after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
