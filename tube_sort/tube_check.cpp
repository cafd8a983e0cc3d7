// tube-check: checks a move list for a two-ball tube puzzle, on its own or as the checker
// of a judge.
//
// Usage: tube-check INPUT OUTPUT, where INPUT is a puzzle in tube-sort's input format and
// OUTPUT a move list in its output format (from any solver). Prints "valid: k moves" and
// exits 0 when the moves sort the puzzle (see tube_check.hpp for the rules); otherwise
// prints one line "tube-check: <reason>" on standard error and exits 1. Malformed files
// are reasons too.
// Judges' forms, for test data whose .ans is one valid answer among many:
//   tube-check INPUT OUTPUT ANSWER: the checker form: 0 valid, 1 not (the same lines as
//     above), 3 when it cannot judge (a file that cannot be opened or read, OUTPUT
//     included, INPUT not a puzzle, or ANSWER, the judge's own answer, not valid);
//   tube-check --validator INPUT ANSWER FEEDBACK_DIR [ARG...] < OUTPUT: the output-validator
//     form: 42 valid, 43 not, with a one-line message in FEEDBACK_DIR/judgemessage.txt;
//     1 when it cannot judge (one line on standard error: also when standard input cannot
//     be read); further arguments are ignored, options among them too.
// --help and --version print on standard output; a bad option ends with one line and 2.
// Cost: linear in the size of the files; memory about 12 bytes per tube.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "suite/input.hpp"
#include "tube_check.hpp"
#include "tube_judge.hpp"

namespace {

using tube_judge::cannot_judge;
using tube_judge::check_judge_answer;
using tube_judge::read_puzzle_file;
using tube_judge::require_open;

constexpr const char* tool = tube_judge::tool;

const char* const help_text =
    "usage: tube-check INPUT OUTPUT\n"
    "       tube-check INPUT OUTPUT ANSWER\n"
    "       tube-check --validator INPUT ANSWER FEEDBACK_DIR [ARG...] < OUTPUT\n"
    "\n"
    "Replays the move list OUTPUT (tube-sort's output format, from any solver) on the puzzle\n"
    "INPUT (tube-sort's input format) and says whether it sorts it.\n"
    "\n"
    "  INPUT OUTPUT           prints \"valid: k moves\" and exits 0; otherwise one line\n"
    "                         \"tube-check: <reason>\" on standard error and status 1\n"
    "  INPUT OUTPUT ANSWER    a judge's checker: as above (0 valid, 1 not); ANSWER, the judge's\n"
    "                         answer, must itself be valid; status 3 when it cannot judge\n"
    "  --validator INPUT ANSWER FEEDBACK_DIR < OUTPUT\n"
    "                         a judge's output validator: the contestant's moves on standard\n"
    "                         input; exit 42 valid, 43 not, with a one-line message in\n"
    "                         FEEDBACK_DIR/judgemessage.txt; status 1 when it cannot judge;\n"
    "                         arguments after FEEDBACK_DIR are ignored\n"
    "  --help, --version      this text, the version\n"
    "\n"
    "The rules a move list must keep are in tube_sort/README.md.\n";

int usage(const std::string& what)
{
    std::fprintf(stderr, "%s: %s\n", tool, what.c_str());
    return 2;
}

int print_stdout(const std::string& text)
{
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "%s: cannot write: %s\n", tool, std::strerror(errno));
        return 2;
    }
    return 0;
}

// tube-check INPUT OUTPUT ANSWER, with the statuses of the three-file checker convention.
int checker(const char* input, const char* output, const char* answer)
{
    constexpr int accepted = 0, wrong_answer = 1, failed = 3;
    return tube_judge::judging(failed, [&] {
        const tube_check::puzzle p = read_puzzle_file(input);
        check_judge_answer(p, answer);
        suite::input_file moves(output);
        require_open(moves, output);
        const tube_check::verdict v = tube_check::check(p, moves, std::string("the output ") + output);
        if (!v.valid) {
            std::fprintf(stderr, "%s: %s\n", tool, v.reason.c_str());
            return wrong_answer;
        }
        return print_stdout("valid: " + std::to_string(v.moves) + " moves\n") == 0 ? accepted : failed;
    });
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : argc), argv + argc);
    // The output-validator form ignores what a judge adds after FEEDBACK_DIR, options too.
    const bool validator_form = !args.empty() && args[0] == "--validator";
    const std::size_t own = validator_form ? std::min<std::size_t>(args.size(), 4) : args.size();
    for (std::string_view a : std::vector<std::string_view>(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(own))) {
        if (a == "--help") {
            return print_stdout(help_text);
        }
        if (a == "--version") {
            return print_stdout(std::string(tool) + " " + SUITE_VERSION + "\n");
        }
    }
    if (validator_form) {
        if (args.size() < 4) {
            return usage("--validator needs INPUT ANSWER FEEDBACK_DIR (see --help)");
        }
        return tube_judge::validator(argv[2], argv[3], argv[4]);
    }
    for (std::string_view a : args) {
        if (a.size() > 2 && a.substr(0, 2) == "--") {
            return usage("unknown option " + std::string(a.substr(0, 40)) + " (see --help)");
        }
    }
    if (args.size() == 3) {
        return checker(argv[1], argv[2], argv[3]);
    }
    // The form of its own: two files.
    return suite::run_guarded(tool, [&] {
        suite::require(argc == 3, "usage: tube-check INPUT OUTPUT");
        // Read through suite::input_file, so that a file that cannot be read says why.
        suite::input_file puzzle(argv[1]);
        suite::require(puzzle.is_open(), std::string("cannot open ") + argv[1] + ": " + std::strerror(puzzle.open_error()));
        suite::input_file answer(argv[2]);
        suite::require(answer.is_open(), std::string("cannot open ") + argv[2] + ": " + std::strerror(answer.open_error()));
        const tube_check::verdict v = tube_check::check(puzzle, answer);
        suite::require(v.valid, v.reason);
        std::cout << "valid: " << v.moves << " moves\n";
    });
}
