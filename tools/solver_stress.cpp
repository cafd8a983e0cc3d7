// solver-stress: runs a user's solver against a program of the suite on generated
// instances, stops at the first case where the solver fails (another answer, compared
// token by token as judges do or byte for byte with --exact; a crash, a status other
// than 0, a time-out), shrinks that instance while the failure remains, and reports it
// with both answers, where they first differ, and a command line that reproduces it.
//
// Usage: solver-stress PROGRAM CANDIDATE [--cases N] [--seed S] [--size K[,K2]]
//                      [--shape NAME] [--exact] [--fewest] [--timeout SECONDS]
//                      [--shrink-runs N] [--jobs N] [--save DIR] [--report FILE.html] [--json]
// PROGRAM is a program of the suite, found beside solver-stress or given by its path.
// CANDIDATE is one command line, run by /bin/sh, that reads an instance on standard
// input; instance data only ever reaches it on standard input. Where PROGRAM's answers
// are many (its package declares an answer checker), a candidate's answer is held to the
// checker instead of compared, and one longer than PROGRAM's is told (tube-sort: more
// moves; a failure with --fewest).
// Cases run on --jobs processes at once; the case reported is the first failing one by
// number, as in a run of one job: a failure ends the cases after it at once and waits
// only for those before it. SIGINT, SIGTERM and SIGHUP end every running child, and
// every process it started, before solver-stress dies of the signal.
// Exit status: 0 no difference, 1 a failure found, 2 a usage error, a report that cannot
// be written, or a comparison that cannot run (PROGRAM fails; the candidate fails on
// every instance before reading it, as a command that is not found does; a crash is a
// failing case wherever it happens).
// Cost: two runs per case; the shrinker makes at most --shrink-runs candidate runs.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli.hpp"
#include "toolkit/case_pool.hpp"
#include "toolkit/containment.hpp"
#include "toolkit/files.hpp"
#include "toolkit/json_report.hpp"
#include "toolkit/problems.hpp"
#include "toolkit/tool_main.hpp"
#include "toolkit/process.hpp"
#include "toolkit/reports.hpp"
#include "toolkit/shrinker.hpp"
#include "tools/stress_cases.hpp"
#include "tools/stress_report.hpp"

#ifndef SUITE_VERSION
#define SUITE_VERSION "unknown"
#endif

namespace {

using namespace stress;

const char* const tool = "solver-stress";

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
           "  --cases N          instances to try (default 1000, 1 in 25 at full size; a domain of\n"
           "                     at most N instances is enumerated)\n"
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
           "  --report FILE.html also the case as one web page (--json: the report as JSON instead)\n"

           "Exit status: 0 no difference, 1 a failure found, 2 bad arguments or a comparison that\n"
           "cannot run (PROGRAM fails, the candidate fails on every instance before reading it).\n"
           "Full reference: man solver-stress (the README's \"Testing your own solver\").\n";
}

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
        {"cases", "seed", "size", "shape", "timeout", "shrink-runs", "jobs", "save", "report", "domain", "exact", "fewest",
         "json", "version"},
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
    if (const auto v = a.option("report")) {
        // Refused before the cases run, not after.
        const std::string folder = std::filesystem::path(*v).parent_path().string();
        std::error_code error;
        if (v->empty() || (!folder.empty() && !std::filesystem::is_directory(folder, error))) {
            throw cli::usage_error{v->empty() ? "--report needs a file name" : "--report: there is no folder " + folder.substr(0, 200)};
        }
        s.report_path = *v;
    }
    return s;
}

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

// ---- the cases of a run, on --jobs jobs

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

// A case as run: its instance and what the runs gave.
struct ran_case {
    std::string instance;
    case_result result;
};

run_outcome run_cases(const settings& s, const comparison& cmp)
{
    case_source source(s);
    run_outcome out;
    out.cases = source.count();
    out.enumerated = source.enumerated();
    progress shown;
    case_pool::hooks<case_plan, ran_case> hooks;
    hooks.next = [&] { return source.next(); };
    hooks.run = [&](const case_plan& c, const case_pool::child_watch& watch) {
        ran_case r;
        try {
            r.instance = make_instance(s, c);
            r.result = cmp.run(r.instance, watch);
        } catch (const std::bad_alloc&) {
            r.result.cannot = "out of memory for the case";
        } catch (const std::exception& e) {
            r.result.cannot = e.what();
        }
        return r;
    };
    hooks.failed = [](const ran_case& r) { return r.result.fail || r.result.cannot; };
    hooks.counted = [&](const case_plan& c, const ran_case& ran) {
        const case_result& r = ran.result;
        ++out.done;
        if (r.candidate_length > r.reference_length && !r.fail) {
            ++out.longer;
            if (!out.longer_case || c.number < out.longer_case->number) {
                out.longer_case = c;
                out.longer_candidate = r.candidate_length;
                out.longer_reference = r.reference_length;
            }
        }
    };
    hooks.tick = [&] { shown.cases(out.done, out.cases); };
    if (auto failing = case_pool::first_failing(s.jobs, hooks)) {
        out.failing = std::move(failing->first);
        out.instance = std::move(failing->second.instance);
        out.result = std::move(failing->second.result);
    }
    return out;
}

// ---- shrinking

// Thrown when the comparison cannot go on while shrinking (PROGRAM fails on a text the
// registry made).
struct cannot_compare {
    std::string what;
};

// Shrinks `instance` while the candidate keeps failing on it; returns the smallest
// failing instance found and its failure, and counts the candidate runs in `runs`.
std::pair<std::string, failure> shrink(const settings& s, const comparison& cmp, std::size_t shape, std::string instance,
                                       failure f, const shrinker::budget& budget, std::uint64_t& runs)
{
    progress shown_progress;
    const auto smaller = [&](const std::string& text, const shrinker::candidate_visit& visit) {
        problems::smaller(s.program, shape, s.domain, text, visit);
    };
    const auto fails = [&](const std::string& text) {
        case_result r = cmp.run(text);
        if (r.cannot) {
            throw cannot_compare{*r.cannot + " while shrinking"};
        }
        if (r.fail) {
            f = std::move(*r.fail);   // the failure of the instance the shrinker keeps now
        }
        return r.fail.has_value();
    };
    const auto told = [&](std::uint64_t n, std::size_t bytes) { shown_progress.shrinking(n, bytes); };
    std::string small = shrinker::shrink(std::move(instance), budget, runs, smaller, fails, told);
    return {std::move(small), std::move(f)};
}

// ---- the report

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

std::string absolute(const std::string& path) { return path.rfind('/', 0) == 0 ? path : reports::current_directory() + "/" + path; }

struct report_text {
    std::string text;
    int status = 1;
};

// What a report needs beyond the failure itself.
struct report_facts {
    case_plan plan;
    std::size_t original_bytes = 0;
    std::uint64_t runs = 0;
    shrinker::budget budget;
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
            "cd " + reports::shell_quote(reports::current_directory()) + " || exit 2\n"
            "exec /bin/sh -c " + reports::shell_quote(s.candidate) + " < " + reports::shell_quote(input) + "\n";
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
                                      ? "sh -c " + reports::shell_quote(s.candidate) + " < " + reports::shell_quote(folder + "/case.in")
                                      : "printf '" + reports::printf_format(instance) + "' | sh -c " + reports::shell_quote(s.candidate);
    if (!s.report_path.empty()) {
        const stress_report::facts x{facts.plan.number, origin(s, facts.plan),
                                     "from " + std::to_string(facts.original_bytes) + " to " + std::to_string(instance.size()) +
                                         " bytes in " + std::to_string(facts.runs) + " candidate runs",
                                     reproduce, folder};
        try {
            support::staged_files page;
            page.add(s.report_path, stress_report::page(s, f, instance, x, s.report_path), 0644);
            page.commit();
        } catch (const support::write_error& e) {
            throw cannot_compare{e.what()};
        }
    }
    report_text r;
    const auto& ref = f.reference;
    const auto& cand = f.candidate;
    const std::string cand_time = cand.timed_out ? "killed at the time limit, " + reports::seconds_text(cand.seconds)
                                                 : reports::seconds_text(cand.seconds);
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
           (facts.budget.seconds > 0 ? " runs or " + reports::seconds_text(facts.budget.seconds) : "") +
           "), then run again to confirm" + (facts.confirm.empty() ? "" : ": " + facts.confirm) + "\n";
    out += "\ninstance:\n" + reports::shown(instance, shown_limit);
    if (!reports::prints_plainly(instance)) {
        out += "  (it holds bytes that do not print; the command below writes them exactly)\n";
    }
    out += "\n" + name + " prints (" + reports::seconds_text(ref.seconds) + "):\n" + reports::shown(ref.out, shown_limit);
    out += "\ncandidate prints (" + cand_time + "):\n" + reports::shown(cand.out, shown_limit, reports::bytes_from::candidate);
    if (!clean_exit(cand)) {
        out += "  " + f.what + "\n";
    }
    if (!cand.err.empty()) {
        out += "candidate's standard error:\n" + reports::shown(cand.err, shown_limit, reports::bytes_from::candidate);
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

report_text run_stress(const settings& given)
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
                                                      : ": " + reports::first_line(f.candidate.err))};
    }
    report_facts facts;
    facts.plan = plan;
    facts.original_bytes = o.instance.size();
    facts.budget = f.timed_out ? shrinker::budget{std::min(s.shrink_runs, timeout_shrink_runs), timeout_shrink_limits * s.timeout}
                               : shrinker::budget{s.shrink_runs, 0};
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
        facts.confirm = "this time it ends within the limit, in " + reports::seconds_text(again.candidate_seconds) + " (" +
                        name + ": " + reports::seconds_text(again.reference_seconds) + "); its time is near the limit";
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

namespace {

int run_tool(int argc, char** argv)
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
    support::start_launcher();
    support::handle_ending_signals();
    try {
        const report_text r = run_stress(s);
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

}  // namespace

int main(int argc, char** argv)
{
    return support::tool_main(tool, [&] { return run_tool(argc, argv); });
}
