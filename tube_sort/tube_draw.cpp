// tube-draw: draws the tubes of a tube-sort puzzle as a move list moves its balls, for a
// user looking at a solver's answer and for a judge's output visualizer.
//
// Usage:
//   tube-draw INPUT MOVES [--step K]    one SVG image on standard output: the state after K
//                                       moves (default: at the first impossible move, the
//                                       move and its tubes in red, or at the end)
//   tube-draw INPUT MOVES --page        a web page on standard output: the drawing with a
//                                       slider that steps through the moves
//   tube-draw INPUT ANSWER FEEDBACK_DIR [ARG...] < MOVES
//                                       the output-visualizer form: the contestant's moves
//                                       on standard input, the image written to
//                                       FEEDBACK_DIR/teamimage.svg; ANSWER and ARGs unread
// The moves are replayed with tube-check's rules (tube_check.hpp); a large puzzle is drawn
// in part (tube_drawing.hpp). Exit status: 0 drawn (whether the moves sort the puzzle or
// not), 1 a file that cannot be read or written or a puzzle that is not one (one line on
// standard error), 2 a usage error.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/files.hpp"
#include "toolkit/html_report.hpp"
#include "tube_sort/tube_drawing.hpp"

namespace {

const char* const tool = "tube-draw";

const char* const help_text =
    "usage: tube-draw INPUT MOVES [--step K]\n"
    "       tube-draw INPUT MOVES --page\n"
    "       tube-draw INPUT ANSWER FEEDBACK_DIR [ARG...] < MOVES\n"
    "\n"
    "Draws the tubes of the puzzle INPUT (tube-sort's input format) as the move list MOVES\n"
    "(its output format, from any solver) moves the balls, replayed with tube-check's rules.\n"
    "\n"
    "  INPUT MOVES            an SVG image on standard output: the state at the first\n"
    "                         impossible move (it and its tubes in red), or at the end\n"
    "  --step K               the state after K moves instead\n"
    "  --page                 a web page instead, with a slider over the moves\n"
    "  INPUT ANSWER FEEDBACK_DIR < MOVES\n"
    "                         a judge's output visualizer: the moves on standard input, the\n"
    "                         image written to FEEDBACK_DIR/teamimage.svg\n"
    "  --help, --version      this text, the version\n"
    "\n"
    "A large puzzle is drawn in part: the tubes the last moves touch, and the last 60 states.\n"
    "Exit status: 0 drawn, 1 a file that cannot be read or written or a puzzle that is not\n"
    "one, 2 a usage error.\n";

struct failure {
    std::string what;
};

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw failure{"cannot open " + path + ": " + std::strerror(errno)};
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        throw failure{"cannot read " + path};
    }
    return text.str();
}

std::string read_stdin()
{
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, stdin);
        text.append(buffer, got);
        if (got < sizeof buffer) {
            if (std::ferror(stdin)) {
                throw failure{std::string("cannot read standard input: ") + std::strerror(errno)};
            }
            return text;
        }
    }
}

tube_drawing::replayed replayed(const std::string& puzzle, const std::string& moves)
{
    try {
        return tube_drawing::replay(puzzle, moves);
    } catch (const std::invalid_argument& e) {
        throw failure{e.what()};
    }
}

int write_stdout(const std::string& text)
{
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "%s: cannot write: %s\n", tool, std::strerror(errno));
        return 1;
    }
    return 0;
}

int usage(const std::string& what)
{
    std::fprintf(stderr, "%s: %s\n", tool, what.c_str());
    return 2;
}

// The page of --page: the report page's frame around one drawing.
std::string page(const std::string& input_path, const std::string& moves_path, const tube_drawing::replayed& r)
{
    html_report::page p;
    p.title = "tube-draw: " + moves_path + " on " + input_path;
    p.verdict = r.valid ? "AC" : "WA";
    p.facts = {{"puzzle", input_path + " (" + std::to_string(r.n) + " tubes and an empty one)"},
               {"moves", moves_path},
               {"verdict", r.valid ? "valid: " + std::to_string(r.made) + " moves" : r.reason}};
    html_report::failure f;
    f.name = "the tubes";
    f.verdict = p.verdict;
    f.message = "drag the slider to step through the moves";
    f.drawing = tube_drawing::stepper_html(r);
    p.failures.push_back(std::move(f));
    return html_report::render(p);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : argc), argv + argc);
    std::vector<std::string> operands;
    std::optional<std::int64_t> step;
    bool as_page = false;
    // The visualizer form ignores what a judge adds after FEEDBACK_DIR, options too.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (operands.size() >= 3) {
            break;
        }
        if (a == "--help") {
            return write_stdout(help_text) == 0 ? 0 : 2;
        }
        if (a == "--version") {
            return write_stdout(std::string(tool) + " " + SUITE_VERSION + "\n") == 0 ? 0 : 2;
        }
        if (a == "--page") {
            as_page = true;
        } else if (a == "--step") {
            if (i + 1 >= args.size()) {
                return usage("--step needs a number of moves");
            }
            const std::string& v = args[++i];
            char* end = nullptr;
            errno = 0;
            const long long k = std::strtoll(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || errno != 0 || k < 0) {
                return usage("--step takes a number of moves, not '" + v.substr(0, 40) + "'");
            }
            step = k;
        } else if (a.size() > 1 && a[0] == '-') {
            return usage("unknown option " + a.substr(0, 40) + " (see --help)");
        } else {
            operands.push_back(a);
        }
    }
    if (operands.size() < 2) {
        return usage("INPUT and MOVES are needed (see --help)");
    }
    if (operands.size() == 3 && (step || as_page)) {
        return usage("the visualizer form takes no --step or --page");
    }
    if (step && as_page) {
        return usage("--step and --page exclude each other");
    }
    try {
        const std::string puzzle = read_file(operands[0]);
        if (operands.size() == 3) {
            const tube_drawing::replayed r = replayed(puzzle, read_stdin());
            try {
                support::staged_files out;
                out.add(operands[2] + "/teamimage.svg", tube_drawing::still_svg(r));
                out.commit();
            } catch (const support::write_error& e) {
                throw failure{e.what()};
            }
            return 0;
        }
        const tube_drawing::replayed r = replayed(puzzle, read_file(operands[1]));
        return write_stdout(as_page ? page(operands[0], operands[1], r) : tube_drawing::still_svg(r, step));
    } catch (const failure& e) {
        std::fprintf(stderr, "%s: %s\n", tool, e.what.c_str());
        return 1;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory\n", tool);
        return 1;
    }
}
