/*
 * Turns a puzzle and a move list into SVG, either one still state or a stack of states behind a
 * slider. replay does the work first: tube_check judges the answer, the text is scanned again to
 * collect the last moves, the tubes worth drawing are chosen, and the balls are moved to record
 * one frame per step. The drawing functions then only read the resulting replayed value. Its
 * indexes go together: frames[k] is the state after first_step + k moves, moves[k] is the move
 * leaving that state, and drawn holds 0-based tubes while moves and labels are 1-based.
 */
#include "tube_sort/tube_drawing.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <stdexcept>

#include "toolkit/html_text.hpp"
#include "tube_sort/tube_check.hpp"

namespace tube_drawing {
namespace {

using html_report::html;

// The geometry of one drawing, in SVG units. The drawing uses presentation attributes,
// not classes, so that a still image looks the same outside the report page.
constexpr double pitch = 40, tube_w = 28, slot = 26, top_room = 46, left = 12;
// Two slots of 26 and a margin of 3 at each end: 58 units.
constexpr double tube_h = 2 * slot + 6;
// The 58 units under the tubes hold the tube numbers and the two caption lines; the whole comes to
// 46 + 58 + 58 = 162.
constexpr double height = top_room + tube_h + 58;

std::string at(double v)
{
    // One decimal place is kept, so 40 gives "40.0"; snprintf cuts at the buffer's end instead of
    // running past it.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", v);
    return buffer;
}

// A colour's fill: hues spread by the golden angle, so neighbouring colours differ.
std::string fill_of(std::int32_t colour)
{
    // Colour 1 gives hue 137.5 and colour 3 gives 412.5 - 360 = 52.5; odd colours are also lighter
    // than even ones, which helps tell close hues apart.
    const double hue = std::fmod(static_cast<double>(colour) * 137.508, 360.0);
    return "hsl(" + at(hue) + ",70%," + (colour % 2 ? "62%" : "48%") + ")";
}

// The x of each drawn tube's left edge, a gap left where tubes are not drawn.
std::vector<double> tube_x(const replayed& r)
{
    std::vector<double> xs;
    double x = left;
    for (std::size_t i = 0; i < r.drawn.size(); ++i) {
        // This test needs r.drawn in ascending order. Drawn tubes 0, 1, 5 get x = 12, 52 and 132,
        // the pitch from 92 to 132 being the gap.
        if (i > 0 && r.drawn[i] != r.drawn[i - 1] + 1) {
            x += pitch;   // the gap, marked with an ellipsis
        }
        xs.push_back(x);
        x += pitch;
    }
    return xs;
}

double width_of(const replayed& r)
{
    const std::vector<double> xs = tube_x(r);
    // Few tubes still give a width of 560; 20 adjacent ones end at 772 + 40 + 12 = 824.
    return std::max(560.0, (xs.empty() ? left : xs.back() + pitch) + left);
}

// What a state shows, in two lines: the step, and at the last one the verdict.
std::pair<std::string, std::string> caption_lines(const replayed& r, std::size_t k)
{
    const std::int64_t step = r.first_step + static_cast<std::int64_t>(k);
    // Only the last frame can carry the verdict or the impossible move. Every earlier frame has a
    // move after it, so r.moves[k] exists in the branch below.
    const bool last = k + 1 == r.frames.size();
    std::string first = "after " + std::to_string(step) + " of " + std::to_string(r.made) + " moves";
    if (last && r.failing) {
        first += "; move " + std::to_string(step + 1) + " is impossible";
    } else if (!last) {
        first += "; next: " + std::to_string(r.moves[k].from) + " " + std::to_string(r.moves[k].to);
    }
    return {first, last ? (r.valid ? "sorted" : r.reason) : ""};
}

std::string caption(const replayed& r, std::size_t k)
{
    const auto [first, second] = caption_lines(r, k);
    // Joins both lines into the single text used for the slider's label and each frame's
    // data-caption.
    return second.empty() ? first : first + ": " + second;
}

// One state: its tubes and balls, and the move after it as an arrow (red when it is the
// impossible one).
std::string frame(const replayed& r, std::size_t k)
{
    const std::vector<double> xs = tube_x(r);
    const auto& tubes = r.frames[k];
    const bool failing_here = k + 1 == r.frames.size() && r.failing;
    // A valid answer has one move fewer than frames, so its last frame has no next move; an
    // impossible move is kept as an extra entry and makes next non-null there.
    const move* const next = k < r.moves.size() ? &r.moves[k] : nullptr;
    // Converts a 1-based tube number to its position in r.drawn, or nullopt when that tube is not
    // drawn or does not exist.
    const auto index_of = [&](std::int64_t tube) -> std::optional<std::size_t> {
        const auto found = std::find(r.drawn.begin(), r.drawn.end(), tube - 1);
        if (found == r.drawn.end()) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(found - r.drawn.begin());
    };
    std::string out;
    for (std::size_t i = 0; i < r.drawn.size(); ++i) {
        if (i > 0 && r.drawn[i] != r.drawn[i - 1] + 1) {
            // The ellipsis sits half a pitch before this tube, inside the room tube_x left; frame
            // must use the same gap test as tube_x.
            out += "<text x=\"" + at(xs[i] - pitch / 2) + "\" y=\"" + at(top_room + tube_h / 2) +
                   "\" text-anchor=\"middle\" font-size=\"16\" fill=\"#57606a\">&#8230;</text>";
        }
        const std::int64_t tube = r.drawn[i] + 1;
        const bool touched = failing_here && next && (next->from == tube || next->to == tube);
        out += "<rect class=\"tube" + std::string(touched ? " touched" : "") + "\" data-tube=\"" + std::to_string(tube) +
               "\" x=\"" + at(xs[i]) + "\" y=\"" + at(top_room) + "\" width=\"" + at(tube_w) + "\" height=\"" + at(tube_h) +
               "\" rx=\"10\" fill=\"#ffffff\" stroke=\"" + (touched ? "#cf222e" : "#57606a") + "\" stroke-width=\"" +
               (touched ? "3" : "1.5") + "\"/>";
        for (std::size_t b = 0; b < tubes[i].size(); ++b) {
            const std::int32_t colour = tubes[i][b];
            // y grows downwards, so ball 0, the bottom one, is at 104 - 3 - 13 = 88 and ball 1 at
            // 62.
            const double cx = xs[i] + tube_w / 2, cy = top_room + tube_h - 3 - slot * (static_cast<double>(b) + 0.5);
            // A number of four or more digits is left off the ball, 22 units wide, but the title
            // still gives it.
            out += "<g class=\"ball\"><circle cx=\"" + at(cx) + "\" cy=\"" + at(cy) + "\" r=\"11\" fill=\"" + fill_of(colour) +
                   "\" stroke=\"#1b1f24\" stroke-width=\"0.5\"><title>colour " + std::to_string(colour) + "</title></circle>" +
                   (colour < 1000 ? "<text x=\"" + at(cx) + "\" y=\"" + at(cy + 3.5) +
                                        "\" text-anchor=\"middle\" font-size=\"10\" fill=\"#000000\">" +
                                        std::to_string(colour) + "</text>"
                                  : std::string()) +
                   "</g>";
        }
        out += "<text x=\"" + at(xs[i] + tube_w / 2) + "\" y=\"" + at(top_room + tube_h + 14) +
               "\" text-anchor=\"middle\" font-size=\"11\" fill=\"#1b1f24\">" + std::to_string(tube) + "</text>";
    }
    if (next) {
        const auto a = index_of(next->from), b = index_of(next->to);
        // No arrow is drawn when an end is not among the drawn tubes, or when an impossible move
        // names the same tube twice, which would leave a curve of no length.
        if (a && b && *a != *b) {
            const double x1 = xs[*a] + tube_w / 2, x2 = xs[*b] + tube_w / 2, y = top_room - 4;
            // A quadratic curve peaks halfway to its control point, so it rises by lift, not 2 *
            // lift. The cap of 38 puts the highest peak at 42 - 38 = 4, still inside the image.
            const double lift = std::min(38.0, 10 + std::abs(x2 - x1) / 6);
            const std::string colour = failing_here ? "#cf222e" : "#0969da";
            out += "<path class=\"move" + std::string(failing_here ? " impossible" : "") + "\" d=\"M" + at(x1) + "," + at(y) +
                   " Q" + at((x1 + x2) / 2) + "," + at(y - 2 * lift) + " " + at(x2) + "," + at(y) + "\" fill=\"none\" stroke=\"" +
                   colour + "\" stroke-width=\"" + (failing_here ? "3" : "2") + "\"" +
                   (failing_here ? " stroke-dasharray=\"5 3\"" : "") + "/>";
            out += "<polygon points=\"" + at(x2 - 5) + "," + at(y - 8) + " " + at(x2 + 5) + "," + at(y - 8) + " " + at(x2) + "," +
                   at(y) + "\" fill=\"" + colour + "\"/>";
        }
    }
    const auto [first, second] = caption_lines(r, k);
    // The captions are escaped because a reason can quote text from the answer. The second line is
    // empty before the last frame, so its verdict colour shows only there.
    out += "<text x=\"" + at(left) + "\" y=\"" + at(height - 24) + "\" font-size=\"13\" fill=\"#1b1f24\">" + html(first) +
           "</text><text x=\"" + at(left) + "\" y=\"" + at(height - 7) + "\" font-size=\"13\" fill=\"" +
           (r.valid ? "#1a7f37" : "#cf222e") + "\">" + html(second) + "</text>";
    return out;
}

}  // namespace

replayed replay(std::string_view puzzle_text, std::string_view answer)
{
    tube_check::puzzle start;
    {
        std::istringstream in{std::string(puzzle_text)};
        try {
            start = tube_check::read_puzzle(in, "the puzzle");
        } catch (const suite::input_error& e) {
            // Only a malformed puzzle becomes this exception, which draw_answer catches; a
            // malformed answer is an ordinary result, told by r.valid and r.reason.
            throw std::invalid_argument(std::string("the puzzle is malformed: ") + e.what());
        }
    }
    replayed r;
    r.n = start.n;
    {
        std::istringstream in{std::string(answer)};
        const tube_check::verdict v = tube_check::check(start, in);
        r.valid = v.valid;
        r.reason = v.reason;
        r.made = v.moves;
    }
    // Keeps the last most_frames states, counting the one after the final move. With a limit of
    // 60, 100 made moves give first_step 41 and the states 41 to 100.
    r.first_step = std::max<std::int64_t>(0, r.made - static_cast<std::int64_t>(most_frames) + 1);

    // The moves again, line by line with tube-check's scanner: the first made moves are
    // valid; the one after them, where it is two numbers and the answer fails at a move,
    // is the impossible one.
    std::vector<move> tail;   // the moves from first_step on
    {
        std::istringstream in{std::string(answer)};
        std::streambuf& buffer = *in.rdbuf();
        tube_check::detail::scanned_line line;
        std::int64_t number = 0, seen = 0;
        bool counted = false;
        // Reads up to one move past r.made, since that extra one may be the impossible move.
        while (seen <= r.made && tube_check::detail::scan_line(buffer, line)) {
            ++number;
            if (line.tokens == 0 && !line.bad) {
                continue;
            }
            // The first line that is not blank is the count line; check has already judged it, so
            // its value is not needed here.
            if (!counted) {
                counted = true;
                continue;
            }
            if (line.bad || line.tokens != 2) {
                break;
            }
            const move m{line.numbers[0], line.numbers[1], number};
            if (seen >= r.first_step) {
                tail.push_back(m);
            }
            ++seen;
        }
        // Relies on the wording of tube_check's reasons: ", move " appears in those about a move
        // that breaks a rule. Changing that text there would stop the impossible move from being
        // recognised here.
        if (!r.valid && static_cast<std::int64_t>(tail.size()) + r.first_step == r.made + 1 &&
            r.reason.find(", move ") != std::string::npos) {
            r.failing = tail.back();
        } else if (static_cast<std::int64_t>(tail.size()) + r.first_step > r.made) {
            // Happens, for example, when the count line is "1 2": check stops with 0 moves, yet
            // the next line may hold two numbers and be collected above.
            tail.pop_back();   // a line after the last valid move that is no move drawn
        }
    }

    // The tubes drawn: all of them, or those the drawn moves touch, the latest first.
    const std::int64_t count = r.n + 1;
    if (count <= static_cast<std::int64_t>(most_tubes)) {
        for (std::int64_t t = 0; t < count; ++t) {
            r.drawn.push_back(t);
        }
    } else {
        std::set<std::int64_t> touched;
        // Stops while there is still room for two more tubes, so a move never takes the set past
        // most_tubes.
        for (auto m = tail.rbegin(); m != tail.rend() && touched.size() + 2 <= most_tubes; ++m) {
            for (const std::int64_t t : {m->from, m->to}) {
                // The impossible move may name a tube that does not exist.
                if (t >= 1 && t <= count) {
                    touched.insert(t - 1);
                }
            }
        }
        // Inserting a tube already present leaves the size as it is and the loop goes on. It ends
        // within the puzzle, which has more than most_tubes tubes here.
        for (std::int64_t t = 0; touched.size() < std::min<std::size_t>(most_tubes, 8); ++t) {
            touched.insert(t);   // a move list too short to show much: the first tubes too
        }
        // The set yields ascending tubes without duplicates, the order that tube_x and frame need
        // to find gaps.
        r.drawn.assign(touched.begin(), touched.end());
    }

    // Replay: the moves before first_step on the whole puzzle, then a frame per step.
    std::vector<tube_check::tube> tubes = start.tubes;
    // Checks nothing, so it may be given only moves that check accepted, in their order; an
    // impossible move could index outside the tubes or their balls.
    const auto apply = [&](const move& m) {
        tube_check::tube& a = tubes[static_cast<std::size_t>(m.from - 1)];
        tube_check::tube& b = tubes[static_cast<std::size_t>(m.to - 1)];
        b.ball[static_cast<std::size_t>(b.size++)] = a.ball[static_cast<std::size_t>(--a.size)];
    };
    // The moves before first_step were not stored, so they are scanned again and applied at once.
    // All of them are among the r.made valid ones, hence no test for bad lines.
    if (r.first_step > 0) {
        std::istringstream in{std::string(answer)};
        std::streambuf& buffer = *in.rdbuf();
        tube_check::detail::scanned_line line;
        std::int64_t seen = 0;
        bool counted = false;
        while (seen < r.first_step && tube_check::detail::scan_line(buffer, line)) {
            if (line.tokens == 0 && !line.bad) {
                continue;
            }
            if (!counted) {
                counted = true;
                continue;
            }
            apply({line.numbers[0], line.numbers[1], 0});
            ++seen;
        }
    }
    const auto snapshot = [&] {
        std::vector<std::vector<std::int32_t>> f;
        for (const std::int64_t t : r.drawn) {
            const tube_check::tube& x = tubes[static_cast<std::size_t>(t)];
            // Copies just the first size balls, because apply leaves the colour of a removed ball
            // behind in the array.
            f.emplace_back(x.ball.begin(), x.ball.begin() + x.size);
        }
        r.frames.push_back(std::move(f));
    };
    for (std::size_t i = 0;; ++i) {
        snapshot();
        // Stops at the state after r.made moves, before an impossible tail entry could be applied.
        // There is always at least one frame, even with no moves made.
        if (r.first_step + static_cast<std::int64_t>(i) >= r.made || i >= tail.size()) {
            break;
        }
        apply(tail[i]);
    }
    r.moves = std::move(tail);
    return r;
}

std::string still_svg(const replayed& r, std::optional<std::int64_t> step)
{
    const std::int64_t last = r.first_step + static_cast<std::int64_t>(r.frames.size()) - 1;
    // A step outside the kept states shows the nearest one: with states 41 to 100, step 10 draws
    // 41 and step 500 draws 100.
    const std::int64_t s = std::clamp(step.value_or(last), r.first_step, last);
    const double w = width_of(r);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"tubes\" viewBox=\"0 0 " + at(w) + " " + at(height) +
           "\" width=\"" + at(w) + "\" height=\"" + at(height) + "\" font-family=\"sans-serif\">" +
           "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>" + frame(r, static_cast<std::size_t>(s - r.first_step)) +
           "</svg>\n";
}

std::string stepper_html(const replayed& r)
{
    const double w = width_of(r);
    // Needs at least one frame, which replay provides; with none the subtraction would wrap
    // around.
    const std::size_t last = r.frames.size() - 1;
    std::string out = "<div class=\"stepper\"><svg xmlns=\"http://www.w3.org/2000/svg\" class=\"tubes\" viewBox=\"0 0 " +
                      at(w) + " " + at(height) + "\" width=\"" + at(w) + "\" height=\"" + at(height) + "\">";
    // All frames go into one SVG with only the last visible, matching the slider's starting value.
    // data-step counts moves like the slider's range, not frames from 0.
    for (std::size_t k = 0; k <= last; ++k) {
        const std::int64_t step = r.first_step + static_cast<std::int64_t>(k);
        out += "<g class=\"frame-step\" data-step=\"" + std::to_string(step) + "\" data-caption=\"" + html(caption(r, k)) +
               "\"" + (k == last ? "" : " style=\"display:none\"") + ">" + frame(r, k) + "</g>";
    }
    out += "</svg><div><input type=\"range\" class=\"step-slider\" min=\"" + std::to_string(r.first_step) + "\" max=\"" +
           std::to_string(r.first_step + static_cast<std::int64_t>(last)) + "\" value=\"" +
           std::to_string(r.first_step + static_cast<std::int64_t>(last)) + "\" aria-label=\"moves made\">" +
           "<span class=\"step-label\">" + html(caption(r, last)) + "</span></div>";
    // The note appears when early states or some of the tubes were left out.
    if (r.first_step > 0 || r.drawn.size() < static_cast<std::size_t>(r.n + 1)) {
        out += "<p class=\"note\">drawn: " + std::to_string(r.drawn.size()) + " of " + std::to_string(r.n + 1) +
               " tubes, the states after moves " + std::to_string(r.first_step) + " to " +
               std::to_string(r.first_step + static_cast<std::int64_t>(last)) + "</p>";
    }
    return out + "</div>";
}

std::string draw_answer(std::string_view puzzle, std::string_view answer)
{
    try {
        return stepper_html(replay(puzzle, answer));
    } catch (const std::invalid_argument& e) {
        // The message takes the drawing's place, escaped since it becomes part of the page.
        return "<p>" + html(e.what()) + "</p>";
    }
}

}  // namespace tube_drawing
