// fuzz-replay: runs every input of a fuzz target's corpus through its program and holds
// each run to three checks.
//
// The contract, for every input:
//   - status 0, nothing on standard error, and an answer: output that ends in a newline
//     (possibly none, for a program whose package says an answer may be empty);
//   - or status 1, exactly one line "<program>: <what is wrong>" on standard error, and
//     standard output holding only whole lines (answers printed before the fault);
//   - never another status (a crash, a sanitizer report), and within the time limit.
// The judge (problems::judge: the problem packages' readers and brute-force oracles),
// for a program of the registry: an input it refuses must end with status 1, and one it
// calls well-formed with status 0 and exactly the oracle's answer (where the program's
// answers are many, one its answer checker accepts; no answer where the oracle would be
// too slow).
// The siblings: on an input inside an agreement of the registry (problems::agreements),
// every other program of the agreement prints the same, with the same status, within the
// time limit (a sibling held by its fuzz targets to shorter inputs than the target replayed is
// left out on longer ones: beyond that, its time is its cost).
//
// Usage: fuzz-replay [--timeout MS] [--bin DIR] TARGET [FILE_OR_DIR ...]; --help, --version
// TARGET is a line of a room's problem/fuzz.targets; without files, its corpus
// fuzz/corpus/TARGET/ is replayed. Files ending in .desc (a finding's description) are not inputs; a path that
// does not exist is a bad argument. Programs are taken from DIR, by default the folder
// fuzz-replay itself is in (a build's bin/); the tests point it at folders of fake
// programs. Prints each failure with its input; exits 1 if any, 2 on bad arguments (a
// path that cannot be read, a DIR without a program the replay runs).
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "toolkit/answers.hpp"
#include "toolkit/files.hpp"
#include "toolkit/problems.hpp"
#include "toolkit/tool_main.hpp"
#include "toolkit/process.hpp"

namespace fs = std::filesystem;

namespace {

struct target {
    std::string name;
    std::string program;
    std::vector<std::string> args;   // "@@" stands for the input file
    std::size_t max_bytes = 0;       // the longest input the fuzzer makes for it
    bool reads_stdin() const { return std::find(args.begin(), args.end(), "@@") == args.end(); }
};

// Every fuzz target, from the rooms' tables (<room>/problem/fuzz.targets) in the
// registry's order; arguments other than @@ are paths from `fuzz_dir`.
std::vector<target> read_targets(const fs::path& fuzz_dir)
{
    std::vector<target> targets;
    for (const problems::package* p : problems::packages()) {
        std::ifstream in(fuzz_dir.parent_path() / problems::room_folder(*p) / "problem" / "fuzz.targets");
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            target t;
            std::string dictionary;
            if (!(words >> t.name) || t.name[0] == '#') {
                continue;
            }
            words >> t.max_bytes >> dictionary >> t.program;
            for (std::string a; words >> a;) {
                t.args.push_back(a == "@@" ? a : (fuzz_dir / a).string());
            }
            targets.push_back(t);
        }
    }
    return targets;
}

// Thrown when an input, a folder of inputs or a program cannot be had: a bad argument.
struct unusable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An input that cannot be read (a folder, a file the user may not read) must not pass as
// the empty input.
std::string read_file(const fs::path& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw unusable("cannot read " + path.string() + ": " + std::strerror(errno));
    }
    std::string bytes;
    if (!support::read_to_end(fd, bytes)) {
        const int error = errno;
        close(fd);
        throw unusable("cannot read " + path.string() + ": " + std::strerror(error));
    }
    close(fd);
    return bytes;
}

// Whether the program's package says a well-formed instance may have an empty answer
// (one line per query of a kind, and none asked); every other answer is at least a line.
bool answer_may_be_empty(const std::string& program)
{
    const std::optional<problems::target> t = problems::find(program);
    return t && t->program && t->program->may_print_nothing;
}

// What breaks the suite's contract in this run, if anything.
std::optional<std::string> breach(const std::string& program, const support::run_result& r, int timeout_ms)
{
    if (r.timed_out) {
        return "still running after " + std::to_string(timeout_ms) + " ms";
    }
    if (r.too_much) {
        return "more output than any answer of an input this size";
    }
    if (r.status == 0) {
        if (!r.err.empty()) {
            return "status 0 with output on standard error";
        }
        if (r.out.empty() ? !answer_may_be_empty(program) : r.out.back() != '\n') {
            return "status 0 without an answer ending in a newline";
        }
        return std::nullopt;
    }
    if (r.status == 1) {
        const std::string prefix = program + ": ";
        if (r.err.empty() || r.err.back() != '\n' || r.err.find('\n') != r.err.size() - 1) {
            return "status 1 without exactly one line on standard error";
        }
        if (r.err.rfind(prefix, 0) != 0 || r.err.size() == prefix.size() + 1) {
            return "status 1 with a report that is not \"" + prefix + "<what is wrong>\"";
        }
        if (!r.out.empty() && r.out.back() != '\n') {
            return "status 1 with a cut line on standard output";
        }
        return std::nullopt;
    }
    if (r.status == 86 || r.status == 87) {
        return "a sanitizer report (status " + std::to_string(r.status) + ")";
    }
    return r.status > 128 ? "killed by signal " + std::to_string(r.status - 128)
                          : "status " + std::to_string(r.status);
}

// How the passing inputs were judged, for the summary line.
struct tally {
    std::map<problems::verdict_kind, int> verdicts;
    int sibling_runs = 0;
    int siblings_past_bound = 0;   // sibling runs left out: the input is beyond the sibling's cost
};

// The siblings' budget. A program whose own fuzz target is held to shorter inputs than the
// one replayed (quadsplit-c, whose cost is cubic by design) is not run as a sibling on an
// input longer than its own bound: there its run time is its documented cost, not a fault,
// and a time-out would say nothing about the agreement.
struct sibling_bounds {
    std::map<std::string, std::size_t, std::less<>> max_bytes;   // per program, over its stdin targets
    std::size_t replayed = 0;                                     // the replayed target's

    bool beyond(std::string_view program, std::size_t input_bytes) const
    {
        const auto at = max_bytes.find(program);
        return at != max_bytes.end() && at->second < replayed && input_bytes > at->second;
    }
};

// What the judge finds wrong with a run that kept to the contract.
std::optional<std::string> misjudged(const problems::program_info& p, std::string_view input,
                                     const support::run_result& r, tally& seen)
{
    const problems::verdict v = problems::judge(p, input);
    ++seen.verdicts[v.kind];
    return problems::judged_fault(v, input, r.status, r.out);
}

// A temporary file that holds one input while a program reads it by name.
class input_file {
public:
    input_file()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/fuzz-replay.XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd < 0) {
            throw std::runtime_error("cannot make a temporary file");
        }
        close(fd);
        path_ = pattern;
    }
    ~input_file() { fs::remove(path_); }
    input_file(const input_file&) = delete;
    input_file& operator=(const input_file&) = delete;

    const std::string& hold(std::string_view bytes)
    {
        std::ofstream(path_, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path_;
    }

private:
    std::string path_;
};

// The input files under `sources`; throws std::invalid_argument naming a path that does
// not exist (a mistyped queue must not pass as an empty input), and unusable naming a
// folder that cannot be read.
std::vector<fs::path> inputs(const std::vector<fs::path>& sources)
{
    std::vector<fs::path> files;
    for (const fs::path& source : sources) {
        std::error_code error;
        if (!fs::exists(source, error)) {
            throw std::invalid_argument("no such file or directory: " + source.string());
        }
        if (!fs::is_directory(source, error)) {
            files.push_back(source);
            continue;
        }
        fs::directory_iterator entry(source, error), end;
        for (; !error && entry != end; entry.increment(error)) {
            const std::string name = entry->path().filename().string();
            std::error_code type_error;
            if (entry->is_regular_file(type_error) && name[0] != '.' && entry->path().extension() != ".desc") {
                files.push_back(entry->path());
            }
        }
        if (error) {
            throw unusable("cannot read " + source.string() + ": " + error.message());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

class replayer {
public:
    replayer(std::string bin, int timeout_ms) : bin_(std::move(bin)), timeout_ms_(timeout_ms) {}

    support::run_result run(const std::string& program, const std::vector<std::string>& args,
                            std::string_view input) const
    {
        std::vector<std::string> argv = {bin_ + "/" + program};
        argv.insert(argv.end(), args.begin(), args.end());
        support::run_limits limits;
        limits.seconds = timeout_ms_ / 1000.0;
        // No answer to an input of a few KiB comes near this; a runaway loop that prints does.
        limits.output_bytes = std::size_t(256) << 20;
        return support::run_process(argv, input, limits);
    }

    int timeout_ms() const { return timeout_ms_; }

    // Whether DIR holds `program` to run: a missing one is a bad --bin, not a failed run.
    bool has(const std::string& program) const
    {
        std::error_code error;
        const std::string path = bin_ + "/" + program;
        return access(path.c_str(), X_OK) == 0 && !fs::is_directory(path, error);
    }
    const std::string& bin() const { return bin_; }

private:
    std::string bin_;
    int timeout_ms_;
};

struct failure {
    std::string fault;
    std::string program;   // the program whose run is shown
    support::run_result run;
};

// Every check of one input read on standard input by `program`; the first failure found.
std::optional<failure> check_input(const replayer& rp, const std::string& program, std::string_view input,
                                   const sibling_bounds& bounds, tally& seen)
{
    const support::run_result r = rp.run(program, {}, input);
    if (auto fault = breach(program, r, rp.timeout_ms())) {
        return failure{*fault, program, r};
    }
    const std::optional<problems::target> t = problems::find(program);
    if (!t || !t->program) {
        return std::nullopt;
    }
    if (auto fault = misjudged(*t->program, input, r, seen)) {
        return failure{*fault, program, r};
    }
    // Siblings: each program sharing an agreement with this one, run once per input.
    std::map<std::string_view, bool> ran;
    for (const problems::agreement& a : problems::agreements()) {
        const auto& names = a.programs;
        if (std::find(names.begin(), names.end(), program) == names.end() || !a.holds(input)) {
            continue;
        }
        for (std::string_view other : names) {
            if (other == program || ran[other]) {
                continue;
            }
            ran[other] = true;
            if (bounds.beyond(other, input.size())) {
                ++seen.siblings_past_bound;
                continue;
            }
            if (!rp.has(std::string(other))) {
                throw unusable(rp.bin().substr(0, 200) + " has no program " + std::string(other) + " (a sibling of " +
                               program + ")");
            }
            ++seen.sibling_runs;
            const support::run_result s = rp.run(std::string(other), {}, input);
            if (s.timed_out || s.too_much) {
                // Its own fault, not a difference: no answer to compare.
                return failure{std::string(other) + ", a sibling on an input where they agree (" + std::string(a.where) +
                                   "), " + *breach(std::string(other), s, rp.timeout_ms()),
                               std::string(other), s};
            }
            const auto differ = answers::difference(r.out, s.out, answers::mode::exact, {program, std::string(other)});
            if (s.status != r.status || differ) {
                return failure{std::string(other) + " prints otherwise (status " + std::to_string(s.status) +
                                   ") on an input where they agree (" + std::string(a.where) + "); " + program +
                                   " printed \"" + problems::shown(r.out) + "\"" + (differ ? "; " + *differ : ""),
                               std::string(other), s};
            }
        }
    }
    return std::nullopt;
}

const char* const help_text =
    "usage: fuzz-replay [--timeout MS] [--bin DIR] TARGET [FILE_OR_DIR ...]\n"
    "       fuzz-replay --help | --version\n"
    "\n"
    "Runs inputs through the program of a fuzz target and holds every run to three checks:\n"
    "the contract (status 0 with an answer, or status 1 with one line \"<program>: <what>\"\n"
    "on standard error; no crash, no sanitizer report, within the time limit), the judge\n"
    "(the test registry's parser and brute-force oracle) and the siblings (the programs\n"
    "that must print the same on that input). TARGET is a line of a room's\n"
    "problem/fuzz.targets; without files, its seed corpus fuzz/corpus/TARGET/ is replayed.\n"
    "The programs are taken from the folder fuzz-replay is in (a build's bin/).\n"
    "\n"
    "  --timeout MS   time limit of one run, in milliseconds (default 5000)\n"
    "  --bin DIR      take the programs from DIR\n"
    "  --help         this text; --version: the version\n"
    "\n"
    "Prints each failing input with the program's status and output, then a count.\n"
    "Exit status: 0 when every input passes, 1 when one fails, 2 on bad arguments (one\n"
    "line \"fuzz-replay: <what>\" on standard error): an input or folder that cannot be\n"
    "read, a DIR without the target's program or one of its siblings.\n"
    "Full reference: docs/fuzzing.md in the source tree.\n";

int usage_error(const std::string& what)
{
    std::cerr << "fuzz-replay: " << what << '\n';
    return 2;
}

// --help and --version: printed on standard output, status 0 (2 when it cannot be written).
int print(const std::string& text)
{
    std::cout << text << std::flush;
    if (!std::cout) {
        std::cerr << "fuzz-replay: cannot write to standard output\n";
        return 2;
    }
    return 0;
}

}  // namespace

namespace {

int run_tool(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    support::set_sanitizer_exit_codes();

    if (argc == 2 && std::string(argv[1]) == "--help") {
        return print(help_text);
    }
    if (argc == 2 && std::string(argv[1]) == "--version") {
        return print(std::string("fuzz-replay ") + SUITE_VERSION + "\n");
    }
    int timeout_ms = 5000;
    std::string bin = support::directory_of_self();
    int i = 1;
    for (; i < argc && std::string(argv[i]).rfind("--", 0) == 0; i += 2) {
        const std::string option = argv[i];
        const std::string value = i + 1 < argc ? argv[i + 1] : "";
        if (option == "--timeout") {
            const bool digits = !value.empty() && value.size() <= 7 &&
                                value.find_first_not_of("0123456789") == std::string::npos;
            timeout_ms = digits ? std::stoi(value) : 0;
            if (timeout_ms <= 0) {
                return usage_error("--timeout needs a number of milliseconds from 1 to 9999999, not '" +
                                   value.substr(0, 40) + "'");
            }
        } else if (option == "--bin") {
            bin = value;
            std::error_code error;
            if (value.empty() || !fs::is_directory(bin, error)) {
                return usage_error("--bin " + value.substr(0, 200) + " is not a folder");
            }
        } else {
            return usage_error("unknown option " + option.substr(0, 40) + " (see --help)");
        }
    }
    if (i >= argc) {
        return usage_error("no TARGET given (see --help)");
    }
    if (argv[i][0] == '-') {
        return usage_error("unknown option " + std::string(argv[i]).substr(0, 40) + " (see --help)");
    }
    const fs::path fuzz_dir = FUZZ_DIR;
    const std::string name = argv[i++];
    const std::vector<target> targets = read_targets(fuzz_dir);
    const auto t = std::find_if(targets.begin(), targets.end(), [&](const target& x) { return x.name == name; });
    if (t == targets.end()) {
        return usage_error("unknown target '" + name.substr(0, 40) +
                           "' (the targets are the lines of the rooms' problem/fuzz.targets)");
    }
    sibling_bounds bounds;
    bounds.replayed = t->max_bytes;
    for (const target& x : targets) {
        if (x.reads_stdin()) {
            std::size_t& bound = bounds.max_bytes[x.program];
            bound = std::max(bound, x.max_bytes);
        }
    }
    // The target's program, there before anything runs (a sibling's when it is needed).
    const replayer rp(bin, timeout_ms);
    if (!rp.has(t->program)) {
        return usage_error(bin.substr(0, 200) + " has no program " + t->program);
    }
    std::vector<fs::path> sources(argv + i, argv + argc);
    if (sources.empty()) {
        sources.push_back(fuzz_dir / "corpus" / name);
    }
    std::vector<fs::path> files;
    int failures = 0;
    tally seen;
    try {
        files = inputs(sources);
        if (files.empty()) {
            std::cerr << "fuzz-replay: no inputs for " << name << '\n';
            return 2;
        }
        input_file scratch;
        for (const fs::path& file : files) {
            const std::string input = read_file(file);
            std::optional<failure> f;
            if (t->reads_stdin()) {
                f = check_input(rp, t->program, input, bounds, seen);
            } else {   // the input is a file named on the command line: the contract only
                std::vector<std::string> args = t->args;
                std::replace(args.begin(), args.end(), std::string("@@"), scratch.hold(input));
                const support::run_result r = rp.run(t->program, args, "");
                if (auto fault = breach(t->program, r, timeout_ms)) {
                    f = failure{*fault, t->program, r};
                }
            }
            if (f) {
                ++failures;
                std::cout << "FAIL " << name << ' ' << file.string() << ": " << f->fault << "\n  input  \""
                          << problems::shown(input) << "\"\n  " << f->program << ": status " << f->run.status
                          << "\n  stdout \"" << problems::shown(f->run.out) << "\"\n  stderr \""
                          << problems::shown(f->run.err, 2000) << "\"\n";
            }
        }
    } catch (const std::exception& e) {
        // An input or folder that cannot be read, a program that cannot be started.
        std::cout << std::flush;
        std::cerr << "fuzz-replay: " << e.what() << '\n';
        return 2;
    }
    using problems::verdict_kind;
    std::cout << name << ": " << files.size() - failures << " passed, " << failures << " failed";
    if (!seen.verdicts.empty()) {
        std::cout << " (judged: " << seen.verdicts[verdict_kind::expected] << " by the oracle, "
                  << seen.verdicts[verdict_kind::check_moves] << " by the answer checker, "
                  << seen.verdicts[verdict_kind::refused] << " refused, " << seen.verdicts[verdict_kind::unjudged]
                  << " unjudged; " << seen.sibling_runs << " sibling runs";
        if (seen.siblings_past_bound > 0) {
            std::cout << ", " << seen.siblings_past_bound << " left out past the sibling's length bound";
        }
        std::cout << ")";
    }
    std::cout << '\n';
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    return support::tool_main("fuzz-replay", [&] { return run_tool(argc, argv); });
}
