// The judge's limits of a problem, as a contest system sets them: the time limit is one
// number for every test, twice the CPU time of the slowest accepted solution on its
// slowest test, rounded up to 0.1 s, and it must leave room below the solutions that must
// time out (their fastest at least 1.5 x the limit); the memory limit is the package's.
// The accepted solutions are the judged suite program and those its package names
// (judging_info, built in libexec/solver-suite/); they are measured on the machine that
// judges, once per test set and set of binaries: the figures are cached under
// $XDG_CACHE_HOME/solver-suite (else ~/.cache/solver-suite) and read back while nothing
// they were made from has changed. solver-judge calls calibrate(); anything that judges
// a candidate on a problem's tests (a data folder too) can do the same.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/problems.hpp"

namespace time_limits {

// How far below the fastest must-time-out solution the limit must stay.
constexpr double time_out_margin = 1.5;
// The default factor over the slowest accepted time.
constexpr double default_factor = 2;

// The limit from the slowest accepted CPU time: factor x it, rounded up to 0.1 s (at
// least 0.1 s).
double limit_from(double slowest_seconds, double factor = default_factor);
// The wall-clock cap of a run under `limit` CPU seconds: a candidate that sleeps (or
// waits on something) is ended here.
double wall_cap(double limit);

// One test as the judge runs it.
struct judged_test {
    std::string name;
    std::string input;
};

// One solution's time over the tests: its slowest test, in CPU seconds. A must-time-out
// solution is cut off at `cut` seconds on the first test that takes it that far (then
// `seconds` is at least `cut`).
struct solution_time {
    std::string name;
    double seconds = 0;
    std::string test;
    bool cut_off = false;
    std::int64_t peak_kib = 0;
};

struct calibration {
    std::string problem, program;          // the judged program's problem, and the program
    double slowest_seconds = 0;            // the slowest accepted time (any solution, any test)
    std::string slowest_solution, slowest_test;
    std::vector<solution_time> accepted;   // each accepted solution that ran on every test
    std::vector<solution_time> time_out;   // each must-time-out solution
    double cut_seconds = 0;                // where the must-time-out runs were cut off
    int outside_statement = 0;             // tests outside the statement, timed with the judged program only
    std::vector<std::string> notes;        // solutions left out, and why
    std::string measured;                  // when: "2027-01-03 18:40 UTC"
    std::string machine;                   // where: host name and processor
    bool from_cache = false;
    std::string cache_file;                // empty: not cached
};

struct request {
    problems::target program;              // the judged suite program
    std::string program_path;
    std::vector<judged_test> tests;
    // Where the packages' solutions are (default: solutions_folder()).
    std::string solutions_folder;
    // Progress, one line at a time (for standard error); may be empty.
    std::function<void(const std::string&)> progress;
};

// The folder the packages' accepted and must-time-out solutions are installed in, beside
// the running tool: <tool's folder>/../libexec/solver-suite.
std::string solutions_folder();

// The calibration of the request's tests, from the cache when it holds one made from the
// same tests and binaries, else measured now (and cached). Throws std::runtime_error when
// the judged program fails on a test.
calibration calibrate(const request& r);

// The limits a calibration sets with `factor` over the slowest accepted time.
struct limits {
    double time_seconds = 0;
    double wall_seconds = 0;
    // The fastest must-time-out time / time_out_margin, when a must-time-out solution ran
    // (0: none). `bound_known` is false where it was cut off below the margin's reach.
    double bound_seconds = 0;
    bool bound_known = false;
    bool bound_holds = true;
};
limits limits_of(const calibration& c, double factor = default_factor);

// The calibration in a few lines for a report: when and where it was measured, the
// slowest accepted solution, the must-time-out solutions against the bound.
std::string describe(const calibration& c, const limits& l);

}  // namespace time_limits
