// The tubes of a tube-sort puzzle drawn as SVG, before, during and after a move list: what
// tube-draw writes and what solver-judge's report page shows for a tube-sort answer.
//
// The move list is replayed with tube-check's rules (tube_check.hpp). A drawing is of the
// state after k moves, the next move drawn as an arrow; where the answer makes an
// impossible move, the last state drawn is the one before it, the move and its two
// tubes in red, the reason beside it. A large puzzle is drawn in part: the tubes that the
// moves drawn touch (at most `most_tubes`, in order, a gap marked where tubes are left
// out), and only the last `most_frames` steps before the end or the failing move.
// Every text in the drawing is escaped (html_report::html): the answer is untrusted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tube_drawing {

constexpr std::size_t most_tubes = 40;
constexpr std::size_t most_frames = 60;

struct move {
    std::int64_t from = 0, to = 0;   // 1-based, as the answer writes them
    std::int64_t line = 0;           // its line in the answer
};

struct replayed {
    std::int64_t n = 0;                       // full tubes (n + 1 tubes in all)
    bool valid = false;
    std::string reason;                       // why the answer is not valid
    std::int64_t made = 0;                    // moves made before the end or the failure
    std::optional<move> failing;              // the impossible move, where one is
    std::vector<std::int64_t> drawn;          // the tubes drawn (0-based), in order
    std::int64_t first_step = 0;              // the first state drawn: after this many moves
    // frames[k]: the drawn tubes after first_step + k moves, each its balls bottom first
    // (colours 1 .. n); moves[k]: the move made after frames[k] (the last frame's is the
    // failing move, where there is one).
    std::vector<std::vector<std::vector<std::int32_t>>> frames;
    std::vector<move> moves;
};

// The puzzle and answer replayed for drawing. Throws std::invalid_argument, its what() a
// line, when the puzzle is not one.
replayed replay(std::string_view puzzle, std::string_view answer);

// One state as a standalone SVG image: after `step` moves (nothing: the last state
// drawn, at the failing move or at the end). A step outside those drawn is the nearest.
std::string still_svg(const replayed& r, std::optional<std::int64_t> step = std::nullopt);

// Every state drawn, with a slider that steps through them, as an HTML fragment for a
// report page (the classes of toolkit/report_page/: .stepper, .step-slider, .frame-step).
std::string stepper_html(const replayed& r);

// The fragment for a puzzle and an answer: the report's answer drawer (package.hpp's
// answer_checker::draw); a puzzle that is not one gives a line saying so.
std::string draw_answer(std::string_view puzzle, std::string_view answer);

}  // namespace tube_drawing
