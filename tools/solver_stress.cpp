// solver-stress: runs a user's solver against a program of the suite on generated
// instances, stops at the first case where the solver fails (another answer, compared
// token by token as judges do or byte for byte with --exact; a crash, a status other
// than 0, a time-out), shrinks that instance while the failure remains, and reports it
// with both answers, where they first differ, and a command line that reproduces it.
//
// Usage: solver-stress PROGRAM CANDIDATE [--cases N] [--seed S] [--size K[,K2]]
//                      [--shape NAME] [--exact] [--fewest] [--timeout SECONDS]
//                      [--shrink-runs N] [--jobs N] [--save DIR] [--json]
// PROGRAM is a program of the suite, found beside solver-stress or given by its path.
// CANDIDATE is one command line, run by /bin/sh, that reads an instance on standard
// input; instance data only ever reaches it on standard input. Where PROGRAM's answers
// are many (its package declares an answer checker), a candidate's answer is held to the
// checker instead of compared, and one longer than PROGRAM's is told (tube-sort: more
// moves; a failure with --fewest).
// Cases run on --jobs processes at once; the case reported is the first failing one by
// number, as in a run of one job: a failure ends the cases after it at once and waits
// only for those before it. SIGINT, SIGTERM and SIGHUP end every running child's
// process group before solver-stress dies of the signal.
// Exit status: 0 no difference, 1 a failure found, 2 a usage error, a report that cannot
// be written, or a comparison that cannot run (PROGRAM fails; the candidate fails on
// every instance before reading it, as a command that is not found does; a crash is a
// failing case wherever it happens).
// Cost: two runs per case; the shrinker makes at most --shrink-runs candidate runs.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli.hpp"
#include "toolkit/answers.hpp"
#include "toolkit/containment.hpp"
#include "toolkit/files.hpp"
#include "toolkit/json_report.hpp"
#include "toolkit/problems.hpp"
#include "toolkit/process.hpp"

#ifndef SUITE_VERSION
#define SUITE_VERSION "unknown"
#endif

namespace {

const char* const tool = "solver-stress";

// Output kept from one run; more ends the run as a failure.
constexpr std::size_t output_limit = std::size_t{64} << 20;
// A failure by time-out costs the whole limit per run: its shrinking is kept short, in
// runs and in time (this many times the limit).
constexpr std::uint64_t timeout_shrink_runs = 20;
constexpr double timeout_shrink_limits = 3;
// The most of one text (instance or answer) a report prints; beyond it the head and
// the tail are shown and the whole case goes to files.
constexpr std::size_t shown_limit = 2048;

std::string help()
{
    return "usage: solver-stress PROGRAM CANDIDATE [options] | --help | --version\n"
           "Runs CANDIDATE, your solver, against PROGRAM, a program of the suite, on generated\n"
           "instances and stops at the first case where it fails: another answer (tokens compared,\n"
           "as judges do), a crash, an exit status other than 0, or a time-out. That instance is\n"
           "shrunk while it still fails and reported with both answers and a command reproducing it.\n"
           "  PROGRAM            a program of the suite (found beside solver-stress) or its path\n"
           "  CANDIDATE          one command line for /bin/sh, e.g. ./mine or 'python3 mine.py'\n"
           "  --cases N          how many instances to try (default 1000; 1 in 25 at the full size;\n"
           "                     a domain of at most N instances is enumerated instead)\n"
           "  --seed S           seed of the run (default 1)\n"
           "  --size K[,K2]      largest size of the random cases (default: per problem)\n"
           "  --shape NAME       only instances of this shape (instance-gen --list lists them)\n"
           "  --domain NAME      statement (default: what the problem's statement promises) or\n"
           "                     program (every instance PROGRAM answers, its own edges included)\n"
           "  --exact            compare the answers byte for byte instead of token by token\n"
           "  --fewest           tube-sort: a valid answer with more moves than tube-sort's fails\n"
           "  --timeout SECONDS  time limit of each run (default 10)\n"
           "  --shrink-runs N    most candidate runs the shrinker makes (default 500)\n"
           "  --jobs N           cases run at once (default: the processors available)\n"
           "  --save DIR         write the case to DIR: case.in, expected.out, got.out, reproduce.sh\n"
           "  --json             one JSON report on standard output instead of the text one\n"

           "Exit status: 0 no difference, 1 a failure found, 2 bad arguments or a comparison that\n"
           "cannot run (PROGRAM fails, the candidate fails on every instance before reading it).\n"
           "Full reference: man solver-stress (the README's \"Testing your own solver\").\n";
}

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
    problems::domain domain = problems::domain::statement;
    bool size_given = false;
};

unsigned available_processors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&set));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

enum class request { run, help, version };

settings parse(int argc, char** argv, request& what)
{
    const cli::arguments a = cli::parse_arguments(
        argc, argv,
        {"cases", "seed", "size", "shape", "timeout", "shrink-runs", "jobs", "save", "domain", "exact", "fewest", "json",
         "version"},
        {"exact", "fewest", "json", "version"});
    what = a.help ? request::help : a.option("version") ? request::version : request::run;
    if (what != request::run) {
        return {};
    }
    if (a.words.size() != 2) {
        throw cli::usage_error{a.words.size() < 2 ? "PROGRAM and CANDIDATE are needed (see --help)"
                                                  : "one PROGRAM and one CANDIDATE only; quote a candidate command "
                                                    "that holds blanks, e.g. 'python3 mine.py'"};
    }
    settings s;
    s.exact = a.option("exact").has_value();
    s.fewest = a.option("fewest").has_value();
    s.json = a.option("json").has_value();
    const std::string& given = a.words[0];
    const auto slash = given.rfind('/');
    const std::string name = slash == std::string::npos ? given : given.substr(slash + 1);
    s.program = cli::parse_target(name, "program");
    if (!s.program.program) {
        throw cli::usage_error{"'" + name + "' is a problem; PROGRAM names one of its programs (see --help)"};
    }
    s.program_path = slash == std::string::npos ? support::directory_of_self() + "/" + name : given;
    cli::require_runnable(s.program_path, slash != std::string::npos);
    s.candidate = cli::candidate_command(a.words[1]);
    const problems::answer_checker* checker = problems::read_as(s.program).checker;
    if (s.fewest && !(checker && checker->length)) {
        throw cli::usage_error{"--fewest is for programs whose valid answers differ in length (tube-sort)"};
    }
    if (const auto v = a.option("cases")) {
        s.cases = cli::parse_number(*v, "--cases", 1000000000000ULL, 1);
    }
    if (const auto v = a.option("seed")) {
        s.seed = cli::parse_number(*v, "--seed", UINT64_MAX);
    }
    const problems::dims top = problems::largest(s.program);
    s.limit = s.program.problem->random_limit;
    s.limit.first = std::min(s.limit.first, top.first);
    if (const auto v = a.option("size")) {
        s.limit = cli::parse_size(*v, s.program);
        s.size_given = true;
    }
    if (const auto v = a.option("domain")) {
        s.domain = cli::parse_domain(*v);
    }
    if (const auto v = a.option("shape")) {
        s.shape = cli::parse_shape(*v, s.program);
    }
    if (const auto v = a.option("timeout")) {
        s.timeout = cli::parse_seconds(*v, "--timeout");
    }
    if (const auto v = a.option("shrink-runs")) {
        s.shrink_runs = cli::parse_number(*v, "--shrink-runs", 1000000);
    }
    s.jobs = available_processors();
    if (const auto v = a.option("jobs")) {
        s.jobs = static_cast<unsigned>(cli::parse_number(*v, "--jobs", 1024, 1));
    }
    if (const auto v = a.option("save")) {
        if (v->empty()) {
            throw cli::usage_error{"--save needs a folder"};
        }
        s.save_dir = *v;
    }
    return s;
}

// ---- running and judging one case

std::string first_line(const std::string& text)
{
    const std::string line = text.substr(0, text.find('\n'));
    return line.size() > 200 ? line.substr(0, 200) + "..." : line;
}

std::string seconds_text(double t)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, t < 0.001 ? "%.2g s" : "%.3f s", t);
    return buffer;
}

std::string signal_text(int sig)
{
    const char* name = strsignal(sig);
    return "signal " + std::to_string(sig) + (name ? std::string(" (") + name + ")" : "");
}

// How a run ended that is not a clean exit, from its wait status: "runs out of time
// (limit 2 s)", "is killed by signal 11 (Segmentation fault)", "exits with status 3".
// A shell ends with 128 + N when the command it ran was killed by signal N; for a
// command run through /bin/sh that reading is added, as what the number usually means.
std::string ending(const support::run_result& r, double timeout, bool through_shell)
{
    if (r.timed_out) {
        return "runs out of time (limit " + seconds_text(timeout) + ")";
    }
    if (r.too_much) {
        return "writes more than " + std::to_string(output_limit >> 20) + " MiB";
    }
    if (r.term_signal != 0) {
        return "is killed by " + signal_text(r.term_signal);
    }
    std::string s = "exits with status " + std::to_string(r.exit_code);
    if (through_shell && r.exit_code > 128 && r.exit_code < 128 + 65) {
        s += " (as /bin/sh does when a command it runs is killed by " + signal_text(r.exit_code - 128) + ")";
    }
    return s;
}

bool clean_exit(const support::run_result& r) { return !r.timed_out && !r.too_much && r.exit_code == 0; }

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

// The candidate's command for /bin/sh. A simple command (a program and its words, no
// operator, redirection or assignment outside quotes, not a shell builtin or keyword)
// is run with exec, so that its own wait status reaches solver-stress: a shell that runs
// a command reports a crash of it as an exit status (139 for signal 11), which cannot be
// told from that exit. Anything else is run as given.
std::string shell_command(const std::string& candidate)
{
    std::string first;   // the first word, quotes removed
    bool in_first = true, started = false;
    char quote = 0;
    for (std::size_t i = 0; i < candidate.size(); ++i) {
        const char c = candidate[i];
        if (quote == '\'') {
            quote = c == '\'' ? 0 : quote;
        } else if (quote == '"') {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                quote = 0;
            } else if (c == '`') {
                return candidate;
            }
        } else if (c == '\'' || c == '"') {
            quote = c;
            started = true;
            continue;
        } else if (c == '\\') {
            ++i;
        } else if (c == ' ' || c == '\t') {
            in_first = in_first && !started;
            continue;
        } else if (std::string_view("|&;()<>{}!`\n#~*?[").find(c) != std::string_view::npos ||
                   (c == '=' && in_first)) {
            return candidate;
        }
        if (in_first && i < candidate.size()) {
            first += candidate[i];
            started = true;
        }
    }
    static const std::set<std::string> builtins = {
        "exit", "return", "cd", ".", "source", "eval", "exec", "set", "export", "read", "kill", "true", "false",
        "echo", "printf", "test", "[", ":", "wait", "trap", "shift", "unset", "alias", "ulimit", "umask", "times",
        "type", "command", "local", "readonly", "getopts", "hash", "jobs", "fg", "bg", "if", "then", "else", "elif",
        "fi", "for", "while", "until", "do", "done", "case", "esac", "function", "time", "break", "continue"};
    return quote != 0 || builtins.count(first) ? candidate : "exec " + candidate;
}

class comparison {
public:
    explicit comparison(const settings& s) : s_(s), command_(shell_command(s.candidate)) {}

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

    support::run_result run_candidate(const std::string& instance, const watcher& watch = {}) const
    {
        try {
            return support::run_child({"/bin/sh", "-c", command_}, instance, limits(true, watch));
        } catch (const std::exception& e) {
            throw std::runtime_error(std::string("the candidate cannot be started: ") + e.what());
        }
    }

    case_result run(const std::string& instance, const watcher& watch = {}) const
    {
        case_result result;
        const std::string name(s_.program.name());
        support::run_result ref;
        try {
            ref = support::run_child({s_.program_path}, instance, limits(false, watch));
        } catch (const std::exception& e) {
            result.cannot = e.what();
            return result;
        }
        if (!clean_exit(ref)) {
            result.cannot = name + " " + ending(ref, s_.timeout, false) + " on a generated instance" +
                            (ref.err.empty() ? "" : " (" + first_line(ref.err) + ")") +
                            (ref.timed_out ? "; --timeout may be too short for --size" : "");
            return result;
        }
        const support::run_result cand = run_candidate(instance, watch);
        result.reference_seconds = ref.seconds;
        result.candidate_seconds = cand.seconds;
        failure f{"", "", ref, cand, cand.timed_out};
        if (!clean_exit(cand)) {
            f.what = "the candidate " + ending(cand, s_.timeout, command_ == s_.candidate);
        } else if (const problems::answer_checker* checker = problems::read_as(s_.program).checker) {
            if (const std::optional<std::string> why = checker->check(instance, cand.out)) {
                f.what = "the candidate's " + std::string(checker->fault);
                f.detail = std::string(checker->name) + ": " + *why;
            } else if (!checker->length) {
                return result;
            } else {
                result.candidate_length = checker->length(instance, cand.out);
                result.reference_length = checker->length(instance, ref.out);
                if (!s_.fewest || result.candidate_length <= result.reference_length) {
                    return result;
                }
                f.what = "the candidate's answer is longer than " + name + "'s (" +
                         std::to_string(result.candidate_length) + " " + std::string(checker->unit) + " against " +
                         std::to_string(result.reference_length) + "; --fewest)";
            }
        } else {
            const auto differ = answers::difference(ref.out, cand.out, s_.exact ? answers::mode::exact : answers::mode::tokens,
                                                    {name});
            if (!differ) {
                return result;
            }
            f.what = s_.exact ? "the answers differ (byte for byte, --exact)" : "the answers differ";
            f.detail = *differ;
        }
        result.fail = std::move(f);
        return result;
    }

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

// ---- progress on standard error, every two seconds

class progress {
public:
    void cases(std::uint64_t done, std::uint64_t total)
    {
        if (due()) {
            const double rate = static_cast<double>(done) / elapsed();
            std::fprintf(stderr, "%s: %llu of %llu cases, %.0f per second\n", tool,
                         static_cast<unsigned long long>(done), static_cast<unsigned long long>(total), rate);
        }
    }
    void shrinking(std::uint64_t runs, std::size_t bytes)
    {
        if (due()) {
            std::fprintf(stderr, "%s: shrinking: %llu candidate runs, %zu bytes\n", tool,
                         static_cast<unsigned long long>(runs), bytes);
        }
    }

private:
    using clock = std::chrono::steady_clock;
    clock::time_point start_ = clock::now();
    clock::time_point last_ = start_;

    double elapsed() const { return std::chrono::duration<double>(clock::now() - start_).count(); }
    bool due()
    {
        const auto now = clock::now();
        if (now - last_ < std::chrono::seconds(2)) {
            return false;
        }
        last_ = now;
        return true;
    }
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

std::string size_text(const problems::problem_info& p, problems::dims d)
{
    return std::to_string(d.first) + (p.two_sizes ? "," + std::to_string(d.second) : "");
}

// The instance-gen options that name the domain, where it is not instance-gen's own
// default (the program's) and the problem's statement narrows it.
std::string domain_option(const settings& s)
{
    return s.domain == problems::domain::statement && !problems::statement(*s.program.problem).what.empty()
               ? " --domain statement"
               : "";
}

std::string origin(const settings& s, const case_plan& c)
{
    if (c.listed) {
        return "the enumeration of every instance, instance " + std::to_string(c.number);
    }
    const std::string head = "instance-gen " + std::string(s.program.name()) + " --seed " + std::to_string(c.seed);
    if (c.large && !s.shape) {
        return head + " --large" + domain_option(s);
    }
    return head + " --size " + size_text(*s.program.problem, c.size) + " --shape " +
           std::string(problems::shapes(*s.program.problem)[c.shape].name) + domain_option(s);
}

std::string make_instance(const settings& s, const case_plan& c)
{
    if (c.listed) {
        return *c.listed;
    }
    if (c.large && !s.shape) {
        return problems::generate_large(s.program, c.seed, s.domain);
    }
    return problems::generate(s.program, c.seed, c.size, c.shape, s.domain);
}

// Every 25th case from the 5th on is a large one, at the full size, unless --size
// chose the sizes or PROGRAM's own limit is below the problem's (its cost forbids).
bool large_case(const settings& s, std::uint64_t number)
{
    return !s.size_given && number % 25 == 5 && s.program.program->largest == 0;
}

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

    std::optional<case_plan> next()
    {
        if (drawn_ >= count()) {
            return std::nullopt;
        }
        case_plan c;
        c.number = ++drawn_;
        if (enumerated()) {
            c.listed = listed_[drawn_ - 1];
            return c;
        }
        c.seed = g_.next();
        c.size = problems::pick_size(s_.program, g_, s_.limit);
        const auto& shapes = problems::shapes(*s_.program.problem);
        if (s_.shape) {
            c.shape = *s_.shape;
        } else if (g_.chance(1, 2)) {
            c.shape = static_cast<std::size_t>(g_.uniform(0, static_cast<std::int64_t>(shapes.size()) - 1));
        }
        if (large_case(s_, c.number)) {
            // Of the shape given, the main size is the full one and a second size stays
            // within the random ones (a range-XOR shape of long updates at the full query
            // count is a benchmark: the revisions that walk updates would take minutes).
            c.large = true;
            c.size = problems::full_size(s_.program);
            if (s_.shape) {
                c.size.second = std::min(c.size.second, s_.limit.second);
            }
            c.shape = s_.shape.value_or(0);
        }
        return c;
    }

private:
    const settings& s_;
    support::rng g_;
    std::vector<std::string> listed_;
    std::uint64_t drawn_ = 0;
};

// The first case that fails (or that PROGRAM fails on), and the first accepted answer
// longer than PROGRAM's (tube-sort: more moves).
struct run_outcome {
    std::uint64_t done = 0;
    std::optional<case_plan> failing;
    std::string instance;
    case_result result;
    std::uint64_t cases = 0;    // the cases of the run: --cases, or the instances enumerated
    bool enumerated = false;
    std::uint64_t longer = 0;   // cases whose accepted answer was longer than PROGRAM's
    std::optional<case_plan> longer_case;
    std::int64_t longer_candidate = 0, longer_reference = 0;
};

// The case each job runs now, with the process groups of its runs: once a case fails,
// the cases after it cannot be the one reported, so their groups are killed at once (and
// a run of theirs that starts later is killed as it starts) instead of being waited for.
// Every method is called with the run's mutex held.
class jobs_in_progress {
public:
    explicit jobs_in_progress(unsigned jobs) : jobs_(jobs) {}

    void begin(unsigned job, std::uint64_t number) { jobs_[job] = {number, {}}; }

    void watch(unsigned job, int group, bool running, std::uint64_t first_failing)
    {
        job_state& j = jobs_[job];
        if (!running) {
            j.groups.erase(group);
        } else if (j.number > first_failing) {
            kill(-group, SIGKILL);
        } else {
            j.groups.insert(group);
        }
    }

    // Ends the runs of every case numbered after `number`.
    void cancel_after(std::uint64_t number)
    {
        for (job_state& j : jobs_) {
            if (j.number > number) {
                for (const int group : j.groups) {
                    kill(-group, SIGKILL);
                }
            }
        }
    }

private:
    struct job_state {
        std::uint64_t number = 0;
        std::set<int> groups;   // still running: a group is known from its start until just before it is reaped
    };
    std::vector<job_state> jobs_;
};

run_outcome run_cases(const settings& s, const comparison& cmp)
{
    case_source source(s);
    run_outcome out;
    out.cases = source.count();
    out.enumerated = source.enumerated();
    std::mutex mutex;
    std::condition_variable finished;
    unsigned running = 0;
    std::uint64_t first_failing = UINT64_MAX;
    jobs_in_progress in_progress(s.jobs);

    auto worker = [&](unsigned job) {
        const comparison::watcher watch = [&, job](int group, bool started) {
            std::lock_guard<std::mutex> lock(mutex);
            in_progress.watch(job, group, started, first_failing);
        };
        for (;;) {
            std::optional<case_plan> c;
            {
                std::lock_guard<std::mutex> lock(mutex);
                c = source.next();
                if (!c || c->number > first_failing) {
                    break;
                }
                in_progress.begin(job, c->number);
            }
            std::string instance;
            case_result r;
            try {
                instance = make_instance(s, *c);
                r = cmp.run(instance, watch);
            } catch (const std::bad_alloc&) {
                r.cannot = "out of memory for the case";
            } catch (const std::exception& e) {
                r.cannot = e.what();
            }
            std::lock_guard<std::mutex> lock(mutex);
            if (c->number > first_failing) {
                continue;   // cancelled, or moot: a case before it fails
            }
            ++out.done;
            if (r.candidate_length > r.reference_length && !r.fail) {
                ++out.longer;
                if (!out.longer_case || c->number < out.longer_case->number) {
                    out.longer_case = c;
                    out.longer_candidate = r.candidate_length;
                    out.longer_reference = r.reference_length;
                }
            }
            if ((r.fail || r.cannot) && c->number < first_failing) {
                first_failing = c->number;
                out.failing = c;
                out.instance = std::move(instance);
                out.result = std::move(r);
                in_progress.cancel_after(first_failing);
            }
        }
        std::lock_guard<std::mutex> lock(mutex);
        --running;
        finished.notify_all();
    };

    std::vector<std::thread> threads;
    running = s.jobs;
    for (unsigned j = 0; j < s.jobs; ++j) {
        threads.emplace_back(worker, j);
    }
    progress shown;
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (running > 0) {
            finished.wait_for(lock, std::chrono::milliseconds(250));
            shown.cases(out.done, out.cases);
        }
    }
    for (std::thread& t : threads) {
        t.join();
    }
    return out;
}

// ---- shrinking

// The order of bytes the shrinker goes down: digits by value, blanks, the minus sign,
// '.', '#', letters, other printable characters, and last the bytes that do not print.
int byte_rank(char ch)
{
    const auto c = static_cast<unsigned char>(ch);
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    switch (c) {
    case '\n': return 10;
    case ' ': return 11;
    case '\t': return 12;
    case '\r': return 13;
    case '-': return 14;
    case '.': return 15;
    case '#': return 16;
    default: break;
    }
    if (c >= 'a' && c <= 'z') {
        return 20 + (c - 'a');
    }
    if (c >= 'A' && c <= 'Z') {
        return 50 + (c - 'A');
    }
    return c > 0x20 && c < 0x7f ? 100 + c : 300 + c;
}

// Whether text a is smaller than text b: shorter, or as long and earlier in byte_rank
// order. Every step of the shrinker goes down this order, so it never returns to an
// instance; among texts of one length it prefers small digits and plain characters.
bool smaller_text(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return byte_rank(x) < byte_rank(y); });
}

// Thrown when the comparison cannot go on while shrinking (PROGRAM fails on a text the
// registry made).
struct cannot_compare {
    std::string what;
};

// How long the shrinker may go on: candidate runs, and for a failure by time-out, whose
// every run costs the whole limit, seconds too (0: no bound in seconds).
struct shrink_budget {
    std::uint64_t runs = 0;
    double seconds = 0;
};

// Shrinks `instance` while the candidate keeps failing on it; returns the smallest
// failing instance found and its failure, and counts the candidate runs in `runs`.
// Each pass over the smaller instances starts where the last success was (the same
// kind of cut often works again there) and goes round once; a pass without a success,
// or the budget, ends it. The smaller instances are made one at a time as the pass
// reaches them, so a large instance costs its own size, not that of all its candidates.
std::pair<std::string, failure> shrink(const settings& s, const comparison& cmp, std::size_t shape, std::string instance,
                                       failure f, const shrink_budget& budget, std::uint64_t& runs)
{
    progress shown_progress;
    const auto began = std::chrono::steady_clock::now();
    const auto left = [&] {
        return runs < budget.runs &&
               (budget.seconds == 0 ||
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() < budget.seconds);
    };
    std::size_t start = 0;
    for (bool improved = true; improved && left();) {
        improved = false;
        // Round 0 tries the candidates from `start` on, round 1 those before it.
        for (int round = 0; round < 2 && !improved && left(); ++round) {
            std::size_t at = 0;
            std::optional<std::pair<std::string, failure>> found;
            problems::smaller(s.program, shape, s.domain, instance, [&](const std::string& c) {
                const std::size_t index = at++;
                if (round == 1 && index >= start) {
                    return true;   // round 0 began here
                }
                if (round == 0 && index < start) {
                    return false;
                }
                if (!left()) {
                    return true;
                }
                if (!smaller_text(c, instance)) {
                    return false;
                }
                ++runs;
                shown_progress.shrinking(runs, instance.size());
                case_result r = cmp.run(c);
                if (r.cannot) {
                    throw cannot_compare{*r.cannot + " while shrinking"};
                }
                if (r.fail) {
                    found.emplace(c, std::move(*r.fail));
                    start = index;
                    return true;
                }
                return false;
            });
            if (found) {
                instance = std::move(found->first);
                f = std::move(found->second);
                improved = true;
            } else if (round == 0 && at > 0 && at <= start && left()) {
                start %= at;   // fewer candidates than start: go round from start modulo their number
                round = -1;
            }
        }
    }
    return {instance, f};
}

// ---- the report

// A shell word that stands for `text` exactly.
std::string shell_quote(const std::string& text)
{
    std::string q = "'";
    for (char c : text) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

// A printf format that writes `bytes` exactly: printable ASCII as itself, newline as \n,
// everything else (and % \ ') as a three-digit octal escape.
std::string printf_format(const std::string& bytes)
{
    std::string f;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            f += "\\n";
        } else if (c >= 0x20 && c < 0x7f && c != '%' && c != '\\' && c != '\'') {
            f += static_cast<char>(c);
        } else {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\%03o", c);
            f += esc;
        }
    }
    return f;
}

bool prints_plainly(const std::string& text)
{
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (!(c == '\n' || c == '\t' || (c >= 0x20 && c < 0x7f))) {
            return false;
        }
    }
    return true;
}

// Whether a byte is a control character that a terminal would act on (ESC, BEL, CR,
// NUL, DEL, ...) rather than print; tab and newline are kept as layout.
bool control_byte(char ch)
{
    const auto c = static_cast<unsigned char>(ch);
    return (c < 0x20 && c != '\n' && c != '\t') || c == 0x7f;
}

// A line of a candidate's output as it may reach a terminal: control bytes as \xHH.
std::string without_controls(std::string_view line)
{
    std::string s;
    for (const char ch : line) {
        if (control_byte(ch)) {
            static const char hex[] = "0123456789abcdef";
            const auto c = static_cast<unsigned char>(ch);
            s += "\\x";
            s += hex[c >> 4];
            s += hex[c & 15];
        } else {
            s += ch;
        }
    }
    return s;
}

enum class bytes_from { suite, candidate };

// `text` as shown, each line indented: whole up to shown_limit bytes, else its first
// and last lines up to half of that each (a longer line cut), with what is left out
// said between them; a missing final newline is said too. What the candidate wrote may
// hold control bytes that would drive the terminal: they are shown as \xHH, and said so.
std::string shown(const std::string& text, bytes_from from = bytes_from::suite)
{
    if (text.empty()) {
        return "    (nothing)\n";
    }
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        const auto end = text.find('\n', at);
        const auto stop = end == std::string::npos ? text.size() : end;
        lines.push_back(std::string_view(text).substr(at, stop - at));
        at = stop + 1;
    }
    const bool escape = from == bytes_from::candidate && std::any_of(text.begin(), text.end(), control_byte);
    const auto line = [escape](std::string_view l, std::size_t room) {
        const std::string_view kept = l.substr(0, room);
        return "    " + (escape ? without_controls(kept) : std::string(kept)) +
               (l.size() <= room ? ""
                                 : " ... (" + std::to_string(l.size() - room) + " more bytes of this line not shown)") +
               "\n";
    };
    std::string s;
    if (text.size() <= shown_limit) {
        for (std::string_view l : lines) {
            s += line(l, shown_limit);
        }
    } else {
        const std::size_t half = shown_limit / 2;
        std::size_t head = 0, head_bytes = 0;
        while (head < lines.size() && head_bytes < half) {
            s += line(lines[head], half - head_bytes);
            head_bytes += std::min(lines[head].size(), half - head_bytes) + 1;
            ++head;
        }
        std::size_t tail = lines.size(), tail_bytes = 0;
        std::vector<std::string> tail_lines;
        while (tail > head && tail_bytes < half) {
            --tail;
            tail_lines.push_back(line(lines[tail], half - tail_bytes));
            tail_bytes += std::min(lines[tail].size(), half - tail_bytes) + 1;
        }
        if (tail > head) {
            std::size_t bytes = 0;
            for (std::size_t i = head; i < tail; ++i) {
                bytes += lines[i].size() + 1;
            }
            s += "    ... (" + std::to_string(tail - head) + " lines, " + std::to_string(bytes) + " bytes not shown)\n";
        }
        for (auto it = tail_lines.rbegin(); it != tail_lines.rend(); ++it) {
            s += *it;
        }
    }
    if (text.back() != '\n') {
        s += "    (no newline at the end)\n";
    }
    if (escape) {
        s += "    (bytes that would drive a terminal, such as ESC, are shown as \\xHH)\n";
    }
    return s;
}

std::string current_directory()
{
    std::vector<char> buffer(4096);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) {
            return ".";
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

// Where the whole case goes: --save's folder (made when missing), or for a case too
// large to print a new private folder under $TMPDIR (or /tmp).
std::string case_folder(const settings& s)
{
    if (!s.save_dir.empty()) {
        if (mkdir(s.save_dir.c_str(), 0755) != 0 && errno != EEXIST) {
            throw cannot_compare{"cannot make " + s.save_dir + ": " + std::strerror(errno)};
        }
        return s.save_dir;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/solver-stress.XXXXXX";
    if (!mkdtemp(pattern.data())) {
        throw cannot_compare{"cannot make a folder for the case in " + std::string(tmp && *tmp ? tmp : "/tmp") + ": " +
                             std::strerror(errno)};
    }
    return pattern;
}

std::string absolute(const std::string& path) { return path.rfind('/', 0) == 0 ? path : current_directory() + "/" + path; }

struct report_text {
    std::string text;
    int status = 1;
};

// What a report needs beyond the failure itself.
struct report_facts {
    case_plan plan;
    std::size_t original_bytes = 0;
    std::uint64_t runs = 0;
    shrink_budget budget;
    std::string confirm;   // how the confirming run went, when it says more than "fails again"
};

report_text report(const settings& s, const failure& f, const std::string& instance, const report_facts& facts,
                   const std::string& note)
{
    const std::string name(s.program.name());
    const bool large = instance.size() > shown_limit || f.reference.out.size() > shown_limit ||
                       f.candidate.out.size() > shown_limit || f.candidate.err.size() > shown_limit;
    std::string folder;
    if (large || !s.save_dir.empty()) {
        folder = absolute(case_folder(s));
        const std::string input = folder + "/case.in";
        const std::string script =
            "#!/bin/sh\n"
            "# solver-stress: case " + std::to_string(facts.plan.number) + " of " + std::to_string(s.cases) +
            " (seed " + std::to_string(s.seed) + ") fails: " + f.what + "\n"
            "# made by: " + origin(s, facts.plan) + "\n"
            "# Runs the candidate on case.in; " + name + "'s answer is expected.out, the candidate's got.out.\n"
            "cd " + shell_quote(current_directory()) + " || exit 2\n"
            "exec /bin/sh -c " + shell_quote(s.candidate) + " < " + shell_quote(input) + "\n";
        // The four files appear together, each whole, and never through a link at its name.
        try {
            support::staged_files files;
            files.add(input, instance, 0644);
            files.add(folder + "/expected.out", f.reference.out, 0644);
            files.add(folder + "/got.out", f.candidate.out, 0644);
            files.add(folder + "/reproduce.sh", script, 0755);
            files.commit();
        } catch (const support::write_error& e) {
            throw cannot_compare{e.what()};
        }
    }
    const std::string reproduce = instance.size() > shown_limit
                                      ? "sh -c " + shell_quote(s.candidate) + " < " + shell_quote(folder + "/case.in")
                                      : "printf '" + printf_format(instance) + "' | sh -c " + shell_quote(s.candidate);
    report_text r;
    const auto& ref = f.reference;
    const auto& cand = f.candidate;
    const std::string cand_time = cand.timed_out ? "killed at the time limit, " + seconds_text(cand.seconds)
                                                 : seconds_text(cand.seconds);
    if (s.json) {
        using json_report::bytes;
        json_report::value j = {{"tool", "solver-stress"},
                                {"program", bytes(name)},
                                {"candidate", bytes(s.candidate)},
                                {"seed", s.seed},
                                {"cases", s.cases},
                                {"outcome", "failure"},
                                {"case", facts.plan.number},
                                {"made_by", bytes(origin(s, facts.plan))},
                                {"failure", bytes(f.what)},
                                {"detail", bytes(f.detail)},
                                {"timed_out", f.timed_out},
                                {"confirm", bytes(facts.confirm)},
                                {"shrunk_from_bytes", facts.original_bytes},
                                {"shrink_runs", facts.runs}};
        auto text_or_file = [&](const std::string& key, const std::string& text, const std::string& file) {
            if (text.size() > shown_limit) {
                j[key + "_file"] = bytes(folder + "/" + file);
            } else {
                j[key] = bytes(text);
            }
        };
        text_or_file("instance", instance, "case.in");
        text_or_file("expected", ref.out, "expected.out");
        text_or_file("got", cand.out, "got.out");
        j["candidate_stderr"] = bytes(cand.err.substr(0, shown_limit));
        j["times"] = {{"program", json_report::rounded(ref.seconds, 6)}, {"candidate", json_report::rounded(cand.seconds, 6)}};
        if (!folder.empty()) {
            j["folder"] = bytes(folder);
        }
        j["note"] = bytes(note);
        r.text = json_report::text(j);
        return r;
    }
    std::string& out = r.text;
    out += "case " + std::to_string(facts.plan.number) + " of " + std::to_string(s.cases) + " fails: " + f.what + "\n";
    out += "  made by: " + origin(s, facts.plan) + "\n";
    if (!f.detail.empty()) {
        std::string d = f.detail;
        if (d.back() != '\n') {
            d += "\n";
        }
        out += "  " + d;
    }
    out += "shrunk from " + std::to_string(facts.original_bytes) + " to " + std::to_string(instance.size()) + " bytes in " +
           std::to_string(facts.runs) + " candidate runs (at most " + std::to_string(facts.budget.runs) +
           (facts.budget.seconds > 0 ? " runs or " + seconds_text(facts.budget.seconds) : "") +
           "), then run again to confirm" + (facts.confirm.empty() ? "" : ": " + facts.confirm) + "\n";
    out += "\ninstance:\n" + shown(instance);
    if (!prints_plainly(instance)) {
        out += "  (it holds bytes that do not print; the command below writes them exactly)\n";
    }
    out += "\n" + name + " prints (" + seconds_text(ref.seconds) + "):\n" + shown(ref.out);
    out += "\ncandidate prints (" + cand_time + "):\n" + shown(cand.out, bytes_from::candidate);
    if (!clean_exit(cand)) {
        out += "  " + f.what + "\n";
    }
    if (!cand.err.empty()) {
        out += "candidate's standard error:\n" + shown(cand.err, bytes_from::candidate);
    }
    if (!folder.empty()) {
        out += "\nthe whole case: " + folder + "/ (case.in, expected.out, got.out, reproduce.sh)\n";
    }
    out += "\nreproduce:\n    " + reproduce + "\n";
    if (!note.empty()) {
        out += "\n" + note;
    }
    return r;
}

// The JSON report of a run that found no failing case to report; `extra` adds its own keys.
std::string json_summary(const settings& s, const std::string& outcome, std::uint64_t cases_run,
                         const json_report::value& extra)
{
    json_report::value j = {{"tool", "solver-stress"},
                            {"program", json_report::bytes(s.program.name())},
                            {"candidate", json_report::bytes(s.candidate)},
                            {"seed", s.seed},
                            {"cases", s.cases},
                            {"cases_run", cases_run},
                            {"domain", s.domain == problems::domain::program ? "program" : "statement"},
                            {"outcome", outcome}};
    for (const auto& [key, v] : extra.items()) {
        j[key] = v;
    }
    return json_report::text(j);
}

// The line of a run that found no difference: how many cases, which sizes and shapes,
// which domain.
std::string summary(const settings& s, const run_outcome& o)
{
    const problems::problem_info& p = *s.program.problem;
    const std::string domain = s.domain == problems::domain::program ? "program domain" : "statement domain";
    if (o.enumerated) {
        return "no difference on every instance of " + std::string(s.program.name()) + "'s " + domain + " up to size " +
               size_text(p, s.limit) + ": all " + std::to_string(o.cases) + " enumerated, none sampled\n";
    }
    const std::uint64_t large = large_case(s, 5) && o.cases >= 5 ? (o.cases - 5) / 25 + 1 : 0;
    const auto& shapes = problems::shapes(p);
    return "no difference in " + std::to_string(o.cases) + " cases (seed " + std::to_string(s.seed) + ", sizes up to " +
           size_text(p, s.limit) +
           (large ? " and " + std::to_string(large) + " at the full size " + size_text(p, problems::full_size(s.program))
                  : std::string()) +
           ", " + (s.shape ? "shape " + std::string(shapes[*s.shape].name) : std::string("every shape")) + ", the " +
           domain + ")\n";
}

// The note on accepted answers longer than PROGRAM's (tube-sort: more moves).
std::string longer_note(const settings& s, const run_outcome& o)
{
    if (o.longer == 0) {
        return "";
    }
    const std::string name(s.program.name());
    const std::string unit(problems::read_as(s.program).checker->unit);
    return "note: in " + std::to_string(o.longer) + " of the cases run the candidate's answers are valid but longer than " +
           name + "'s; the first, case " + std::to_string(o.longer_case->number) + ": " +
           std::to_string(o.longer_candidate) + " " + unit + " against " + std::to_string(o.longer_reference) +
           "\n  made by: " + origin(s, *o.longer_case) + "\n  (any valid answer is right; --fewest makes this a failure)\n";
}

report_text stress(const settings& given)
{
    const comparison cmp(given);
    run_outcome o = run_cases(given, cmp);
    settings s = given;
    s.cases = o.cases;   // the instances enumerated, when the domain was
    const std::string note = longer_note(s, o);
    const std::string name(s.program.name());
    if (!o.failing) {
        report_text r{"", 0};
        if (s.json) {
            r.text = json_summary(s, "no difference", o.done,
                                  {{"enumerated", o.enumerated},
                                   {"longer_answer_cases", o.longer},
                                   {"note", json_report::bytes(note)}});
        } else {
            r.text = summary(s, o) + note;
        }
        return r;
    }
    const case_plan plan = *o.failing;
    if (o.result.cannot) {
        throw cannot_compare{*o.result.cannot + " (case " + std::to_string(plan.number) + ", made by: " + origin(s, plan) +
                             (plan.large ? "; a large case: --size K keeps every case within K" : "") + ")"};
    }
    failure f = std::move(*o.result.fail);
    if (cmp.fails_everywhere(f)) {
        throw cannot_compare{"the candidate fails on every instance before reading it: it " +
                             ending(f.candidate, s.timeout, cmp.through_shell()) +
                             (f.candidate.err.empty() ? std::string(" and prints nothing on standard error")
                                                      : ": " + first_line(f.candidate.err))};
    }
    report_facts facts;
    facts.plan = plan;
    facts.original_bytes = o.instance.size();
    facts.budget = f.timed_out ? shrink_budget{std::min(s.shrink_runs, timeout_shrink_runs), timeout_shrink_limits * s.timeout}
                               : shrink_budget{s.shrink_runs, 0};
    auto [small, small_failure] = shrink(s, cmp, plan.shape, o.instance, f, facts.budget, facts.runs);

    // The instance reported must fail when run again. A time-out that does not come
    // back is still reported as the time-out it was, with the confirming run's time; a
    // candidate whose other answers change from run to run may pass, and then the case
    // as generated is tried once more.
    const case_result again = cmp.run(small);
    if (again.cannot) {
        throw cannot_compare{*again.cannot + " (the shrunk instance of case " + std::to_string(plan.number) + ")"};
    }
    if (again.fail) {
        if (small_failure.timed_out || again.fail->timed_out) {
            facts.confirm = again.fail->timed_out ? "it runs out of time again"
                                                  : "this time it " + ending(again.fail->candidate, s.timeout, cmp.through_shell());
        }
        return report(s, *again.fail, small, facts, note);
    }
    if (small_failure.timed_out) {
        facts.confirm = "this time it ends within the limit, in " + seconds_text(again.candidate_seconds) + " (" +
                        name + ": " + seconds_text(again.reference_seconds) + "); its time is near the limit";
        return report(s, small_failure, small, facts, note);
    }
    if (small != o.instance) {
        const case_result original = cmp.run(o.instance);
        if (original.fail) {
            facts.confirm = "the shrunk instance passes when run again (the candidate's answers change between runs); "
                            "the case as generated fails again";
            facts.runs = 0;
            return report(s, *original.fail, o.instance, facts, note);
        }
    }
    report_text r{"", 1};
    const std::string what = "case " + std::to_string(plan.number) + " of " + std::to_string(s.cases) + " failed once (" +
                             small_failure.what + ") but passes when run again: the candidate's answers change between runs";
    r.text = s.json ? json_summary(s, "failure", o.done,
                                   {{"case", plan.number},
                                    {"made_by", json_report::bytes(origin(s, plan))},
                                    {"failure", json_report::bytes(what)}})
                    : what + "\n  made by: " + origin(s, plan) + "\n" + note;
    return r;
}

bool write_all(const std::string& text)
{
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

int write_report(const std::string& text, int status)
{
    if (!write_all(text)) {
        std::fprintf(stderr, "%s: cannot write the report: %s\n", tool, std::strerror(errno));
        return 2;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);   // a candidate may stop reading its input early
    settings s;
    try {
        request what = request::run;
        s = parse(argc, argv, what);
        if (what == request::help) {
            return write_report(help(), 0);
        }
        if (what == request::version) {
            return write_report(std::string(tool) + " " + SUITE_VERSION + "\n", 0);
        }
    } catch (const cli::usage_error& e) {
        return cli::usage_failure(tool, e);
    }
    support::handle_ending_signals();
    try {
        const report_text r = stress(s);
        return write_report(r.text, r.status);
    } catch (const cannot_compare& e) {
        std::fprintf(stderr, "%s: %s\n", tool, e.what.c_str());
        if (s.json) {
            write_all(json_summary(s, "cannot compare", 0, {{"error", json_report::bytes(e.what)}}));
        }
        return 2;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory\n", tool);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", tool, e.what());
        return 2;
    }
}
