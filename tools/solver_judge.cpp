// solver-judge: judges a user's solver on a problem's fixed test set as a contest judge
// would: every test run by the suite's program (for its answer) and by the candidate back
// to back, one time limit per problem in CPU time, and a verdict per test (AC, WA, TLE,
// RTE, MLE), with a summary table at the end.
//
// Usage: solver-judge PROGRAM|PROBLEM CANDIDATE [--domain D | --data DIR] [--tests NAME,...]
//                     [--time-limit-factor F] [--time-limit SECONDS] [--memory-limit MB]
//                     [--exact] [--scaling] [--scaling-shape SHAPE] [--report FILE.html]
//                     [--save-failing DIR] [--json]
//        solver-judge PROGRAM|PROBLEM --list [--domain D | --data DIR]
//        solver-judge --verify DIR | --package DIR CANDIDATE   (problem packages: package_verify.cpp)
// The test set is the problem's recipe (toolkit/recipe.hpp) of the statement domain, or
// with --domain program of the program's: the room's examples, small edge cases, every
// shape at the full size and full-size extremes; --data DIR judges a data folder's tests
// instead, each answer held to its .ans (judge_data.hpp). CANDIDATE is one
// command line, run by /bin/sh, that reads an instance on standard input only; every
// process it starts is ended with it (toolkit/process.hpp), and SIGINT, SIGTERM and SIGHUP
// end them before solver-judge dies of the signal. Answers are compared token by token
// (--exact: byte for byte); where a program's answers are many (tube-sort), its package's
// answer checker decides. --scaling also times both programs on one shape at sizes up to
// the full size and fits how each one's time grows (judge_scaling.hpp); --report writes
// the run as one web page and --save-failing the failing tests' files (judge_report.hpp).
// The time limit: 2 x (--time-limit-factor) the CPU time of the slowest accepted solution
// (the judged program and those its package names, in libexec/solver-suite/) on its
// slowest test, rounded up to 0.1 s, checked against the must-time-out solutions
// (toolkit/time_limits.hpp); measured once per test set and set of binaries and cached.
// CPU time counts the candidate's whole tree; a wall-clock cap of 2 x the limit + 1 s
// ends one that sleeps. The memory limit is the package's unless --memory-limit is given.
// Exit status: 0 every test accepted, 1 a test not accepted, 2 a usage error or a run that
// cannot be judged (the candidate cannot be started, the suite's program fails).
// Cost: each test runs twice; a candidate that runs out of time costs up to the wall cap;
// the first run on a test set also times the accepted solutions on all of it; --scaling
// adds up to five runs of each at each of 8 sizes, stopping at the limit.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli.hpp"
#include "judge_data.hpp"
#include "judge_report.hpp"
#include "judge_scaling.hpp"
#include "package_verify.hpp"
#include "toolkit/answers.hpp"
#include "toolkit/containment.hpp"
#include "toolkit/files.hpp"
#include "toolkit/json_report.hpp"
#include "toolkit/problems.hpp"
#include "toolkit/tool_main.hpp"
#include "toolkit/process.hpp"
#include "toolkit/recipe.hpp"
#include "toolkit/reports.hpp"
#include "toolkit/time_limits.hpp"

namespace {

// Command-line words become one settings value, and everything after parsing only reads it. For
// each test a single judge object feeds the same input to the suite's program and then to the
// candidate, and turns the two runs into an outcome. Outcomes are kept in the order of
// settings::tests, so the report printers pair a test with its result by index. A verdict belongs
// to one test and the run goes on, while cannot_judge leaves the whole run before any report is
// printed. Standard output carries only the report or list, and progress lines go to standard
// error.
const char* const tool = "solver-judge";

// Output kept from one run: at least this much, and more for programs whose answers are large.
constexpr std::size_t least_output_limit = std::size_t{64} << 20;
// The suite program's own runs have no limit of the judge's; this backstop only keeps a
// broken machine from hanging the judge.
constexpr double suite_backstop_seconds = 600;

std::string help()
{
    return "usage: solver-judge PROGRAM|PROBLEM CANDIDATE [--domain D | --data DIR] [--tests NAME,...]\n"
           "         [--time-limit-factor F] [--time-limit SECONDS] [--memory-limit MB] [--exact]\n"
           "         [--json] [--scaling] [--scaling-shape SHAPE] [--report FILE] [--save-failing DIR]\n"
           "       solver-judge PROGRAM|PROBLEM --list [--domain D | --data DIR]\n"
           "       solver-judge --verify DIR | --package DIR CANDIDATE   (see: --verify --help)\n"
           "\n"
           "Runs CANDIDATE, your solver, on a problem's fixed test set (examples, edge cases, every\n"
           "shape at full size) beside PROGRAM, the suite's program (a PROBLEM: its usual one), and\n"
           "gives each test a verdict: AC, WA, TLE, RTE (bad status or a signal) or MLE. Exit status:\n"
           "0 all accepted, 1 not, 2 bad arguments or a run that cannot be judged; progress: stderr.\n"
           "\n"
           "  CANDIDATE                one command line for /bin/sh, e.g. ./mine or 'python3 mine.py'\n"
           "  --domain D               statement (default: what the statement promises) or program\n"
           "  --data DIR               the tests of DIR/sample/, DIR/secret/: NAME.in judged by NAME.ans\n"
           "  --tests NAME,...         only these tests (as --list names them, or without sample/)\n"
           "  --time-limit-factor F    CPU time limit: F x the slowest accepted solution's (default 2)\n"
           "  --time-limit SECONDS     one fixed CPU time limit instead (no calibration)\n"
           "  --memory-limit MB        MLE past MB MiB of resident memory (default: the problem's)\n"
           "  --exact                  compare byte for byte (default: token by token)\n"
           "  --scaling                also time both at 8 sizes up to the full size and fit n^k;\n"
           "                           --scaling-shape SHAPE: on that shape (default: the first's)\n"
           "  --report FILE.html       the run as one web page; --save-failing DIR: the failing\n"
           "                           tests' inputs and answers as DIR/<test>.in, .expected, .got\n"
           "  --json                   the report as JSON on standard output; --list: the test set\n";
}

struct settings {
    problems::target program;
    std::string program_path;
    std::string candidate;
    std::vector<problems::test_spec> tests;
    problems::domain domain = problems::domain::statement;
    std::string data_dir;          // --data: the folder the tests are read from
    std::vector<problems::test_spec> all_tests;   // the whole set, which the limit is calibrated on
    double factor = time_limits::default_factor;
    double fixed_limit = 0;        // 0: from the accepted solutions' times
    std::int64_t memory_mib = 0;   // 0: the package's
    // The limits in force (set_limits), and how the time limit was found.
    double limit = 0, wall_limit = 0;
    std::optional<time_limits::calibration> calibration;
    time_limits::limits calibrated;
    answers::mode compare = answers::mode::tokens;
    bool json = false;
    bool list = false;
    bool scaling = false;          // --scaling: the time against the size (judge_scaling.hpp)
    std::string scaling_shape;     // its shape (empty: the first full-size test's)
    std::string report_path;       // --report FILE.html (judge_report.hpp)
    std::string save_dir;          // --save-failing DIR
};

// The candidate's time limit at any size: the problem's one (set_limits), whatever the
// suite's time there.
double limit_for(const settings& s, double /*suite_seconds*/) { return s.limit; }

// Takes the flags (options without a value) out of the arguments; cli::parse_arguments
// reads the rest.
std::vector<char*> take_flags(int argc, char** argv, const std::vector<std::string_view>& flags,
                              std::vector<std::string>& given)
{
    // The program name stays in front because cli::parse_arguments is given this vector in place
    // of main's argc and argv. The pointers are argv's own; no text is copied.
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A flag is recognised only as a whole word, but wherever it stands, even directly after
        // an option that expects a value.
        if (std::find(flags.begin(), flags.end(), arg) != flags.end()) {
            if (std::find(given.begin(), given.end(), arg) != given.end()) {
                throw cli::usage_error{std::string(arg) + " is given twice"};
            }
            given.emplace_back(arg);
        } else {
            rest.push_back(argv[i]);
        }
    }
    return rest;
}

double parse_factor(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The number must use up the whole text, so "2x" is refused because strtod stops before the x.
    // The test is written as !(value >= 1) so that NaN, which compares false with everything, is
    // refused too; infinity falls to the upper bound.
    if (text.empty() || end != text.c_str() + text.size() || !(value >= 1) || value > 1000) {
        throw cli::usage_error{"--time-limit-factor must be a number from 1 to 1000, not '" + text.substr(0, 40) + "'"};
    }
    return value;
}

// Turns the comma-separated list of --tests into test specs. An unknown name is a usage error, so
// a mistyped name can't quietly shrink the test set.
std::vector<problems::test_spec> chosen_tests(const std::vector<problems::test_spec>& all, const std::string& names)
{
    std::vector<problems::test_spec> chosen;
    std::size_t at = 0;
    while (at <= names.size()) {
        const auto comma = names.find(',', at);
        const std::string name = names.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        // Without a further comma the position moves one past the end, which stops the loop. For
        // "a,b" it goes 0, 2, 4 and yields a and b. A trailing comma leaves it equal to the size,
        // so one more, empty name is looked up; an empty list is looked up the same way.
        at = comma == std::string::npos ? names.size() + 1 : comma + 1;
        // Either the full name or its base matches, and the first match in the set's order wins if
        // two tests share a base.
        const auto found = std::find_if(all.begin(), all.end(), [&](const problems::test_spec& t) {
            return t.name == name || t.base() == name;
        });
        if (found == all.end()) {
            throw cli::usage_error{"no test '" + name.substr(0, 60) + "' (solver-judge PROGRAM --list prints them)"};
        }
        // Names are compared by the test they found, not by the text given, so a test named once
        // in full and once by its base still runs only once.
        if (std::none_of(chosen.begin(), chosen.end(), [&](const problems::test_spec& t) { return t.name == found->name; })) {
            chosen.push_back(*found);
        }
    }
    // In the set's order, whatever the order given.
    std::vector<problems::test_spec> ordered;
    for (const problems::test_spec& t : all) {
        if (std::any_of(chosen.begin(), chosen.end(), [&](const problems::test_spec& c) { return c.name == t.name; })) {
            ordered.push_back(t);
        }
    }
    return ordered;
}

// A data folder that cannot be judged is a bad argument (status 2), as a missing test is.
std::vector<problems::test_spec> data_tests(const std::string& dir)
{
    try {
        return judge_data::tests(dir);
    } catch (const judge_data::fault& f) {
        throw cli::usage_error{f.what};
    }
}

settings parse(int argc, char** argv, bool& help_only, bool& version_only)
{
    std::vector<std::string> flags;
    std::vector<char*> rest = take_flags(argc, argv, {"--json", "--list", "--exact", "--version", "--scaling"}, flags);
    const cli::arguments a = cli::parse_arguments(static_cast<int>(rest.size()), rest.data(),
                                                  {"tests", "time-limit-factor", "time-limit", "memory-limit", "scaling-shape", "report",
                                                   "save-failing", "domain", "data"});
    auto flag = [&](std::string_view f) { return std::find(flags.begin(), flags.end(), f) != flags.end(); };
    help_only = a.help;
    version_only = flag("--version");
    if (help_only || version_only) {
        return {};
    }
    settings s;
    s.list = flag("--list");
    s.json = flag("--json");
    s.scaling = flag("--scaling");
    s.compare = flag("--exact") ? answers::mode::exact : answers::mode::tokens;
    const std::size_t wanted = s.list ? 1 : 2;
    if (a.words.size() != wanted) {
        throw cli::usage_error{a.words.size() < wanted ? "PROGRAM and CANDIDATE are needed (see --help)"
                               : s.list                ? "--list takes PROGRAM only"
                                                       : "one PROGRAM and one CANDIDATE only; quote a candidate command "
                                                         "that holds blanks, e.g. 'python3 mine.py'"};
    }
    const std::string& given = a.words[0];
    const auto slash = given.rfind('/');
    const std::string name = slash == std::string::npos ? given : given.substr(slash + 1);
    s.program = problems::judged_program(cli::parse_target(name, "program or problem"));
    s.program_path = slash == std::string::npos ? support::directory_of_self() + "/" + std::string(s.program.name()) : given;
    if (slash != std::string::npos && name != s.program.name()) {
        throw cli::usage_error{"'" + name + "' is a problem; a path names one of its programs"};
    }
    if (const auto v = a.option("domain")) {
        s.domain = cli::parse_domain(*v);
    }
    if (const auto v = a.option("data")) {
        if (a.option("domain")) {
            throw cli::usage_error{"--data judges the folder's own tests: no --domain"};
        }
        if (v->empty()) {
            throw cli::usage_error{"--data needs a folder"};
        }
        s.data_dir = *v;
    }
    s.tests = s.data_dir.empty() ? problems::test_set(s.program, s.domain) : data_tests(s.data_dir);
    s.all_tests = s.tests;
    if (const auto v = a.option("tests")) {
        s.tests = chosen_tests(s.tests, *v);
    }
    if (s.list) {
        return s;
    }
    cli::require_runnable(s.program_path, slash != std::string::npos);
    s.candidate = cli::candidate_command(a.words[1]);
    const auto factor = a.option("time-limit-factor");
    const auto fixed = a.option("time-limit");
    if (factor && fixed) {
        throw cli::usage_error{"--time-limit-factor and --time-limit exclude each other"};
    }
    if (factor) {
        s.factor = parse_factor(*factor);
    }
    if (fixed) {
        s.fixed_limit = cli::parse_seconds(*fixed, "--time-limit");
    }
    if (const auto v = a.option("scaling-shape")) {
        if (!s.scaling) {
            throw cli::usage_error{"--scaling-shape goes with --scaling"};
        }
        if (!problems::shape_index(*s.program.problem, *v)) {
            throw cli::usage_error{"no shape '" + v->substr(0, 60) + "' of " + std::string(s.program.problem->name) +
                                   " (instance-gen --list prints them)"};
        }
        s.scaling_shape = *v;
    }
    if (const auto v = a.option("report")) {
        if (v->empty()) {
            throw cli::usage_error{"--report needs a file name"};
        }
        // Refused before the tests run, not after.
        const std::string folder = std::filesystem::path(*v).parent_path().string();
        std::error_code error;
        if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
            throw cli::usage_error{"--report: there is no folder " + folder.substr(0, 200)};
        }
        s.report_path = *v;
    }
    if (const auto v = a.option("save-failing")) {
        if (v->empty()) {
            throw cli::usage_error{"--save-failing needs a folder"};
        }
        s.save_dir = *v;
    }
    if (const auto v = a.option("memory-limit")) {
        s.memory_mib = static_cast<std::int64_t>(cli::parse_number(*v, "--memory-limit (MiB)", 1 << 20, 1));
    } else {
        s.memory_mib = problems::judging(*s.program.problem).memory_mib;
    }
    return s;
}

// ---- judging

struct cannot_judge {
    // The reason, which main prints before returning status 2. Outcomes gathered before the throw
    // are dropped with run_all's vector.
    std::string what;
};

struct outcome {
    std::string verdict;       // AC WA TLE RTE MLE
    std::string message;       // why, for all but AC
    double time = 0;           // the candidate's CPU time (user + system, its whole tree)
    double wall_time = 0;
    double suite_time = 0;     // the suite program's CPU time
    double limit = 0;
    std::int64_t peak_kib = 0;
    std::int64_t suite_peak_kib = 0;
    std::string size;
    std::string input, expected, got;   // for a test not accepted, with --report or --save-failing
};

class judge {
public:
    explicit judge(const settings& s) : s_(s) {}

    outcome run(const problems::test_spec& test)
    {
        const bool from_file = !test.file.empty();
        const std::string input = from_file ? read_data(judge_data::input, test) : problems::test_input(s_.program, test);
        outcome o;
        o.size = test.example || from_file ? std::to_string(input.size()) + " bytes"
                                           : problems::size_text(*s_.program.problem, test.size);

        support::run_limits suite_limits;
        suite_limits.seconds = suite_backstop_seconds;
        suite_limits.output_bytes = std::size_t(-1) >> 1;
        support::run_result ref;
        try {
            ref = support::run_child({s_.program_path}, input, suite_limits);
        } catch (const std::exception& e) {
            throw cannot_judge{e.what()};
        }
        if (ref.status != 0 || ref.timed_out) {
            throw cannot_judge{std::string(s_.program.name()) + " fails on test " + test.name + " (" +
                               (ref.timed_out ? "time-out" : "status " + std::to_string(ref.status)) + ": " +
                               reports::first_line(ref.err) + ")"};
        }
        // A data folder's test is judged by its .ans, the suite's run giving the time.
        const std::string expected = from_file ? read_data(judge_data::answer, test) : ref.out;
        o.suite_time = ref.cpu_seconds;
        o.suite_peak_kib = ref.peak_kib;
        o.limit = s_.limit;

        // CPU time is held to the limit; the wall-clock cap ends a candidate that sleeps.
        // Each process's CPU limit, a second above, only ends one that spins: the verdict
        // is the tree's measured time.
        support::run_limits limits;
        limits.cpu_seconds = s_.limit + 1;
        limits.seconds = s_.wall_limit;
        limits.output_bytes = std::max(least_output_limit, 4 * ref.out.size());
        limits.memory_kib = s_.memory_mib * 1024;
        support::run_result cand;
        try {
            cand = support::run_child({"/bin/sh", "-c", s_.candidate}, input, limits);
        } catch (const std::exception& e) {
            throw cannot_judge{std::string("the candidate cannot be started: ") + e.what()};
        }
        o.time = cand.cpu_seconds;
        o.wall_time = cand.seconds;
        o.peak_kib = cand.peak_kib;
        const bool not_started = !cand.timed_out && !cand.too_much && (cand.status == 126 || cand.status == 127);
        if (not_started && !candidate_ran_) {
            throw cannot_judge{"the candidate cannot be started (sh exits " + std::to_string(cand.status) +
                               (cand.err.empty() ? "" : ": " + reports::first_line(cand.err)) + ")"};
        }
        // The CPU limit of each process of the tree (SIGXCPU, here or through the shell)
        // ends a candidate past the limit (the kernel's count of it may run ahead of the
        // figure the tree's usage gives).
        const bool cpu_limit_hit = cand.term_signal == SIGXCPU || cand.exit_code == 128 + SIGXCPU;
        if (cand.cpu_seconds > o.limit || cpu_limit_hit) {
            o.verdict = "TLE";
            o.message = "over the time limit of " + reports::fixed(o.limit, 1) + " s of CPU time (the suite's time " +
                        reports::fixed(ref.cpu_seconds, 2) + " s)";
        } else if (cand.timed_out) {
            o.verdict = "TLE";
            o.message = "over the wall-clock cap of " + reports::fixed(s_.wall_limit, 1) + " s (CPU time " +
                        reports::fixed(cand.cpu_seconds, 2) + " s: the candidate waits or sleeps)";
        } else if (cand.over_memory) {
            o.verdict = "MLE";
            o.message = "over the memory limit of " + std::to_string(s_.memory_mib) + " MiB";
        } else if (cand.too_much) {
            o.verdict = "WA";
            o.message = "writes more than " + std::to_string(limits.output_bytes >> 20) + " MiB";
        } else if (cand.status != 0) {
            o.verdict = "RTE";
            o.message = cand.status > 128 ? std::string("killed by ") + strsignal(cand.status - 128)
                                          : "exit status " + std::to_string(cand.status);
            // The shell's own report of the signal ("Segmentation fault") says nothing more.
            const std::string said = reports::first_line(cand.err);
            if (!said.empty() && o.message.find(said) == std::string::npos) {
                o.message += ": " + said;
            }
        } else {
            candidate_ran_ = true;
            const std::string who = from_file ? test.base().substr(test.base().rfind('/') + 1) + ".ans"
                                              : std::string(s_.program.name());
            if (const auto why = answers::fault(*s_.program.program, input, expected, cand.out, s_.compare, {who})) {
                o.verdict = "WA";
                o.message = *why;
            } else {
                o.verdict = "AC";
            }
        }
        if (o.verdict != "AC" && (!s_.report_path.empty() || !s_.save_dir.empty())) {
            o.input = input;
            o.expected = expected;
            o.got = cand.out;
        }
        return o;
    }

private:
    static std::string read_data(std::string (*read)(const problems::test_spec&), const problems::test_spec& test)
    {
        try {
            return read(test);
        } catch (const judge_data::fault& f) {
            throw cannot_judge{f.what};
        }
    }

    const settings& s_;
    bool candidate_ran_ = false;   // whether the candidate has ended with status 0 once
};

// ---- reports

// The ratio is shown where the suite's time is long enough to mean one.
constexpr double least_ratio_time = 0.05;

std::string ratio_text(const outcome& o)
{
    if (o.suite_time < least_ratio_time) {
        return "-";
    }
    return (o.verdict == "TLE" ? ">" : "") + reports::fixed(std::min(o.time, o.limit) / o.suite_time, 2);
}

std::string limit_rule(const settings& s)
{
    char factor[32];
    std::snprintf(factor, sizeof factor, "%g", s.factor);
    return reports::fixed(s.limit, 1) + " s of CPU time per test (wall-clock cap " + reports::fixed(s.wall_limit, 1) + " s; " +
           (s.calibration ? std::string(factor) + " x the slowest accepted solution's time" : "--time-limit") +
           "), memory " + std::to_string(s.memory_mib) + " MiB";
}

// The limits in force: the fixed one, or the problem's from the accepted solutions'
// times (calibrated on the whole test set, whatever --tests picks).
void set_limits(settings& s)
{
    if (s.fixed_limit > 0) {
        s.limit = s.fixed_limit;
        s.wall_limit = time_limits::wall_cap(s.limit);
        return;
    }
    time_limits::request r;
    r.program = s.program;
    r.program_path = s.program_path;
    for (const problems::test_spec& t : s.all_tests) {
        try {
            r.tests.push_back({t.name, t.file.empty() ? problems::test_input(s.program, t) : judge_data::input(t)});
        } catch (const judge_data::fault& f) {
            throw cannot_judge{f.what};
        }
    }
    r.progress = [](const std::string& line) { std::fprintf(stderr, "%s: %s\n", tool, line.c_str()); };
    try {
        s.calibration = time_limits::calibrate(r);
    } catch (const std::exception& e) {
        throw cannot_judge{std::string("cannot set the time limit: ") + e.what()};
    }
    s.calibrated = time_limits::limits_of(*s.calibration, s.factor);
    s.limit = s.calibrated.time_seconds;
    s.wall_limit = s.calibrated.wall_seconds;
    const std::string said = time_limits::describe(*s.calibration, s.calibrated);
    std::size_t at = 0;
    while (at < said.size()) {
        const auto end = said.find('\n', at);
        std::fprintf(stderr, "%s: %s\n", tool, said.substr(at, end - at).c_str());
        at = end == std::string::npos ? said.size() : end + 1;
    }
}

// Where the tests come from, as the report says it.
std::string tests_from(const settings& s)
{
    if (!s.data_dir.empty()) {
        return "of " + s.data_dir;
    }
    return s.domain == problems::domain::statement ? "statement domain" : "program domain";
}

void print_table(const settings& s, const std::vector<problems::test_spec>& tests, const std::vector<outcome>& results)
{
    const std::vector<std::string> head = {"test", "size", "verdict", "time", "suite", "ratio", "memory"};
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const outcome& o = results[i];
        rows.push_back({tests[i].name, o.size, o.verdict, (o.verdict == "TLE" ? ">" : "") + reports::fixed(std::min(o.time, o.limit), 2),
                        reports::fixed(o.suite_time, 2), ratio_text(o), reports::mib_text(o.peak_kib)});
    }
    std::printf("%s on %zu tests (%s) against %s; time limit: %s\n", s.candidate.c_str(), tests.size(),
                tests_from(s).c_str(), std::string(s.program.name()).c_str(), limit_rule(s).c_str());
    std::fputs(reports::columns(head, rows, 3).c_str(), stdout);   // from the time on, the figures
    std::size_t failed = 0;
    std::size_t first = results.size();
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (results[i].verdict != "AC") {
            ++failed;
            first = std::min(first, i);
        }
    }
    if (failed == 0) {
        std::printf("result: AC (all %zu tests accepted; times in seconds, ratio = time / suite)\n", results.size());
        return;
    }
    std::printf("result: %s (%zu of %zu tests not accepted; first: %s: %s)\n", results[first].verdict.c_str(), failed,
                results.size(), tests[first].name.c_str(), results[first].message.c_str());
}

// How the time limit was set: null for --time-limit.
json_report::value calibration_json(const settings& s)
{
    using json_report::bytes;
    using json_report::rounded;
    if (!s.calibration) {
        return nullptr;
    }
    const time_limits::calibration& c = *s.calibration;
    auto times = [&](const std::vector<time_limits::solution_time>& list) {
        json_report::value all = json_report::value::array();
        for (const auto& t : list) {
            all.push_back({{"name", bytes(t.name)},
                           {"seconds", rounded(t.seconds, 4)},
                           {"test", bytes(t.test)},
                           {"cut_off", t.cut_off},
                           {"peak_kib", t.peak_kib}});
        }
        return all;
    };
    json_report::value notes = json_report::value::array();
    for (const auto& n : c.notes) {
        notes.push_back(bytes(n));
    }
    return {{"factor", s.factor},
            {"slowest_accepted_seconds", rounded(c.slowest_seconds, 4)},
            {"slowest_accepted", bytes(c.slowest_solution)},
            {"slowest_test", bytes(c.slowest_test)},
            {"accepted", times(c.accepted)},
            {"time_out", times(c.time_out)},
            {"time_out_bound_seconds", c.time_out.empty() ? nullptr : rounded(s.calibrated.bound_seconds, 4)},
            {"time_out_bound_holds", c.time_out.empty() ? nullptr : json_report::value(s.calibrated.bound_holds)},
            {"measured", bytes(c.measured)},
            {"machine", bytes(c.machine)},
            {"from_cache", c.from_cache},
            {"cache_file", bytes(c.cache_file)},
            {"notes", notes}};
}

void print_json(const settings& s, const std::vector<problems::test_spec>& tests, const std::vector<outcome>& results,
                const std::optional<judge_scaling::report>& scaling)
{
    using json_report::bytes;
    using json_report::rounded;
    json_report::value rows = json_report::value::array();
    std::size_t failed = 0;
    json_report::value result = "AC", first = nullptr;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const outcome& o = results[i];
        if (o.verdict != "AC" && failed++ == 0) {
            result = o.verdict;
            first = bytes(tests[i].name);
        }
        rows.push_back({{"name", bytes(tests[i].name)},
                        {"size", bytes(o.size)},
                        {"verdict", o.verdict},
                        {"time", rounded(o.time, 4)},
                        {"wall_time", rounded(o.wall_time, 4)},
                        {"suite_time", rounded(o.suite_time, 4)},
                        {"time_limit", rounded(o.limit, 4)},
                        {"ratio", o.suite_time >= least_ratio_time ? rounded(o.time / o.suite_time, 4) : nullptr},
                        {"peak_kib", o.peak_kib},
                        {"suite_peak_kib", o.suite_peak_kib},
                        {"message", bytes(o.message)}});
    }
    json_report::value report = {
        {"program", bytes(s.program.name())},
        {"candidate", bytes(s.candidate)},
        {"domain", s.data_dir.empty() ? json_report::value(s.domain == problems::domain::statement ? "statement" : "program")
                                      : nullptr},
        {"data", s.data_dir.empty() ? nullptr : bytes(s.data_dir)},
        {"time_limit", bytes(limit_rule(s))},
        {"time_limit_seconds", rounded(s.limit, 1)},
        {"wall_limit_seconds", rounded(s.wall_limit, 1)},
        {"memory_limit_mib", s.memory_mib},
        {"calibration", calibration_json(s)},
        {"tests", rows},
        {"result", result},
        {"not_accepted", failed},
        {"first_not_accepted", first},
    };
    if (scaling) {
        report["scaling"] = judge_scaling::json(*scaling);
    }
    const std::string j = json_report::text(report, 2);
    std::fwrite(j.data(), 1, j.size(), stdout);
}

void print_list(const settings& s)
{
    std::printf("the tests of %s (%zu, %s):\n", std::string(s.program.name()).c_str(), s.tests.size(),
                tests_from(s).c_str());
    for (const problems::test_spec& t : s.tests) {
        const std::string what = t.file.empty() ? problems::describe(s.program, t) : judge_data::describe(t);
        std::printf("  %s\n      %s\n", t.name.c_str(), what.c_str());
    }
}

// The scaling series on the shape and full size of a full-size test of the set: the
// first, or the one of the shape asked for.
judge_scaling::report measure_scaling(const settings& s)
{
    const std::vector<problems::test_spec> all = problems::test_set(s.program, problems::domain::program);
    const auto shape = problems::shape_index(*s.program.problem, s.scaling_shape);
    const auto full = std::find_if(all.begin(), all.end(), [&](const problems::test_spec& t) {
        return t.group == problems::test_group::full && (s.scaling_shape.empty() || t.shape == *shape);
    });
    if (full == all.end()) {
        throw cannot_judge{std::string(s.program.name()) + " has no full-size test to scale"};
    }
    judge_scaling::settings js;
    js.program = s.program;
    js.program_path = s.program_path;
    js.candidate = s.candidate;
    js.shape = full->shape;
    js.full = full->size;
    js.limit_for = [&s](double suite_seconds) { return limit_for(s, suite_seconds); };
    js.memory_mib = s.memory_mib;
    js.compare = s.compare;
    try {
        return judge_scaling::measure(js, [](const std::string& what) { std::fprintf(stderr, "%s: scaling: %s\n", tool, what.c_str()); });
    } catch (const std::runtime_error& e) {
        throw cannot_judge{e.what()};
    }
}

// --report and --save-failing (judge_report.hpp).
void write_report(const settings& s, const std::vector<outcome>& results, const judge_scaling::report* scaling)
{
    judge_report::run r{s.program, s.candidate, limit_rule(s), s.memory_mib, {}, scaling};
    for (std::size_t i = 0; i < results.size(); ++i) {
        const outcome& o = results[i];
        r.rows.push_back({&s.tests[i], o.size, o.verdict, o.message, o.time, o.suite_time, o.limit,
                          o.suite_time >= least_ratio_time ? std::optional(o.time / o.suite_time) : std::nullopt,
                          o.peak_kib, o.input, o.expected, o.got});
    }
    try {
        const auto saved = s.save_dir.empty() ? std::vector<std::vector<std::string>>{} : judge_report::save_failing(s.save_dir, r);
        if (!s.report_path.empty()) {
            judge_report::write_page(s.report_path, judge_report::page(r, saved, s.report_path));
        }
    } catch (const support::write_error& e) {
        throw cannot_judge{e.what()};
    }
}

int run_all(settings& s)
{
    set_limits(s);
    judge j(s);
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    std::vector<outcome> results;
    std::size_t failed = 0;
    for (std::size_t i = 0; i < s.tests.size(); ++i) {
        const double elapsed = std::chrono::duration<double>(clock::now() - start).count();
        std::fprintf(stderr, "%s: test %zu of %zu, %s (%zu done, %zu not accepted, %.0f s)\n", tool, i + 1,
                     s.tests.size(), s.tests[i].name.c_str(), i, failed, elapsed);
        results.push_back(j.run(s.tests[i]));
        failed += results.back().verdict != "AC";
    }
    std::optional<judge_scaling::report> scaling;
    if (s.scaling) {
        scaling = measure_scaling(s);
    }
    if (!s.report_path.empty() || !s.save_dir.empty()) {
        write_report(s, results, scaling ? &*scaling : nullptr);
    }
    if (s.json) {
        print_json(s, s.tests, results, scaling);
    } else {
        print_table(s, s.tests, results);
        if (scaling) {
            const std::string t = judge_scaling::text(*scaling);
            std::fwrite(t.data(), 1, t.size(), stdout);
        }
    }
    return failed == 0 ? 0 : 1;
}

}  // namespace

namespace {

int run_tool(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);   // a candidate may stop reading its input early
    if (const int status = package_tool::run_if_asked(argc, argv); status >= 0) {
        return status;   // --verify DIR or --package DIR CANDIDATE (package_verify.cpp)
    }
    settings s;
    try {
        bool help_only = false, version_only = false;
        s = parse(argc, argv, help_only, version_only);
        if (help_only || version_only) {
            const std::string text = help_only ? help() : std::string(tool) + " " + SUITE_VERSION + "\n";
            if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
                std::fprintf(stderr, "%s: cannot write: %s\n", tool, std::strerror(errno));
                return 2;
            }
            return 0;
        }
    } catch (const cli::usage_error& e) {
        return cli::usage_failure(tool, e);
    }
    support::start_launcher();
    support::handle_ending_signals();
    try {
        int status = 0;
        if (s.list) {
            print_list(s);
        } else {
            status = run_all(s);
        }
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "%s: cannot write the report: %s\n", tool, std::strerror(errno));
            return 2;
        }
        return status;
    } catch (const cannot_judge& e) {
        std::fprintf(stderr, "%s: %s\n", tool, e.what.c_str());
        return 2;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    return support::tool_main(tool, [&] { return run_tool(argc, argv); });
}
