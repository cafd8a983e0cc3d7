// Running a program as a child process: its standard input fed from a string, its
// standard output and standard error captured, its exit status kept. Shared by the tests
// (support::run), by solver-stress and solver-judge, which also need a time limit, a
// memory limit and everything a candidate starts ended with its run (a candidate run
// through the shell may start processes of its own, in other groups and sessions too),
// and by fuzz-replay, which runs every program on its fuzzing corpus within a time limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
    bool over_memory = false; // killed for passing run_limits::memory_kib
    double seconds = 0;       // wall time from the start to the exit of the child
    double cpu_seconds = 0;   // user + system time of the child and of every process of its
                              // tree (all reaped by its keeper by the end of the run)
    std::int64_t peak_kib = 0;   // peak resident memory in KiB: the largest of any process of the
                                 // child's tree (each one's rusage as it ended) and, with
                                 // run_limits::memory_kib, of the tree's sampled sum; the
                                 // memory limit is held to this figure
    // How the child ended, from its wait status: an exit code (-1 when killed), or the
    // signal that killed it (0 when it exited), which `status` folds into one number.
    int exit_code = -1;
    int term_signal = 0;
    std::size_t input_read = 0;   // bytes of `input` the child took (with count_input_read)
};

struct run_limits {
    double seconds = 0;                        // 0: no time limit (wall time)
    // 0: none; else each process of the child's tree gets SIGXCPU once it has used this much
    // CPU time (rounded up to whole seconds) and SIGKILL a second later: a process that
    // spins is ended early, whatever the wall limit. The tree's total is cpu_seconds.
    double cpu_seconds = 0;
    std::size_t output_bytes = std::size_t(-1);   // per stream
    bool own_group = false;                    // start it as the leader of a new process group
    std::string stdout_path;                   // when set, standard output goes to this file
                                               // (opened for writing) and `out` stays empty
    std::int64_t memory_kib = 0;               // 0: none; else the resident memory of the
                                               // child's whole tree, sampled every 20 ms,
                                               // ends the run past it (and a peak between
                                               // two samples makes it over_memory at the end)
    // Measure how much of the input the child read (run_result::input_read): the input
    // pipe's read end stays open here too, and what is left in it at the end was not read.
    bool count_input_read = false;
    // Called with the child's pid (its group's id with own_group) once it runs, with
    // running = true, and again with false once it has ended: a caller that must end
    // children from elsewhere (a signal) knows which are alive.
    std::function<void(int pid, bool running)> watch;
};

// Runs argv[0] (a path) with `argv` as its arguments and `input` on standard input. The
// child runs under a keeper, a process of ours that is the subreaper of everything the
// child starts: when the child exits, or at the time limit, or when either output passes
// its limit, or when the resident memory passes limits.memory_kib, every process of the
// child's tree is killed with SIGKILL and reaped, whatever group or session it has moved
// to, and only then does the run end (so a process left holding the child's outputs
// cannot keep the run waiting). The child starts with no signal blocked. Throws
// std::runtime_error when it cannot be started.
run_result run_process(const std::vector<std::string>& argv, std::string_view input, const run_limits& limits = {});

// Starts the launcher, a helper process that starts every later child's keeper. Call it
// early in main, while the process is small and has one thread: a process's peak
// resident memory carries over into the children it forks, so children started by a
// large tool would count part of the tool as theirs. Also makes the calling process a
// subreaper. Without a launcher the calling process forks the keepers itself.
void start_launcher();

// Ends every run in progress (its whole tree) and waits, up to a few seconds, until each
// tree is gone; later runs fail to start. For a tool that ends by a signal.
void end_every_run();

// Makes a sanitizer report end a child with a status no program uses (1 is the suite's
// bad-input status): 86 for AddressSanitizer, 87 for UndefinedBehaviorSanitizer, leaks
// checked. Settings already in the environment are left alone. Children started later
// inherit them.
void set_sanitizer_exit_codes();

// The resident memory, in KiB, of every live process in process group `group`, summed
// (read from /proc); 0 when none is found.
std::int64_t group_resident_kib(int group);

// Whether a process of group `group` (or the process `pid`) still runs, read from /proc.
// A process that has ended but waits as a zombie to be reaped does not count: when its
// parent has gone, the system's first process reaps it, which may take seconds.
bool group_runs(int group);
bool process_runs(int pid);

// The folder of the running executable (the suite's programs sit beside the tools), or
// "." when it cannot be read.
std::string directory_of_self();

}  // namespace support
