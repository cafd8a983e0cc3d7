// tube-check: checks a move list for a two-ball tube puzzle.
//
// Usage: tube-check INPUT OUTPUT, where INPUT is a puzzle in tube-sort's input format and
// OUTPUT a move list in its output format (from any solver). Prints "valid: k moves" and
// exits 0 when the moves sort the puzzle (see tube_check.hpp for the rules); otherwise
// prints one line "tube-check: <reason>" on standard error and exits 1. Malformed files
// are reasons too. Cost: linear in the size of both files; memory about 12 bytes per tube.
#include <cstring>
#include <iostream>
#include <string>

#include "suite/input.hpp"
#include "tube_check.hpp"

int main(int argc, char** argv)
{
    return suite::run_guarded("tube-check", [&] {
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
