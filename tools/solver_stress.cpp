// solver-stress: runs a user's solver against a program of the suite on generated
// instances of the program's domain, stops at the first case where the solver's answer
// differs (or it crashes, exits non-zero or runs out of time), shrinks that instance
// while the failure remains, and prints it with both answers and a command line that
// reproduces it.
//
// Usage: solver-stress PROGRAM CANDIDATE [--cases N] [--seed S] [--size K[,K2]]
//                      [--shape NAME] [--timeout SECONDS] [--shrink-runs N]
// PROGRAM is a program of the suite, found beside solver-stress or given by its path.
// CANDIDATE is one command line, run by /bin/sh, that reads an instance on standard
// input; instance data only ever reaches it on standard input. Where PROGRAM's answers
// are many (its package declares an answer checker), a candidate's answer is held to the
// checker instead of compared.
// Exit status: 0 no difference, 1 a difference found, 2 a usage error or a comparison
// that cannot run (the candidate cannot be started, PROGRAM fails).
// Cost: two runs per case; the shrinker makes at most --shrink-runs candidate runs.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli.hpp"
#include "toolkit/problems.hpp"
#include "toolkit/process.hpp"

namespace {

const char* const tool = "solver-stress";

// Output kept from one run; more ends the run as a failure.
constexpr std::size_t output_limit = std::size_t{64} << 20;
// A failure by time-out costs the whole limit per run: its shrinking is kept short.
constexpr std::uint64_t timeout_shrink_runs = 20;

std::string help()
{
    return "usage: solver-stress PROGRAM CANDIDATE [--cases N] [--seed S] [--size K[,K2]]\n"
           "                     [--shape NAME] [--timeout SECONDS] [--shrink-runs N]\n"
           "\n"
           "Runs CANDIDATE, your solver, against PROGRAM, a program of the suite, on instances of\n"
           "PROGRAM's domain made by the generator of instance-gen, and stops at the first case where\n"
           "CANDIDATE's standard output differs from PROGRAM's (for tube-sort: where its moves do not\n"
           "sort the puzzle by tube-check's rules), or where it crashes, exits with a status other than\n"
           "0, or runs out of time. The failing instance is then shrunk (fewer queries, values, points,\n"
           "tubes, rows, ...; smaller numbers) while the failure remains, and printed with both answers\n"
           "and one command line that reproduces it.\n"
           "\n"
           "  PROGRAM             a program of the suite (below), looked for beside solver-stress, or its path\n"
           "  CANDIDATE           one command line for /bin/sh, e.g. ./mine or 'python3 mine.py';\n"
           "                      it reads the instance on standard input\n"
           "  --cases N           how many instances to try (default 1000)\n"
           "  --seed S            seed of the run (default 1); a case is reproduced by the\n"
           "                      instance-gen command printed with it\n"
           "  --size K[,K2]       the largest instance size; each case takes a random size up to it,\n"
           "                      the edges (0, 1, the limit) often (default: per problem, below)\n"
           "  --shape NAME        only instances of this shape (default: a random shape per case)\n"
           "  --timeout SECONDS   time limit of each run (default 10); the candidate's whole process\n"
           "                      group is killed at it\n"
           "  --shrink-runs N     most candidate runs the shrinker makes (default 500; 20 when the\n"
           "                      failure is a time-out)\n"
           "\n"
           "Progress (cases done, rate) goes to standard error on long runs.\n"
           "Exit status: 0 no difference, 1 a difference found, 2 a usage error (one line\n"
           "\"solver-stress: <what>\") or a comparison that cannot run (the candidate cannot be\n"
           "started, PROGRAM fails).\n"
           "\n"
           "Programs that must agree (a way to see the tool at work: one as PROGRAM, the other as\n"
           "CANDIDATE, with the shape given):\n" +
           [] {
               std::string s;
               for (const problems::agreement& a : problems::agreements()) {
                   std::string names;
                   for (std::string_view p : a.programs) {
                       names += (names.empty() ? "" : ", ") + std::string(p);
                   }
                   s += "  " + names + ": " + std::string(a.where) +
                        (a.shape.empty() ? "" : " (--shape " + std::string(a.shape) + ")") + "\n";
               }
               return s;
           }() +
           "\nProblems (the default size is solver-stress's limit of the random sizes):\n" +
           cli::describe_problems(true);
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
};

settings parse(int argc, char** argv, bool& help_only)
{
    const cli::arguments a = cli::parse_arguments(argc, argv, {"cases", "seed", "size", "shape", "timeout", "shrink-runs"});
    help_only = a.help;
    if (a.help) {
        return {};
    }
    if (a.words.size() != 2) {
        throw cli::usage_error{a.words.size() < 2 ? "PROGRAM and CANDIDATE are needed (see --help)"
                                                  : "one PROGRAM and one CANDIDATE only; quote a candidate command "
                                                    "that holds blanks, e.g. 'python3 mine.py'"};
    }
    settings s;
    const std::string& given = a.words[0];
    const auto slash = given.rfind('/');
    const std::string name = slash == std::string::npos ? given : given.substr(slash + 1);
    s.program = cli::parse_target(name, "program");
    if (!s.program.program) {
        throw cli::usage_error{"'" + name + "' is a problem; PROGRAM names one of its programs (see --help)"};
    }
    s.program_path = slash == std::string::npos ? support::directory_of_self() + "/" + name : given;
    if (access(s.program_path.c_str(), X_OK) != 0) {
        throw cli::usage_error{"cannot run " + s.program_path + ": " + std::strerror(errno) +
                               (slash == std::string::npos ? " (give PROGRAM's path)" : "")};
    }
    s.candidate = a.words[1];
    if (s.candidate.find_first_not_of(" \t\n") == std::string::npos) {
        throw cli::usage_error{"CANDIDATE is an empty command"};
    }
    if (const auto v = a.option("cases")) {
        s.cases = cli::parse_number(*v, "--cases", 1000000000000ULL);
        if (s.cases == 0) {
            throw cli::usage_error{"--cases must be at least 1"};
        }
    }
    if (const auto v = a.option("seed")) {
        s.seed = cli::parse_number(*v, "--seed", UINT64_MAX);
    }
    const problems::dims top = problems::largest(s.program);
    s.limit = s.program.problem->random_limit;
    s.limit.first = std::min(s.limit.first, top.first);
    if (const auto v = a.option("size")) {
        s.limit = cli::parse_size(*v, s.program);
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
    return s;
}

// ---- one comparison

// Why the candidate failed on an instance, with both sides' outputs.
struct failure {
    std::string what;           // "the answers differ", "exit status 3", ...
    std::string reference;      // PROGRAM's output
    support::run_result candidate;
    std::string detail;         // the answer checker's reason, where PROGRAM has one
};

// Thrown when the comparison cannot go on: the candidate cannot be started, PROGRAM fails.
struct cannot_compare {
    std::string what;
};

std::string first_line(const std::string& text)
{
    const std::string line = text.substr(0, text.find('\n'));
    return line.size() > 200 ? line.substr(0, 200) + "..." : line;
}

std::string signal_name(int status)
{
    const char* name = strsignal(status - 128);
    return name ? name : "a signal";
}

class comparison {
public:
    explicit comparison(const settings& s) : s_(s) {}

    // Whether the candidate has run to completion with status 0 at least once.
    bool candidate_ran = false;

    std::optional<failure> run(const std::string& instance)
    {
        support::run_limits limits;
        limits.seconds = s_.timeout;
        limits.output_bytes = output_limit;
        limits.own_group = true;
        support::run_result ref;
        try {
            ref = support::run_process({s_.program_path}, instance, limits);
        } catch (const std::exception& e) {
            throw cannot_compare{e.what()};
        }
        if (ref.status != 0 || ref.timed_out || ref.too_much) {
            throw cannot_compare{std::string(s_.program.name()) + " fails on a generated instance (" +
                                 (ref.timed_out ? "time-out" : "status " + std::to_string(ref.status)) + ": " +
                                 first_line(ref.err) + "); --timeout may be too short for --size"};
        }
        support::run_result cand;
        try {
            cand = support::run_process({"/bin/sh", "-c", s_.candidate}, instance, limits);
        } catch (const std::exception& e) {
            throw cannot_compare{std::string("the candidate cannot be started: ") + e.what()};
        }
        const bool not_started = !cand.timed_out && !cand.too_much && (cand.status == 126 || cand.status == 127);
        if (not_started && !candidate_ran) {
            throw cannot_compare{"the candidate cannot be started (sh exits " + std::to_string(cand.status) +
                                 (cand.err.empty() ? "" : ": " + first_line(cand.err)) + ")"};
        }
        failure f{"", ref.out, cand, ""};
        if (cand.timed_out) {
            f.what = "the candidate runs out of time (" + seconds(s_.timeout) + ")";
        } else if (cand.too_much) {
            f.what = "the candidate writes more than " + std::to_string(output_limit >> 20) + " MiB";
        } else if (cand.status > 128) {
            f.what = "the candidate is killed by " + signal_name(cand.status);
        } else if (cand.status != 0) {
            f.what = "the candidate exits with status " + std::to_string(cand.status);
        } else {
            candidate_ran = true;
            if (const problems::answer_checker* checker = problems::read_as(s_.program).checker) {
                const std::optional<std::string> why = checker->check(instance, cand.out);
                if (!why) {
                    return std::nullopt;
                }
                f.what = "the candidate's " + std::string(checker->fault);
                f.detail = std::string(checker->name) + ": " + *why;
            } else if (cand.out == ref.out) {
                return std::nullopt;
            } else {
                f.what = "the answers differ";
            }
        }
        return f;
    }

    static std::string seconds(double t)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g s", t);
        return buffer;
    }

private:
    const settings& s_;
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

// ---- printing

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

// `text` as shown: at most 40 lines, each indented, a missing final newline said.
std::string shown(const std::string& text)
{
    if (text.empty()) {
        return "    (nothing)\n";
    }
    std::string s;
    std::size_t lines = 0, at = 0;
    while (at < text.size() && lines < 40) {
        const auto end = text.find('\n', at);
        s += "    " + text.substr(at, end == std::string::npos ? std::string::npos : end - at) + "\n";
        ++lines;
        at = end == std::string::npos ? text.size() : end + 1;
    }
    if (at < text.size()) {
        std::size_t rest = 0;
        for (std::size_t i = at; i < text.size(); ++i) {
            rest += text[i] == '\n';
        }
        s += "    ... (" + std::to_string(rest + (text.back() != '\n')) + " more lines)\n";
    } else if (text.back() != '\n') {
        s += "    (no newline at the end)\n";
    }
    return s;
}

std::string size_text(const problems::problem_info& p, problems::dims d)
{
    return std::to_string(d.first) + (p.two_sizes ? "," + std::to_string(d.second) : "");
}

int report(const settings& s, const failure& f, const std::string& instance, std::uint64_t case_number,
           const std::string& origin, std::size_t original_bytes, std::uint64_t runs, std::uint64_t budget)
{
    const std::string name(s.program.name());
    std::string out;
    out += "case " + std::to_string(case_number) + " of " + std::to_string(s.cases) + " fails: " + f.what + "\n";
    out += "  made by: " + origin + "\n";
    out += "shrunk from " + std::to_string(original_bytes) + " to " + std::to_string(instance.size()) + " bytes in " +
           std::to_string(runs) + " candidate runs (at most " + std::to_string(budget) + "), then run again to confirm\n";
    out += "\ninstance:\n" + shown(instance);
    if (!prints_plainly(instance)) {
        out += "  (it holds bytes that do not print; the command below writes them exactly)\n";
    }
    out += "\n" + name + " prints:\n" + shown(f.reference);
    out += "\ncandidate prints:\n" + shown(f.candidate.out);
    if (!f.detail.empty()) {
        out += "  " + f.detail + "\n";
    }
    if (f.candidate.status != 0 || f.candidate.timed_out || f.candidate.too_much) {
        out += "  " + f.what + "\n";
    }
    if (!f.candidate.err.empty()) {
        out += "candidate's standard error:\n" + shown(f.candidate.err);
    }
    out += "\nreproduce:\n    printf '" + printf_format(instance) + "' | sh -c " + shell_quote(s.candidate) + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    return 1;
}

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

// Shrinks `instance` while the candidate keeps failing on it; returns the smallest
// failing instance found and its failure, and counts the candidate runs in `runs`.
// Each pass over the smaller instances starts where the last success was (the same
// kind of cut often works again there) and goes round once; a pass without a success,
// or the budget, ends it. The smaller instances are made one at a time as the pass
// reaches them, so a large instance costs its own size, not that of all its candidates.
std::pair<std::string, failure> shrink(const settings& s, comparison& cmp, std::size_t shape, std::string instance,
                                       failure f, std::uint64_t budget, std::uint64_t& runs)
{
    progress shown_progress;
    std::size_t start = 0;
    for (bool improved = true; improved && runs < budget;) {
        improved = false;
        // Round 0 tries the candidates from `start` on, round 1 those before it.
        for (int round = 0; round < 2 && !improved && runs < budget; ++round) {
            std::size_t at = 0;
            std::optional<std::pair<std::string, failure>> found;
            problems::smaller(s.program, shape, instance, [&](const std::string& c) {
                const std::size_t index = at++;
                if (round == 1 && index >= start) {
                    return true;   // round 0 began here
                }
                if (round == 0 && index < start) {
                    return false;
                }
                if (runs >= budget) {
                    return true;
                }
                if (!smaller_text(c, instance)) {
                    return false;
                }
                ++runs;
                shown_progress.shrinking(runs, instance.size());
                if (auto g = cmp.run(c)) {
                    found.emplace(c, std::move(*g));
                    start = index;
                    return true;
                }
                return false;
            });
            if (found) {
                instance = std::move(found->first);
                f = std::move(found->second);
                improved = true;
            } else if (round == 0 && at > 0 && at <= start && runs < budget) {
                start %= at;   // fewer candidates than start: go round from start modulo their number
                round = -1;
            }
        }
    }
    return {instance, f};
}

int stress(const settings& s)
{
    comparison cmp(s);
    progress shown_progress;
    support::rng cases(s.seed);
    const auto& shapes = problems::shapes(*s.program.problem);
    for (std::uint64_t k = 1; k <= s.cases; ++k) {
        shown_progress.cases(k - 1, s.cases);
        const std::uint64_t case_seed = cases.next();
        const problems::dims size = problems::pick_size(s.program, cases, s.limit);
        std::size_t shape = 0;
        if (s.shape) {
            shape = *s.shape;
        } else if (cases.chance(1, 2)) {
            shape = static_cast<std::size_t>(cases.uniform(0, static_cast<std::int64_t>(shapes.size()) - 1));
        }
        const std::string instance = problems::generate(s.program, case_seed, size, shape);
        auto f = cmp.run(instance);
        if (!f) {
            continue;
        }
        const std::string origin = "instance-gen " + std::string(s.program.name()) + " --seed " +
                                   std::to_string(case_seed) + " --size " + size_text(*s.program.problem, size) +
                                   " --shape " + std::string(shapes[shape].name);
        const bool timed_out = f->candidate.timed_out;
        const std::uint64_t budget = timed_out ? std::min(s.shrink_runs, timeout_shrink_runs) : s.shrink_runs;
        std::uint64_t runs = 0;
        auto [small, small_failure] = shrink(s, cmp, shape, instance, std::move(*f), budget, runs);

        // The instance reported must fail when run again; a candidate whose answers
        // change from run to run may not, and then the case itself is tried once more.
        if (auto again = cmp.run(small)) {
            return report(s, *again, small, k, origin, instance.size(), runs, budget);
        }
        if (small != instance) {
            if (auto again = cmp.run(instance)) {
                std::printf("(the shrunk instance passes when run again: the candidate's answers change between "
                            "runs; the case as generated fails again)\n");
                return report(s, *again, instance, k, origin, instance.size(), runs, budget);
            }
        }
        std::printf("case %llu of %llu failed once (%s) but passes when run again: the candidate's answers change "
                    "between runs\n  made by: %s\n",
                    static_cast<unsigned long long>(k), static_cast<unsigned long long>(s.cases),
                    small_failure.what.c_str(), origin.c_str());
        return 1;
    }
    std::printf("no difference in %llu cases (seed %llu, sizes up to %s, %s)\n", static_cast<unsigned long long>(s.cases),
                static_cast<unsigned long long>(s.seed), size_text(*s.program.problem, s.limit).c_str(),
                s.shape ? ("shape " + std::string(shapes[*s.shape].name)).c_str() : "every shape");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);   // a candidate may stop reading its input early
    settings s;
    try {
        bool help_only = false;
        s = parse(argc, argv, help_only);
        if (help_only) {
            const std::string text = help();
            std::fwrite(text.data(), 1, text.size(), stdout);
            return 0;
        }
    } catch (const cli::usage_error& e) {
        return cli::usage_failure(tool, e);
    }
    try {
        return stress(s);
    } catch (const cannot_compare& e) {
        std::fprintf(stderr, "%s: %s\n", tool, e.what.c_str());
        return 2;
    }
}
