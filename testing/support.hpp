// Test support shared by every room.
//
//  - run(program, input): runs a built program on the given standard input and
//    captures its standard output, standard error and exit status (process.hpp);
//    run_options add command-line arguments or send standard output to a file (such
//    as /dev/full). With SUITE_CORPUS_DIR set in the environment, every input given to
//    a program on standard input is also kept there (collect): that is how the fuzzing
//    seed corpus is gathered from the tests (scripts/fuzz.sh corpus).
//  - rng: a seeded PRNG whose sequence is the same on every platform and library,
//    so a seed printed by a failing test reproduces the instance anywhere (rng.hpp).
//  - instance_report(seed, input): the text a failing randomized test prints.
//  - expect_golden / expect_rejected: exact-byte checks of answers and of the
//    one-line error report for bad input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/process.hpp"
#include "toolkit/rng.hpp"

namespace support {

// Path of a built program of the suite, by name ("rangexor-a").
std::string program_path(std::string_view program);

struct run_options {
    std::vector<std::string> args;   // command-line arguments after the program's path
    std::string stdout_path;         // when set, standard output goes to this file
                                     // (opened for writing) and `out` stays empty
};

// Runs `program` (a name or a path) with `input` on standard input.
run_result run(std::string_view program, std::string_view input, const run_options& options = {});

// With SUITE_CORPUS_DIR set, writes `input` to SUITE_CORPUS_DIR/<name>/<hash of the
// bytes> (a name given as a path counts by its last part); otherwise does nothing.
void collect(std::string_view name, std::string_view input);

// "seed 17, input:\n<input>" with very long inputs cut (the seed regenerates them).
std::string instance_report(std::uint64_t seed, std::string_view input);

// A well-formed run: status 0, nothing on standard error, exactly `expected` on standard output.
::testing::AssertionResult answers(std::string_view program, std::string_view input,
                                   std::string_view expected);

struct golden_case {
    const char* name;
    std::string input;
    std::string expected;
};

// Checks every case of a table with `answers`, naming the failing case.
void expect_golden(std::string_view program, const std::vector<golden_case>& cases);

// A rejected run: status 1, one line "<program>: ..." on standard error that contains
// `fragment`, and standard output equal to `out` (answers printed before the fault).
::testing::AssertionResult rejected(std::string_view program, std::string_view input,
                                    std::string_view fragment, std::string_view out = "");

struct bad_case {
    const char* name;
    std::string input;
    std::string fragment;   // a piece of the expected message
    std::string out = "";   // what stays printed
};

void expect_rejected(std::string_view program, const std::vector<bad_case>& cases);

}  // namespace support
