// solver-stress's cases and their runs: the settings of a run, how each case is made
// (case_source: drawn from the run's seed, or the enumeration of a small domain), and
// the comparison that runs PROGRAM and the candidate on one instance and judges the
// candidate's answer (the answer comparer of toolkit/answers, or the package's checker).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/problems.hpp"
#include "toolkit/process.hpp"
#include "toolkit/reports.hpp"
#include "toolkit/rng.hpp"

namespace stress {

// Output kept from one run; more ends the run as a failure.
constexpr std::size_t output_limit = std::size_t{64} << 20;

// What a run of solver-stress is asked for, from its command line.
struct settings {
    problems::target program;
    std::string program_path;
    std::string candidate;
    std::uint64_t cases = 1000;
    std::uint64_t seed = 1;
    problems::dims limit;
    std::optional<std::size_t> shape;
    double timeout = 10;
    std::uint64_t shrink_runs = 500;
    bool exact = false;
    bool fewest = false;
    bool json = false;
    unsigned jobs = 1;
    std::string save_dir;
    std::string report_path;   // --report FILE.html (stress_report.hpp)
    problems::domain domain = problems::domain::statement;
    bool size_given = false;
};

// How a run ended that is not a clean exit, from its wait status: "runs out of time
// (limit 2 s)", "is killed by signal 11 (Segmentation fault)", "exits with status 3".
// A shell ends with 128 + N when the command it ran was killed by signal N; for a
// command run through /bin/sh that reading is added, as what the number usually means.
std::string ending(const support::run_result& r, double timeout, bool through_shell);

bool clean_exit(const support::run_result& r);

// Why the candidate failed on an instance, with both runs.
struct failure {
    std::string what;     // "the answers differ", "the candidate exits with status 3", ...
    std::string detail;   // where the answers first differ; tube-check's reason
    support::run_result reference;
    support::run_result candidate;
    bool timed_out = false;
};

// What a case gave: nothing wrong, a failure, or no comparison (PROGRAM failed).
struct case_result {
    std::optional<failure> fail;
    std::optional<std::string> cannot;
    std::int64_t reference_length = -1, candidate_length = -1;   // accepted answers of a checker that measures them
    double reference_seconds = 0, candidate_seconds = 0;
};

class comparison {
public:
    explicit comparison(const settings& s) : s_(s), command_(reports::shell_command(s.candidate)) {}

    // `watch`, when given, is told of each child's group as it starts and ends (a case
    // run in parallel may be cancelled from another job).
    using watcher = std::function<void(int pid, bool running)>;

    support::run_limits limits(bool count_input, const watcher& watch) const
    {
        support::run_limits l;
        l.seconds = s_.timeout;
        l.output_bytes = output_limit;
        l.count_input_read = count_input;
        l.watch = watch;
        return l;
    }

    // Runs the candidate on `instance`; throws std::runtime_error when it cannot be started.
    support::run_result run_candidate(const std::string& instance, const watcher& watch = {}) const;

    // Runs PROGRAM, then the candidate, on `instance` and judges the candidate's answer.
    case_result run(const std::string& instance, const watcher& watch = {}) const;

    // Whether the candidate fails the same way before reading anything, on the text it
    // failed on and on an empty input: then it fails on every instance (it cannot be
    // started, a script it names is missing). A crash is a failing case wherever it
    // happens: a program that dies before reading (a local array larger than the stack)
    // is as wrong as one that dies later.
    bool fails_everywhere(const failure& f) const
    {
        if (f.timed_out || clean_exit(f.candidate) || f.candidate.input_read != 0 || crashed(f.candidate)) {
            return false;
        }
        const support::run_result again = run_candidate("");
        return again.exit_code == f.candidate.exit_code && again.term_signal == f.candidate.term_signal &&
               !again.timed_out && again.err == f.candidate.err;
    }

    bool through_shell() const { return command_ == s_.candidate; }

    // Whether a run ended in a crash: killed by a signal (or, run through the shell, a
    // command of it was, as its status 128 + N says), or stopped by a sanitizer's report
    // (86 and 87, the statuses the suite's runs give AddressSanitizer and UBSan reports).
    bool crashed(const support::run_result& r) const
    {
        return r.term_signal != 0 || r.exit_code == 86 || r.exit_code == 87 ||
               (through_shell() && r.exit_code > 128 && r.exit_code < 128 + 65);
    }

private:
    const settings& s_;
    std::string command_;
};

// ---- the cases of a run

// How one case is made: its number, seed, size and shape (or the enumerated text).
struct case_plan {
    std::uint64_t number = 0;   // 1-based
    std::uint64_t seed = 0;
    problems::dims size;
    std::size_t shape = 0;
    bool large = false;                   // at the full size, extreme values
    std::optional<std::string> listed;    // an enumerated instance, as it is
};

std::string size_text(const problems::problem_info& p, problems::dims d);

// The instance-gen command that makes case `c` (or where the enumeration has it).
std::string origin(const settings& s, const case_plan& c);

std::string make_instance(const settings& s, const case_plan& c);

// Every 25th case from the 5th on is a large one, at the full size, unless --size
// chose the sizes or PROGRAM's own limit is below the problem's (its cost forbids).
bool large_case(const settings& s, std::uint64_t number);

// The cases in order: the enumeration of the domain when it has at most --cases
// instances, else drawn from the run's seed. Case k is the same whatever the number of
// jobs.
class case_source {
public:
    explicit case_source(const settings& s)
        : s_(s), g_(s.seed), listed_(problems::enumerate(s.program, s.limit, s.domain, s.cases))
    {
    }

    bool enumerated() const { return !listed_.empty(); }
    std::uint64_t count() const { return enumerated() ? listed_.size() : s_.cases; }

    // The next case, or nothing after the last.
    std::optional<case_plan> next();

private:
    const settings& s_;
    support::rng g_;
    std::vector<std::string> listed_;
    std::uint64_t drawn_ = 0;
};

}  // namespace stress
