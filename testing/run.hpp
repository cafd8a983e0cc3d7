// Runs a built program of the suite as a child process (no test framework needed, so
// tools such as the corpus replay use it too).
//
//  - run(program, input, options): feeds `input` to standard input, captures standard
//    output, standard error and the exit status; optional arguments and a time limit.
//  - With SUITE_CORPUS_DIR set in the environment, every input given to a program on
//    standard input is also written to SUITE_CORPUS_DIR/<program>/<hash of the bytes>:
//    that is how the fuzzing seed corpus is gathered from the tests (scripts/fuzz.sh).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace support {

struct run_result {
    std::string out;
    std::string err;
    int status = -1;         // exit status; 128 + signal number when killed by a signal
    bool timed_out = false;  // killed because it ran past the time limit
};

struct run_options {
    std::vector<std::string> args;   // command-line arguments after the program's name
    int timeout_ms = 0;              // 0: no limit
};

// Path of a built program of the suite, by name ("rangexor-a").
std::string program_path(std::string_view program);

// Runs `program` (a name or a path) with `input` on standard input.
run_result run(std::string_view program, std::string_view input, const run_options& options = {});

// With SUITE_CORPUS_DIR set, writes `input` to SUITE_CORPUS_DIR/<name>/<hash>; else nothing.
void collect(std::string_view name, std::string_view input);

// Sanitizer reports end a child with a status no program uses (1 is the suite's
// bad-input status): 86 for AddressSanitizer, 87 for UndefinedBehaviorSanitizer. Leaves
// settings already in the environment alone.
void set_sanitizer_exit_codes();

}  // namespace support
