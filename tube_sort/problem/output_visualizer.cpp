// tube-sort's output visualizer, as its problem package ships it: tube-draw's
// output-visualizer form as a program of its own, built from this one file once its
// includes are expanded (instance-gen --package does so; the drawing's source,
// tube_drawing.cpp, is one of them, so that the file needs nothing else to be built).
//
// Usage: visualizer INPUT ANSWER FEEDBACK_DIR [ARG...] < team_output. Draws the tubes of
// the puzzle INPUT as the moves on standard input leave them (at the first impossible
// move, that move and its tubes in red, or at the end) into FEEDBACK_DIR/teamimage.svg.
// ANSWER and the arguments after FEEDBACK_DIR are not read. Exit 0 when drawn, whether
// the moves sort the puzzle or not; 1, with one line on standard error, when INPUT is no
// puzzle or a file cannot be read or written.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tube_sort/tube_drawing.hpp"
#include "tube_sort/tube_drawing.cpp"

namespace {

struct failure {
    std::string what;
};

std::string read_all(std::istream& in, const std::string& name)
{
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        throw failure{"cannot read " + name};
    }
    return text.str();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: visualizer INPUT ANSWER FEEDBACK_DIR < team_output\n");
        return 1;
    }
    try {
        std::ifstream input(argv[1], std::ios::binary);
        if (!input) {
            throw failure{std::string("cannot open ") + argv[1] + ": " + std::strerror(errno)};
        }
        const std::string puzzle = read_all(input, argv[1]);
        const std::string moves = read_all(std::cin, "standard input");
        tube_drawing::replayed r;
        try {
            r = tube_drawing::replay(puzzle, moves);
        } catch (const std::invalid_argument& e) {
            throw failure{e.what()};
        }
        const std::string svg = tube_drawing::still_svg(r);
        const std::string path = std::string(argv[3]) + "/teamimage.svg";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(svg.data(), static_cast<std::streamsize>(svg.size())) || !out.flush()) {
            throw failure{"cannot write " + path};
        }
        return 0;
    } catch (const failure& e) {
        std::fprintf(stderr, "visualizer: %s\n", e.what.c_str());
        return 1;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "visualizer: out of memory\n");
        return 1;
    }
}
