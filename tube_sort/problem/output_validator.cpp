// tube-sort's output validator, as its problem package ships it: tube-check's
// output-validator form as a program of its own, built from this one file once its
// includes are expanded (instance-gen --package does so).
//
// Usage: validator INPUT ANSWER FEEDBACK_DIR [ARG...] < team_output. Exit 42 when the
// moves on standard input sort the puzzle INPUT, 43 when they do not (the reason in
// FEEDBACK_DIR/judgemessage.txt), 1 when it cannot judge: INPUT no puzzle, ANSWER (the
// judge's own answer) not a valid one, a file that cannot be read or written (one line
// on standard error). Arguments after FEEDBACK_DIR are ignored.
#include <cstdio>

#include "tube_sort/tube_judge.hpp"

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: validator INPUT ANSWER FEEDBACK_DIR < team_output\n");
        return 1;
    }
    return tube_judge::validator(argv[1], argv[2], argv[3]);
}
