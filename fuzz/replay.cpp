// fuzz-replay: runs every input of a fuzz target's corpus through its program and holds
// each run to the suite's contract:
//   - status 0, nothing on standard error, and an answer: output that ends in a newline
//     (for the range-XOR programs possibly none: an instance may ask no sum);
//   - or status 1, exactly one line "<program>: <what is wrong>" on standard error, and
//     standard output holding only whole lines (answers printed before the fault);
//   - never another status (a crash, a sanitizer report), and within the time limit.
// A program with a judge (judges.hpp) has each run judged as well.
//
// Usage: fuzz-replay [--timeout MS] TARGET [FILE_OR_DIR ...]
// TARGET is a line of fuzz/targets; without files, its corpus fuzz/corpus/TARGET/ is
// replayed. Files ending in .desc (a finding's description) are not inputs. Programs are
// taken from this build's bin/. Prints each breach with its input; exits 1 if any.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "judges.hpp"
#include "run.hpp"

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

// Bytes as a C string literal body, cut after `limit` bytes.
std::string shown(std::string_view text, std::size_t limit = 600)
{
    std::string s;
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            s += "\\n";
        } else if (c == '\\') {
            s += "\\\\";
        } else if (c >= 0x20 && c < 0x7f) {
            s += static_cast<char>(c);
        } else {
            static const char hex[] = "0123456789abcdef";
            s += "\\x";
            s += hex[c >> 4];
            s += hex[c & 15];
        }
    }
    if (text.size() > limit) {
        s += "... (" + std::to_string(text.size()) + " bytes)";
    }
    return s;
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

    const fuzz::judge* judge = fuzz::find_judge(t->program);
    input_file scratch;
    int failures = 0;
    for (const fs::path& file : files) {
        const std::string input = read_file(file);
        support::run_options options{t->args, timeout_ms};
        bool by_name = false;
        for (std::string& a : options.args) {
            if (a == "@@") {
                a = scratch.hold(input);
                by_name = true;
            }
        }
        const support::run_result r = support::run(t->program, by_name ? "" : input, options);
        std::optional<std::string> fault = breach(t->program, r, timeout_ms);
        if (!fault && judge != nullptr) {
            fault = (*judge)(input, r);
        }
        if (fault) {
            ++failures;
            std::cout << "FAIL " << name << ' ' << file.string() << ": " << *fault << "\n  input  \""
                      << shown(input) << "\"\n  status " << r.status << "\n  stdout \"" << shown(r.out)
                      << "\"\n  stderr \"" << shown(r.err, 2000) << "\"\n";
        }
    }
    std::cout << name << ": " << files.size() - failures << " passed, " << failures << " failed\n";
    return failures == 0 ? 0 : 1;
}
