// fuzz-replay: runs every input of a fuzz target's corpus through its program and holds
// each run to three checks.
//
// The contract, for every input:
//   - status 0, nothing on standard error, and an answer: output that ends in a newline
//     (for the range-XOR programs possibly none: an instance may ask no sum);
//   - or status 1, exactly one line "<program>: <what is wrong>" on standard error, and
//     standard output holding only whole lines (answers printed before the fault);
//   - never another status (a crash, a sanitizer report), and within the time limit.
// The judge (problems::judge, the tests' parsers and brute-force oracles), for a program
// of the registry: an input it refuses must end with status 1, and one it calls
// well-formed with status 0 and exactly the oracle's answer (tube-sort: moves that
// tube-check's rules accept; no answer where the oracle would be too slow).
// The siblings: on an input inside an agreement of the registry (problems::agreements),
// every other program of the agreement prints the same, with the same status.
//
// Usage: fuzz-replay [--timeout MS] TARGET [FILE_OR_DIR ...]
// TARGET is a line of fuzz/targets; without files, its corpus fuzz/corpus/TARGET/ is
// replayed. Files ending in .desc (a finding's description) are not inputs. Programs are
// taken from the folder fuzz-replay itself is in (a build's bin/). Prints each failure
// with its input; exits 1 if any, 2 on bad arguments.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "toolkit/problems.hpp"
#include "toolkit/process.hpp"

namespace fs = std::filesystem;

namespace {

struct target {
    std::string name;
    std::string program;
    std::vector<std::string> args;   // "@@" stands for the input file
};

std::optional<target> find_target(const fs::path& table, const std::string& name)
{
    std::ifstream in(table);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        target t;
        std::string max_bytes, dictionary;
        if (!(words >> t.name) || t.name[0] == '#' || t.name != name) {
            continue;
        }
        words >> max_bytes >> dictionary >> t.program;
        for (std::string a; words >> a;) {
            t.args.push_back(a == "@@" ? a : (table.parent_path() / a).string());
        }
        return t;
    }
    return std::nullopt;
}

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The range-XOR programs print one line per sum query, and an instance may have none;
// every other program's answer is at least one line.
bool answer_may_be_empty(const std::string& program)
{
    return program.rfind("rangexor-", 0) == 0;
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

std::vector<fs::path> inputs(const std::vector<fs::path>& sources)
{
    std::vector<fs::path> files;
    for (const fs::path& source : sources) {
        if (!fs::is_directory(source)) {
            files.push_back(source);
            continue;
        }
        for (const auto& entry : fs::directory_iterator(source)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name[0] != '.' && entry.path().extension() != ".desc") {
                files.push_back(entry.path());
            }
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
                                   tally& seen)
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
            ++seen.sibling_runs;
            const support::run_result s = rp.run(std::string(other), {}, input);
            if (s.status != r.status || s.out != r.out) {
                return failure{std::string(other) + " prints otherwise (status " + std::to_string(s.status) +
                                   ") on an input where they agree (" + std::string(a.where) + "); " + program +
                                   " printed \"" + problems::shown(r.out) + "\"",
                               std::string(other), s};
            }
        }
    }
    return std::nullopt;
}

int usage()
{
    std::cerr << "usage: fuzz-replay [--timeout MS] TARGET [FILE_OR_DIR ...]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    support::set_sanitizer_exit_codes();

    int timeout_ms = 5000;
    int i = 1;
    if (i + 1 < argc && std::string(argv[i]) == "--timeout") {
        timeout_ms = std::atoi(argv[i + 1]);
        i += 2;
    }
    if (i >= argc || timeout_ms <= 0) {
        return usage();
    }
    const fs::path fuzz_dir = FUZZ_DIR;
    const std::string name = argv[i++];
    const std::optional<target> t = find_target(fuzz_dir / "targets", name);
    if (!t) {
        std::cerr << "fuzz-replay: no target " << name << " in " << (fuzz_dir / "targets").string() << '\n';
        return 2;
    }
    std::vector<fs::path> sources(argv + i, argv + argc);
    if (sources.empty()) {
        sources.push_back(fuzz_dir / "corpus" / name);
    }
    const std::vector<fs::path> files = inputs(sources);
    if (files.empty()) {
        std::cerr << "fuzz-replay: no inputs for " << name << '\n';
        return 2;
    }

    const replayer rp(support::directory_of_self(), timeout_ms);
    input_file scratch;
    int failures = 0;
    tally seen;
    for (const fs::path& file : files) {
        const std::string input = read_file(file);
        std::optional<failure> f;
        if (std::find(t->args.begin(), t->args.end(), "@@") == t->args.end()) {
            f = check_input(rp, t->program, input, seen);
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
                      << problems::shown(input) << "\"\n  " << f->program << ": status " << f->run.status << "\n  stdout \""
                      << problems::shown(f->run.out) << "\"\n  stderr \"" << problems::shown(f->run.err, 2000) << "\"\n";
        }
    }
    using problems::verdict_kind;
    std::cout << name << ": " << files.size() - failures << " passed, " << failures << " failed";
    if (!seen.verdicts.empty()) {
        std::cout << " (judged: " << seen.verdicts[verdict_kind::expected] << " by the oracle, "
                  << seen.verdicts[verdict_kind::check_moves] << " by the move checker, "
                  << seen.verdicts[verdict_kind::refused] << " refused, " << seen.verdicts[verdict_kind::unjudged]
                  << " unjudged; " << seen.sibling_runs << " sibling runs)";
    }
    std::cout << '\n';
    return failures == 0 ? 0 : 1;
}
