// Running a program as a child process: its standard input fed from a string, its
// standard output and standard error captured, its exit status kept. Shared by the tests
// (support::run), by solver-stress, which also needs a time limit and a whole process
// group to end (a candidate run through the shell may start children of its own), and by
// fuzz-replay, which runs every program on its fuzzing corpus within a time limit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace support {

struct run_result {
    std::string out;
    std::string err;
    int status = -1;          // exit status; 128 + signal number when killed by a signal
    bool timed_out = false;   // killed at the time limit
    bool too_much = false;    // killed for writing more than the output limit
};

struct run_limits {
    double seconds = 0;                        // 0: no time limit
    std::size_t output_bytes = std::size_t(-1);   // per stream
    bool own_group = false;                    // start it as the leader of a new process group
    std::string stdout_path;                   // when set, standard output goes to this file
                                               // (opened for writing) and `out` stays empty
};

// Runs argv[0] (a path) with `argv` as its arguments and `input` on standard input. At the
// time limit, or when either output passes its limit, the child is killed with SIGKILL (its
// whole group when it leads one). A group's other members are killed when the run ends
// in any case. Throws std::runtime_error when it cannot be started.
run_result run_process(const std::vector<std::string>& argv, std::string_view input, const run_limits& limits = {});

// Makes a sanitizer report end a child with a status no program uses (1 is the suite's
// bad-input status): 86 for AddressSanitizer, 87 for UndefinedBehaviorSanitizer, leaks
// checked. Settings already in the environment are left alone. Children started later
// inherit them.
void set_sanitizer_exit_codes();

// The folder of the running executable (the suite's programs sit beside the tools), or
// "." when it cannot be read.
std::string directory_of_self();

}  // namespace support
