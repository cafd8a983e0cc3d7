// solver-judge --verify DIR and --package DIR CANDIDATE: a problem package read as a
// contest system reads it, in either version of the format (problem_format_version
// absent or `legacy`, or `2025-09`).
//
// --verify checks, one line per check: the layout and file names, every problem.yaml key
// (unknown keys are errors), the text rules, every input of data/ against every input
// validator and every invalid_input against them, the output validator (or the default
// token comparison) on every answer, valid_output and invalid_output, then builds every
// submission, judges it on every test case and holds its verdicts to its folder's rule
// (and, for 2025-09, to submissions.yaml), and derives the time limit from the
// submissions (or checks the one given) with its margins. Exit 0 only when all hold.
//
// --package judges a user's candidate (a command line for /bin/sh, as elsewhere in
// solver-judge) on the package's sample/ then secret/ cases with its output validator
// and its limits.
//
// Times are those run_process measures for the whole tree of a run; a case's verdict
// is TLE when that passes the time limit.
#include "package_verify.hpp"

#include <algorithm>
#include <csignal>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <yaml-cpp/yaml.h>

#include "cli.hpp"
#include "suite/utf8.hpp"
#include "toolkit/containment.hpp"
#include "toolkit/process.hpp"
#include "toolkit/files.hpp"
#include "toolkit/reports.hpp"

namespace package_tool {
namespace {

namespace fs = std::filesystem;
// Turns a package folder into sorted path lists, parsed settings, test cases and programs, then
// runs those programs as child processes and judges what they return. run_if_asked is the entry:
// it parses the arguments, makes the scratch folder and calls read() first, because the later
// steps use the lists and limits it fills. Verifying then goes from text rules to building,
// inputs, answers and submissions; building comes before the last three because they run only
// programs marked ready. Judging a candidate builds just what it needs. Both ways share judge_case
// and check_output, so one set of verdict rules serves submissions and candidates.
const char* const tool = "solver-judge";

// ---- what the format allows

struct version_rules {
    // Matched against whole names directly under the package's root, files and folders alike, so
    // an entry here does not say which of the two it must be.
    std::set<std::string> top_entries;       // what may stand in the package's folder
    std::set<std::string> yaml_keys;         // problem.yaml's top-level keys
    // A key listed here without a branch of its own in check_keys lands in that chain's last else,
    // which demands a whole number above 0 and drops the value.
    std::set<std::string> limits_keys;       // under limits:
    // Each folder named here needs a row in the defaults table of read_submissions, which looks
    // the kind up with at() and would throw on a missing one.
    std::set<std::string> submission_kinds;  // folders of submissions/
    std::string statement_dir;
    std::set<std::string> statement_kinds;   // extensions of problem.LANG.EXT
};

// The initialisers follow the member order of version_rules. The first four members are sets of
// the same type, so two lists in the wrong order would still compile and would change what is
// accepted.
const version_rules legacy_rules{
    {"problem.yaml", "problem_statement", "data", "input_validators", "output_validators", "submissions", "generators",
     "attachments", "include", "input_visualizer", "output_visualizer"},
    {"problem_format_version", "type", "name", "uuid", "author", "source", "source_url", "license", "rights_owner",
     "limits", "validation", "validator_flags", "keywords", "grading"},
    {"time_multiplier", "time_safety_margin", "memory", "output", "code", "compilation_time", "compilation_memory",
     "validation_time", "validation_memory", "validation_output"},
    {"accepted", "partially_accepted", "wrong_answer", "time_limit_exceeded", "run_time_error"},
    "problem_statement",
    {"tex", "pdf"},
};

// Here the output validator is one folder that is itself the program (output_validator), where the
// legacy rules have a folder holding one (output_validators). The two time factors also move from
// plain keys into a map, time_multipliers.
const version_rules current_rules{
    {"problem.yaml", "statement", "solution", "data", "input_validators", "output_validator", "submissions",
     "generators", "attachments", "include", "static_validator", "input_visualizer", "output_visualizer"},
    {"problem_format_version", "type", "name", "uuid", "version", "credits", "source", "license", "rights_owner",
     "embargo_until", "limits", "keywords", "languages", "allow_file_writing", "constants"},
    {"time_multipliers", "time_limit", "time_resolution", "memory", "output", "code", "compilation_time",
     "compilation_memory", "validation_time", "validation_memory", "validation_output", "validation_passes"},
    {"accepted", "rejected", "wrong_answer", "time_limit_exceeded", "run_time_error", "brute_force"},
    "statement",
    {"md", "tex", "pdf"},
};

// Compared exactly, so "CC BY" is refused where "cc by" passes. All but "unknown" and "public
// domain" also call for a rights owner in check_keys.
const std::set<std::string> licenses = {"unknown", "public domain", "cc0", "cc by", "cc by-sa", "educational",
                                        "permission"};
const std::set<std::string> data_groups = {"sample", "secret", "invalid_input", "valid_output", "invalid_output"};
// The names submissions.yaml may use. MLE is absent because rule_verdict turns it into RTE before
// a rule is applied, and JE because it speaks of the judge's side and not of the submission.
const std::set<std::string> verdict_names = {"AC", "WA", "TLE", "RTE"};

// Files that are not text (pictures, a PDF statement): the text rules skip them.
const std::set<std::string> binary_extensions = {"pdf", "png", "jpg", "jpeg", "gif", "ico", "zip", "gz", "tgz", "tar"};

// Defaults where problem.yaml says nothing. Memory, output and the caps on building and
// validating are what judges commonly use.
constexpr double default_memory_mib = 2048;
constexpr double default_output_mib = 8;
constexpr double default_compile_seconds = 60;
constexpr double default_validation_seconds = 60;
// A case may take at most this long when the time limit is still to be derived from it.
constexpr double derive_cap_seconds = 30;

// ---- small pieces

std::string seconds_shown(double v)
{
    // %g keeps six significant digits and drops trailing zeros, so 2.0 shows as "2" and 1.50 as
    // "1.5"; its longest result is well under 32 characters. MiB figures are shown with it too.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

// The time a run took, as the judge counts it: CPU time (user + system) of its whole tree.
double run_time(const support::run_result& r) { return r.cpu_seconds; }

std::string extension_of(const std::string& name)
{
    const auto dot = name.rfind('.');
    // A dot in first place marks a hidden name and not an extension, so ".hidden" gives "". Only
    // the last dot counts: "a.tar.gz" gives "gz", without the dot.
    return dot == std::string::npos || dot == 0 ? "" : name.substr(dot + 1);
}

std::string stem_of(const std::string& name)
{
    // Folders stay in the result, so "data/secret/01.in" gives "data/secret/01", and adding ".ans"
    // to that names the partner file.
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// rfind with start 0 can match at the beginning alone, so the rest of the string is not searched.
// An empty prefix matches everything, which entries_of uses for the package's root.
bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// Reads a regular file of the package without following a link at its last part (the
// walk has refused links everywhere else); nothing when it cannot be read.
std::optional<std::string> read_file(const fs::path& path)
{
    // O_CLOEXEC keeps the descriptor from passing into a program executed while the file is open.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat st {};
    // The type is asked of the open descriptor and not of the path, so the answer is about the
    // very file that is read next.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    std::string bytes;
    // The result is kept in a variable so that the descriptor is closed on success and on failure
    // alike.
    const bool read = support::read_to_end(fd, bytes);
    close(fd);
    return read ? std::optional<std::string>(std::move(bytes)) : std::nullopt;
}

bool write_whole(const fs::path& path, std::string_view bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // because buffered bytes may reach the disk only here, where a full disk would show. Empty
    // bytes succeed (0 of 0 written), which is how the "built" marker is made.
    return std::fclose(f) == 0 && written;
}

// Whether `bytes` is well-formed UTF-8.
bool valid_utf8(std::string_view bytes)
{
    // Each round moves past one whole character. A length of 0 has to end the walk, since i would
    // otherwise stand still for ever. An empty text is valid.
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
        } else if (const suite::utf8_char c = suite::utf8_at(bytes, i); c.length > 0) {
            i += c.length;
        } else {
            return false;
        }
    }
    return true;
}

// Nothing when `bytes` follows the text rules; else the first rule it breaks.
std::optional<std::string> text_fault(std::string_view bytes)
{
    // The mark is itself well-formed UTF-8, so the next test would let it through; it needs this
    // test of its own.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        return "starts with a byte-order mark";
    }
    if (!valid_utf8(bytes)) {
        return "is not UTF-8";
    }
    if (const auto cr = bytes.find('\r'); cr != std::string_view::npos) {
        const auto line = std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cr), '\n') + 1;
        return "has a carriage return (CR) on line " + std::to_string(line) + ": lines must end with LF alone";
    }
    // An empty file has no last line to end, so it passes.
    if (!bytes.empty() && bytes.back() != '\n') {
        return "has no newline at the end";
    }
    return std::nullopt;
}

bool good_file_name(const std::string& name)
{
    // A leading '-' could be read as an option when the name is given to a command, and a leading
    // '.' hides the file. The empty test comes first because name[0] is read after it.
    if (name.empty() || name[0] == '.' || name[0] == '-') {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        // Explicit ranges and not isalnum, so that the answer does not hang on the locale and
        // bytes above 127 are refused.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
               c == '-';
    });
}

bool good_uuid(const std::string& s)
{
    // 32 hexadecimal digits and 4 dashes. Fixing the length first lets the loop test each position
    // by its index alone.
    if (s.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The groups of 8, 4, 4, 4 and 12 digits put the dashes at 8, 8+1+4 = 13, 18 and 23. The
        // version and variant digits inside a UUID are not looked at.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) {
            return false;
        }
    }
    return true;
}

// A path of the package or a text from it, safe to print on one line.
std::string shown_name(const std::string& s) { return reports::without_controls(s.substr(0, 300)); }

// An executable named `name` on PATH, or "" when there is none.
std::string on_path(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t at = 0;
    // The test is <= and the last round sets at to size + 1, so an empty last entry is still
    // visited once and the loop then ends. With "/a:/b" (size 5), at goes 0, 3, 6.
    while (at <= dirs.size()) {
        const auto colon = dirs.find(':', at);
        const std::string dir = dirs.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
        at = colon == std::string::npos ? dirs.size() + 1 : colon + 1;
        if (dir.empty() || dir[0] != '/' || dir.find('=') != std::string::npos) {
            continue;   // a relative folder, or one env would read as an assignment
        }
        const std::string candidate = dir + "/" + name;
        // The first folder that has the name wins, as in a shell's own search.
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return "";
}

// A stable 64-bit hash (FNV-1a) naming a build in the scratch folder.
struct fnv {
    std::uint64_t h = 1469598103934665603ull;
    void add(std::string_view bytes)
    {
        for (const char c : bytes) {
            // Unsigned arithmetic wraps modulo 2^64, which the hash counts on. The cast keeps
            // bytes above 127 from being sign-extended into the upper bits.
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        h = (h ^ 0xFF) * 1099511628211ull;   // ends each part, so "ab","c" differs from "a","bc"
    }
    std::string hex() const
    {
        char buffer[20];
        // Padded to 16 digits so that all build folders have names of one length; 16 characters
        // and the closing zero fit in 20.
        std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(h));
        return buffer;
    }
};

// ---- the report

class check_log {
public:
    // With shown false, as for --package, nothing is printed, but the counts and the first failure
    // are still kept, and the callers put that failure into their own message on stderr.
    explicit check_log(bool shown) : shown_(shown) {}
    void ok(const std::string& what) { line(true, what); }
    void fail(const std::string& what) { line(false, what); }
    int total() const { return total_; }
    int failed() const { return failed_; }
    const std::string& first_failure() const { return first_; }

private:
    void line(bool good, const std::string& what)
    {
        ++total_;
        // The && stops at a good line, so failed_ grows on failures alone, and the old value being
        // 0 picks out the first of them.
        if (!good && failed_++ == 0) {
            first_ = what;
        }
        if (shown_) {
            std::printf("%s %s\n", good ? "ok  " : "FAIL", what.c_str());
            // Flushed line by line so that a reader sees each check as it ends; the next one may
            // run programs for minutes.
            std::fflush(stdout);
        }
    }
    bool shown_;
    int total_ = 0, failed_ = 0;
    std::string first_;
};

// ---- programs of the package

struct program {
    std::string path;                  // in the package: "submissions/accepted/sum.py"
    std::string language;              // "C++", "Python", "build/run scripts"; "" when unknown
    // build() joins each entry to `path`. The empty entry of a one-file program stands for `path`
    // itself.
    std::vector<std::string> sources;  // the files, relative to `path` ("" for a one-file program)
    // Set for a folder of Python files; a one-file program leaves it empty, and build() then runs
    // its single source.
    std::string entry;                 // a Python program's main file, relative to `path`
    // Once built:
    std::vector<std::string> argv;     // what runs it
    // The build's src folder, so a program can open the files shipped beside it by their relative
    // names.
    std::string workdir;               // its working folder, in the scratch folder
    // Set by build() alone. The checks run or judge a program only when it is true, because argv
    // is empty until then.
    bool ready = false;
};

// What can run: a built program, or the user's candidate.
struct runner {
    std::vector<std::string> argv;
    std::string workdir;   // "": the current folder
};

// Meaningful once the program is ready: before that argv is empty and there would be nothing to
// execute.
runner runner_of(const program& p) { return {p.argv, p.workdir}; }

// Runs one program with its arguments, input and limits, from its own folder when it has one. env
// reads a leading word that holds '=' as an assignment, which is why on_path, --scratch and TMPDIR
// turn such paths away. Callers catch std::exception and report a program that cannot be started.
support::run_result run_contained(const runner& r, const std::vector<std::string>& args, std::string_view input,
                                  support::run_limits limits)
{
    std::vector<std::string> argv;
    if (!r.workdir.empty()) {
        // env changes into the folder and executes the program: no shell reads the names.
        argv = {"/usr/bin/env", "-C", r.workdir, "--"};
    }
    argv.insert(argv.end(), r.argv.begin(), r.argv.end());
    argv.insert(argv.end(), args.begin(), args.end());
    return support::run_child(argv, input, limits);
}

// ---- the package as read

struct test_case {
    std::string name;   // "secret/03-big" (without data/ and .in)
    // `ans` is empty for the cases of invalid_input, which are given to the input validators and
    // never reach check_output.
    std::string in, ans, out;   // paths in the package (out: valid_output/invalid_output only)
};

// A demand on a submission's verdicts over the cases that `cases` selects; hold_to_rules applies
// it.
struct verdict_rule {
    // Each selected case must get a verdict from `permitted`, while one case with any single
    // verdict of `required` is enough. With {"RTE", "TLE"} required, one RTE will do. An empty
    // `required` asks for nothing.
    std::set<std::string> permitted, required;
    std::string cases;   // a test-case glob; "" for every case
    std::string origin;  // where the rule is from, as a report names it
};

struct submission {
    program prog;
    std::string folder;   // accepted, wrong_answer, ...
    // The first rule is the submission's general one, from its folder or overridden by
    // submissions.yaml; those after it are for named test cases. must_not_time_out and
    // must_time_out read the first alone, so nothing may be put before it.
    std::vector<verdict_rule> rules;
    std::vector<std::string> messages;   // texts that must appear in some judgemessage.txt
    // Whether its times may set or test the time limit. A submission with false here is still
    // judged and held to its rules.
    bool for_time_limit = true;
};

struct compare_flags {
    bool case_sensitive = false;
    bool space_change_sensitive = false;
    // Either one at 0 or above turns number comparison on, and a pair of numbers passes when it is
    // within either of the two.
    double abs_tolerance = -1, rel_tolerance = -1;   // -1: not a number comparison
};

struct settings {
    std::string dir;
    std::string candidate;          // --package
    double given_time_limit = 0;    // --time-limit (0: none)
    std::string scratch;            // --scratch (""): a fresh folder, removed at the end
};

// Holds the package and runs the checks on it. It keeps references to the settings and the log, so
// both must outlive it, and scratch_dir has to be set before anything is built. The lists of
// programs and submissions do not grow after read(); later steps keep pointers into them.
class package_reader {
public:
    package_reader(const settings& s, check_log& log) : s_(s), log_(log) {}

    // Reads everything but the programs' runs; false when the package cannot be read at
    // all (no folder, a link or a special file in it, no problem.yaml to parse).
    bool read();
    void check_text_rules();
    bool build_all();
    void check_inputs();
    void check_answers();
    void judge_submissions();
    // --package: the time limit (the given one or derived from the accepted submissions).
    std::optional<double> time_limit_for_candidate();
    // Returns the exit status: 0 when every test is accepted, 1 when one is not, 2 when the
    // package or the judge's side keeps the candidate from being judged.
    int judge_candidate();

    std::string scratch_dir;

private:
    const settings& s_;
    check_log& log_;
    fs::path root_;
    // Paths relative to root_, in sorted order. is_file and is_dir search them by halves, so an
    // unsorted list would make files seem absent.
    std::vector<std::string> files_, dirs_;
    const version_rules* rules_ = &legacy_rules;
    std::string version_ = "legacy";
    YAML::Node yaml_;
    // limits
    double multiplier_ = 5, margin_ = 2, resolution_ = 1;   // legacy: time_multiplier, time_safety_margin
    // 0 means that problem.yaml gives no limit. A limit on the command line goes before this one.
    double yaml_time_limit_ = 0;
    // Kept in MiB as problem.yaml writes them and turned into KiB or bytes where a run's limits
    // are set.
    double memory_mib_ = default_memory_mib, output_mib_ = default_output_mib;
    double compile_seconds_ = default_compile_seconds, compile_mib_ = default_memory_mib;
    double validation_seconds_ = default_validation_seconds, validation_mib_ = default_memory_mib;
    double validation_output_mib_ = default_output_mib;
    // With an output validator these words follow its three path arguments; without a custom one,
    // check_keys reads them into compare_.
    std::vector<std::string> validator_flags_;
    compare_flags compare_;
    // Comes from the validation key in a legacy package, and from the presence of
    // output_validator/ in a 2025-09 one, where read() sets it.
    bool custom_validation_ = false;
    std::vector<test_case> tests_, invalid_inputs_, valid_outputs_, invalid_outputs_;
    std::vector<program> input_validators_;
    std::optional<program> output_validator_;
    std::vector<submission> submissions_;
    // Empty when PATH has no such program. That is reported when a program needs it, so a package
    // without Python sources can be verified without Python.
    std::string python_, cxx_;
    // Numbers the feedback folders, so that each run of the output validator starts with an empty
    // one.
    int feedback_runs_ = 0;

    bool is_file(const std::string& rel) const { return std::binary_search(files_.begin(), files_.end(), rel); }
    bool is_dir(const std::string& rel) const { return std::binary_search(dirs_.begin(), dirs_.end(), rel); }
    std::vector<std::string> entries_of(const std::string& dir) const;   // direct children (files and folders)
    std::vector<std::string> files_under(const std::string& dir) const;

    bool walk();
    bool read_yaml();
    void check_keys();
    void check_layout();
    void read_data();
    std::optional<program> program_at(const std::string& rel, bool report);
    bool build(program& p);
    void read_submissions();
    void read_submissions_yaml(const std::string& rel);

    std::optional<std::string> read(const std::string& rel) const { return read_file(root_ / rel); }
    support::run_limits validation_limits() const;
    struct output_check {
        char verdict = 'A';   // A accepted, W wrong answer, E the validator fails
        std::string message;
        // The whole text of judgemessage.txt, kept beside the one-line message because the
        // messages demanded by submissions.yaml may stand on any line of it.
        std::string judgemessage;
    };
    output_check check_output(const test_case& t, std::string_view team_output);

    struct case_run {
        std::string verdict;   // AC WA TLE RTE MLE, or JE when the output validator fails
        std::string message;
        // CPU seconds; for a run that was stopped for time at least the cap, and so a lower bound.
        double time = 0;
        std::int64_t peak_kib = 0;
        std::string judgemessage;
    };
    case_run judge_case(const runner& r, const test_case& t, double time_limit, double cap);
    std::vector<case_run> judge_all(const runner& r, double time_limit, double cap);
    void hold_to_rules(const submission& sub, const std::vector<case_run>& runs, double time_limit);
};

// ---- reading

bool package_reader::walk()
{
    std::error_code ec;
    const fs::path given = s_.dir;
    // status follows links, so the package's folder may itself be given through one. The rule
    // against links holds for what lies inside it.
    const fs::file_status st = fs::status(given, ec);
    if (ec || !fs::is_directory(st)) {
        std::fprintf(stderr, "%s: cannot read the package %s: %s\n", tool, shown_name(s_.dir).c_str(),
                     ec ? ec.message().c_str() : "not a folder");
        return false;
    }
    root_ = fs::canonical(given, ec);
    if (ec) {
        std::fprintf(stderr, "%s: cannot read the package %s: %s\n", tool, shown_name(s_.dir).c_str(), ec.message().c_str());
        return false;
    }
    // Reading goes on after a bad entry so that all of them are reported in one run; only then
    // does walk() refuse the package.
    bool safe = true;
    fs::recursive_directory_iterator it(root_, fs::directory_options::none, ec), end;
    // increment(ec) reports a folder that cannot be read through ec, where ++ would throw. ec is
    // tested before the iterator is used again.
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path rel = it->path().lexically_relative(root_);   // the link itself, not where it leads
        const fs::file_status ls = it->symlink_status();
        if (fs::is_symlink(ls)) {
            log_.fail("files: " + shown_name(rel.string()) + " is a symbolic link: a package's files must lie in its folder");
            safe = false;
            // Keeps the walk out of a folder the link leads to, which may lie outside the package.
            it.disable_recursion_pending();
        } else if (fs::is_directory(ls)) {
            dirs_.push_back(rel.string());
        } else if (fs::is_regular_file(ls)) {
            files_.push_back(rel.string());
        } else {
            log_.fail("files: " + shown_name(rel.string()) + " is not a regular file or folder");
            safe = false;
        }
    }
    if (ec) {
        std::fprintf(stderr, "%s: cannot read the package %s: %s\n", tool, shown_name(s_.dir).c_str(), ec.message().c_str());
        return false;
    }
    // Byte order of the whole path. The searches in is_file and is_dir need it, and it also fixes
    // the order in which test cases are run.
    std::sort(files_.begin(), files_.end());
    std::sort(dirs_.begin(), dirs_.end());
    if (!safe) {
        return false;
    }
    // File names: the package's own (lower-case letters and digits), then every part.
    const std::string name = root_.filename().string();
    std::size_t bad = 0;
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        })) {
        log_.fail("names: the package's folder '" + shown_name(name) + "' is not lower-case letters and digits");
        ++bad;
    }
    // The last part of each path is enough: a parent folder is an entry of dirs_ in its own right,
    // so each part of a path is tested once.
    for (const auto* list : {&dirs_, &files_}) {
        for (const std::string& rel : *list) {
            const std::string last = fs::path(rel).filename().string();
            if (!good_file_name(last)) {
                log_.fail("names: " + shown_name(rel) +
                          ": a file name is letters, digits, '_', '.' and '-', not starting with '.' or '-'");
                ++bad;
            }
        }
    }
    if (bad == 0) {
        log_.ok("names: the package '" + name + "' and its " + std::to_string(files_.size() + dirs_.size()) +
                " files and folders");
    }
    return true;
}

std::vector<std::string> package_reader::entries_of(const std::string& dir) const
{
    std::vector<std::string> out;
    // The root has no name of its own in the lists, so it gets an empty prefix and not "/".
    const std::string prefix = dir.empty() ? "" : dir + "/";
    for (const auto* list : {&files_, &dirs_}) {
        for (const std::string& rel : *list) {
            // A direct child has no further '/' after the prefix: for "data" this takes
            // "data/secret" and leaves "data/secret/01.in".
            if (starts_with(rel, prefix) && rel.size() > prefix.size() &&
                rel.find('/', prefix.size()) == std::string::npos) {
                out.push_back(rel);
            }
        }
    }
    // Files and folders were gathered one list after the other, so the result needs an order of
    // its own.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> package_reader::files_under(const std::string& dir) const
{
    std::vector<std::string> out;
    for (const std::string& rel : files_) {
        // The '/' ends the folder's name, so "data/secret2/01.in" is not counted under
        // "data/secret". Files at any depth below are taken, in the order of files_.
        if (starts_with(rel, dir + "/")) {
            out.push_back(rel);
        }
    }
    return out;
}

bool package_reader::read_yaml()
{
    const auto text = read("problem.yaml");
    if (!text) {
        std::fprintf(stderr, "%s: cannot read the package: %s has no problem.yaml\n", tool, shown_name(s_.dir).c_str());
        return false;
    }
    try {
        yaml_ = YAML::Load(*text);
    } catch (const YAML::Exception& e) {
        log_.fail("problem.yaml: not YAML: " + shown_name(e.what()));
        return false;
    }
    // An empty file loads as null. It is taken as a map without keys, and so as a legacy package
    // that leaves everything at its defaults.
    if (yaml_.IsNull()) {
        yaml_ = YAML::Node(YAML::NodeType::Map);
    }
    if (!yaml_.IsMap()) {
        log_.fail("problem.yaml: not a map of keys");
        return false;
    }
    // A missing key gives a node that tests false, which leaves version_ and rules_ at their
    // legacy starting values.
    const YAML::Node v = yaml_["problem_format_version"];
    if (v && !(v.IsScalar() && (v.Scalar() == "legacy" || v.Scalar() == "2025-09"))) {
        log_.fail("problem.yaml: problem_format_version '" + shown_name(v.IsScalar() ? v.Scalar() : "?") +
                  "' is neither legacy nor 2025-09");
        return false;
    }
    if (v && v.Scalar() == "2025-09") {
        version_ = "2025-09";
        rules_ = &current_rules;
        // This version's own starting values. They are set here, before check_keys, so that a
        // value under limits: can still replace them.
        multiplier_ = 2, margin_ = 1.5;
    }
    return true;
}

void package_reader::check_keys()
{
    // Faults are gathered and not logged at once, so that a file without any gets one "ok" line
    // and each fault a line of its own. A limit that fails its test leaves its field at the
    // default, and the later checks go on with that.
    std::vector<std::string> faults;
    auto fault = [&](const std::string& what) { faults.push_back(what); };
    auto scalar = [](const YAML::Node& n) { return n && n.IsScalar(); };
    auto number = [&](const YAML::Node& n, const std::string& key, double& into, bool whole = false) {
        try {
            const double v = n.as<double>();
            // Written as !(v > 0) so that NaN is refused too, since any comparison with it is
            // false. For whole keys such as memory, 1024.5 is refused. The throw shares the
            // handler of a value that is no number at all.
            if (!(v > 0) || !std::isfinite(v) || (whole && v != std::floor(v))) {
                throw YAML::Exception(YAML::Mark::null_mark(), "");
            }
            into = v;
        } catch (const YAML::Exception&) {
            fault(key + " must be a " + (whole ? "whole number" : "number") + " above 0");
        }
    };
    auto text_or_list = [&](const YAML::Node& n, const std::string& key) {
        if (n.IsScalar()) {
            return;
        }
        if (n.IsSequence() && std::all_of(n.begin(), n.end(), [](const YAML::Node& e) { return e.IsScalar(); })) {
            return;
        }
        fault(key + " must be a text or a list of texts");
    };
    std::vector<std::string> keys;
    for (const auto& kv : yaml_) {
        // A key that is itself a list or a map shows as "?", which is in no set of keys and so is
        // reported as unknown.
        const std::string key = kv.first.IsScalar() ? kv.first.Scalar() : "?";
        keys.push_back(key);
        if (!rules_->yaml_keys.count(key)) {
            fault("unknown key '" + key + "' for the " + version_ + " version");
        }
    }
    const bool current = version_ == "2025-09";
    // type: only pass-fail problems are judged here.
    if (const YAML::Node t = yaml_["type"]) {
        // A list holding the single entry pass-fail means the same as the plain text. A missing
        // type is accepted as well.
        const bool pass_fail = (t.IsScalar() && t.Scalar() == "pass-fail") ||
                               (t.IsSequence() && t.size() == 1 && t[0].IsScalar() && t[0].Scalar() == "pass-fail");
        if (!pass_fail) {
            fault("type: only pass-fail problems can be verified here");
        }
    }
    if (const YAML::Node n = yaml_["name"]) {
        const bool map_of_texts = n.IsMap() && current && std::all_of(n.begin(), n.end(), [](const auto& kv) {
            return kv.first.IsScalar() && kv.second.IsScalar();
        });
        if (!n.IsScalar() && !map_of_texts) {
            fault(current ? "name must be a text or a map of languages to texts" : "name must be a text");
        }
    } else if (current) {
        fault("name is missing");
    }
    if (const YAML::Node u = yaml_["uuid"]) {
        if (!scalar(u) || !good_uuid(u.Scalar())) {
            fault("uuid must be a UUID (8-4-4-4-12 hexadecimal digits)");
        }
    } else if (current) {
        fault("uuid is missing");
    }
    if (const YAML::Node a = yaml_["author"]) {
        text_or_list(a, "author");
    }
    if (const YAML::Node c = yaml_["credits"]) {
        static const std::set<std::string> credit_keys = {"authors", "contributors", "testers", "translators",
                                                          "packagers", "acknowledgements"};
        if (c.IsMap()) {
            for (const auto& kv : c) {
                // As with the top-level keys, a key that is not a text becomes "?" and is reported
                // as unknown.
                const std::string k = kv.first.IsScalar() ? kv.first.Scalar() : "?";
                if (!credit_keys.count(k)) {
                    fault("unknown key 'credits." + k + "'");
                } else if (k == "translators") {
                    if (!kv.second.IsMap()) {
                        fault("credits.translators must map languages to names");
                    }
                } else {
                    text_or_list(kv.second, "credits." + k);
                }
            }
        } else if (!c.IsScalar()) {
            fault("credits must be a text or a map (authors, contributors, ...)");
        }
    }
    if (const YAML::Node src = yaml_["source"]) {
        auto one = [&](const YAML::Node& n) {
            if (n.IsScalar()) {
                return true;
            }
            if (!current || !n.IsMap()) {
                return false;
            }
            return std::all_of(n.begin(), n.end(), [](const auto& kv) {
                return kv.first.IsScalar() && (kv.first.Scalar() == "name" || kv.first.Scalar() == "url") &&
                       kv.second.IsScalar();
            });
        };
        // `one` tests a single source. A list of them is looked at in the 2025-09 version alone;
        // in a legacy package a plain text is all that passes.
        const bool good = one(src) || (current && src.IsSequence() && std::all_of(src.begin(), src.end(), one));
        if (!good) {
            fault(current ? "source must be a text, a map of name and url, or a list of them" : "source must be a text");
        }
    }
    // Only the shape is tested here. A key that belongs to the other version has been reported as
    // unknown already.
    for (const char* key : {"source_url", "rights_owner", "version", "embargo_until"}) {
        if (const YAML::Node n = yaml_[key]; n && !n.IsScalar()) {
            fault(std::string(key) + " must be a text");
        }
    }
    // Stays "unknown" when the license is not recognised, so that a bad value brings one fault and
    // not a second one about the missing owner.
    std::string license = "unknown";
    if (const YAML::Node l = yaml_["license"]) {
        if (!scalar(l) || !licenses.count(l.Scalar())) {
            fault("license '" + shown_name(scalar(l) ? l.Scalar() : "?") +
                  "' is not one of unknown, public domain, cc0, cc by, cc by-sa, educational, permission");
        } else {
            license = l.Scalar();
        }
    }
    if (license != "unknown" && license != "public domain") {
        // The legacy version takes the owner from the author or the source when rights_owner is left out.
        const bool owner = yaml_["rights_owner"] || (!current && (yaml_["author"] || yaml_["source"]));
        if (!owner) {
            fault("rights_owner is missing (needed with the license '" + license + "')");
        }
    }
    if (const YAML::Node k = yaml_["keywords"]) {
        text_or_list(k, "keywords");
    }
    if (const YAML::Node l = yaml_["languages"]) {
        text_or_list(l, "languages");
    }
    if (const YAML::Node w = yaml_["allow_file_writing"]) {
        try {
            (void)w.as<bool>();
        } catch (const YAML::Exception&) {
            fault("allow_file_writing must be true or false");
        }
    }
    if (const YAML::Node c = yaml_["constants"]; c && !c.IsMap()) {
        fault("constants must be a map");
    }
    // validation (legacy) and the flags of the output validator.
    if (const YAML::Node v = yaml_["validation"]) {
        if (!scalar(v) || (v.Scalar() != "default" && v.Scalar() != "custom")) {
            fault("validation must be 'default' or 'custom' (interactive and scoring problems are not verified here)");
        } else {
            custom_validation_ = v.Scalar() == "custom";
        }
    }
    if (const YAML::Node f = yaml_["validator_flags"]) {
        if (!scalar(f)) {
            fault("validator_flags must be a text");
        } else {
            std::string word;
            // The added blank ends the last word, so no extra step is needed after the loop:
            // "float_tolerance 1e-6" gives two words. Quotes have no meaning here.
            for (const char c : f.Scalar() + " ") {
                if (std::isspace(static_cast<unsigned char>(c))) {
                    if (!word.empty()) {
                        validator_flags_.push_back(word);
                    }
                    word.clear();
                } else {
                    word += c;
                }
            }
        }
    }
    // limits
    if (const YAML::Node lim = yaml_["limits"]) {
        if (!lim.IsMap()) {
            fault("limits must be a map");
        } else {
            for (const auto& kv : lim) {
                const std::string k = kv.first.IsScalar() ? kv.first.Scalar() : "?";
                // Turned away before the chain below, which can then name the keys of both
                // versions without asking which version is being read.
                if (!rules_->limits_keys.count(k)) {
                    fault("unknown key 'limits." + k + "' for the " + version_ + " version");
                    continue;
                }
                const YAML::Node& n = kv.second;
                const std::string key = "limits." + k;
                if (k == "time_multipliers") {
                    if (!n.IsMap()) {
                        fault(key + " must be a map");
                        continue;
                    }
                    for (const auto& m : n) {
                        const std::string mk = m.first.IsScalar() ? m.first.Scalar() : "?";
                        if (mk == "ac_to_time_limit") {
                            number(m.second, key + "." + mk, multiplier_);
                        } else if (mk == "time_limit_to_tle") {
                            number(m.second, key + "." + mk, margin_);
                        } else {
                            fault("unknown key '" + key + "." + mk + "'");
                        }
                    }
                } else if (k == "time_multiplier") {
                    number(n, key, multiplier_);
                } else if (k == "time_safety_margin") {
                    number(n, key, margin_);
                } else if (k == "time_limit") {
                    number(n, key, yaml_time_limit_);
                } else if (k == "time_resolution") {
                    number(n, key, resolution_);
                } else if (k == "memory") {
                    number(n, key, memory_mib_, true);
                } else if (k == "output") {
                    number(n, key, output_mib_, true);
                } else if (k == "compilation_time") {
                    number(n, key, compile_seconds_);
                } else if (k == "compilation_memory") {
                    number(n, key, compile_mib_, true);
                } else if (k == "validation_time") {
                    number(n, key, validation_seconds_);
                } else if (k == "validation_memory") {
                    number(n, key, validation_mib_, true);
                } else if (k == "validation_output") {
                    number(n, key, validation_output_mib_, true);
                } else {
                    // Checked for its form but not used by any run here.
                    double ignored = 0;
                    number(n, key, ignored, true);   // code, validation_passes: whole numbers
                }
            }
        }
    }
    // The default comparison's flags (legacy validator_flags without a custom validator).
    for (std::size_t i = 0; i < validator_flags_.size(); ++i) {
        const std::string& f = validator_flags_[i];
        if (f == "case_sensitive") {
            compare_.case_sensitive = true;
        } else if (f == "space_change_sensitive") {
            compare_.space_change_sensitive = true;
        } else if ((f == "float_tolerance" || f == "float_absolute_tolerance" || f == "float_relative_tolerance") &&
                   i + 1 < validator_flags_.size()) {
            char* end = nullptr;
            // strtod sets end to the first character it did not use; anything but the closing zero
            // there, as in "1e-6x", means the word is not a number.
            const double v = std::strtod(validator_flags_[i + 1].c_str(), &end);
            if (*end != '\0' || !(v >= 0)) {
                fault("validator_flags: " + f + " needs a number");
            }
            // The plain float_tolerance passes both of these tests, so "float_tolerance 1e-6" sets
            // the absolute and the relative tolerance to 1e-6, while the two longer names set one
            // each.
            if (f != "float_relative_tolerance") {
                compare_.abs_tolerance = v;
            }
            if (f != "float_absolute_tolerance") {
                compare_.rel_tolerance = v;
            }
            // Steps over the number, which would otherwise be read as a flag in the next round.
            ++i;
        } else if (!custom_validation_) {
            // Also reached by a tolerance flag that is the last word, since it has no number after
            // it. With a custom validator, unknown words are left for that program to judge.
            fault("validator_flags: '" + shown_name(f) + "' is not a flag of the default comparison");
        }
    }
    for (const std::string& f : faults) {
        log_.fail("problem.yaml: " + shown_name(f));
    }
    if (faults.empty()) {
        std::string list;
        for (const std::string& k : keys) {
            list += (list.empty() ? "" : ", ") + k;
        }
        log_.ok("problem.yaml: version " + version_ + (yaml_["problem_format_version"] ? "" : " (no problem_format_version)") +
                ", keys " + (list.empty() ? "none" : list));
    }
}

void package_reader::check_layout()
{
    // Gathered like the faults of problem.yaml. check_keys has to run first, because
    // custom_validation_ decides what is expected of output_validators/.
    std::vector<std::string> faults;
    for (const std::string& e : entries_of("")) {
        if (!rules_->top_entries.count(e)) {
            faults.push_back(e + " is not part of a " + version_ + " package");
        }
    }
    // The statement.
    bool statement = false;
    for (const std::string& e : entries_of(rules_->statement_dir)) {
        const std::string name = fs::path(e).filename().string();
        // The front and the last extension are what count: "problem.en.tex" and "problem.tex" both
        // serve as the statement, whatever stands between.
        if (is_file(e) && starts_with(name, "problem.") && rules_->statement_kinds.count(extension_of(name))) {
            statement = true;
            if (version_ == "legacy" && extension_of(name) == "tex") {
                const auto text = read(e);
                if (!text || text->find("\\problemname{") == std::string::npos) {
                    faults.push_back(e + " has no \\problemname{...}");
                }
            }
        }
    }
    if (!statement) {
        faults.push_back(std::string("no statement (") + rules_->statement_dir + "/problem.en." +
                         (version_ == "legacy" ? "tex" : "md") + ")");
    }
    // data/
    for (const std::string& e : entries_of("data")) {
        const std::string name = fs::path(e).filename().string();
        // Test groups directly under data/ are folders; a loose file there is reported even when
        // it bears the name of a group.
        if (!is_dir(e) || !data_groups.count(name)) {
            faults.push_back(e + " is not one of data/sample, secret, invalid_input, valid_output, invalid_output" +
                             (name == "testdata.yaml" || name == "test_group.yaml" ? " (test group settings are not read here)" : ""));
        }
    }
    for (const std::string group : {"data/sample", "data/secret"}) {
        for (const std::string& f : files_under(group)) {
            const std::string ext = extension_of(f);
            if (ext == "in") {
                // Pairs are tested from both sides: here an input without its answer, below an
                // answer or description without its input. For "data/secret/01.in" the partner
                // looked for is "data/secret/01.ans".
                if (!is_file(stem_of(f) + ".ans")) {
                    faults.push_back(f + " has no .ans");
                }
            } else if (ext == "ans" || ext == "desc" || ext == "hint") {
                if (!is_file(stem_of(f) + ".in")) {
                    faults.push_back(f + " has no .in");
                }
            } else if (!std::set<std::string>{"png", "jpg", "jpeg", "svg"}.count(ext)) {
                faults.push_back(f + ": a test case is NAME.in, NAME.ans and optional NAME.desc" +
                                 (fs::path(f).filename() == "testdata.yaml" || fs::path(f).filename() == "test_group.yaml"
                                      ? " (test group settings are not read here)" : ""));
            }
        }
    }
    for (const std::string& f : files_under("data/invalid_input")) {
        const std::string ext = extension_of(f);
        // A description is allowed only beside its input, so a lone "x.desc" is reported, and so
        // is an answer, since an invalid input has none.
        if (ext != "in" && !(ext == "desc" && is_file(stem_of(f) + ".in"))) {
            faults.push_back(f + ": data/invalid_input holds NAME.in (and optional NAME.desc)");
        }
    }
    for (const std::string group : {"data/valid_output", "data/invalid_output"}) {
        for (const std::string& f : files_under(group)) {
            const std::string ext = extension_of(f);
            if (ext != "in" && ext != "ans" && ext != "out" && ext != "desc") {
                faults.push_back(f + ": " + group + " holds NAME.in, NAME.ans, NAME.out (and optional NAME.desc)");
            } else if (ext == "in" && (!is_file(stem_of(f) + ".ans") || !is_file(stem_of(f) + ".out"))) {
                faults.push_back(f + " needs its .ans and .out beside it");
            } else if (ext != "in" && !is_file(stem_of(f) + ".in")) {
                faults.push_back(f + " has no .in");
            }
        }
    }
    // The whole list is searched for an .in file, at any depth below data/secret. Sample cases
    // alone are not enough.
    if (!is_dir("data/secret") || std::none_of(files_.begin(), files_.end(), [](const std::string& f) {
            return starts_with(f, "data/secret/") && extension_of(f) == "in";
        })) {
        faults.push_back("no test case in data/secret");
    }
    // The validators.
    if (entries_of("input_validators").empty()) {
        faults.push_back("no input validator in input_validators/");
    }
    const bool legacy = version_ == "legacy";
    const std::string ov_dir = legacy ? "output_validators" : "output_validator";
    const bool has_ov = is_dir(ov_dir);
    if (legacy) {
        // read() takes the validator when there is exactly one entry, a file or a folder, so with
        // none or several there would be no program to run.
        if (custom_validation_ && entries_of(ov_dir).size() != 1) {
            faults.push_back("validation: custom needs one output validator in output_validators/ (it has " +
                             std::to_string(entries_of(ov_dir).size()) + ")");
        }
        if (!custom_validation_ && has_ov) {
            faults.push_back("output_validators/ is there but problem.yaml says validation: default");
        }
    }
    // Submissions.
    for (const std::string& e : entries_of("submissions")) {
        const std::string name = fs::path(e).filename().string();
        // The one file allowed beside the folders, and only in the 2025-09 version; a legacy
        // package has it reported as a stray entry.
        if (name == "submissions.yaml" && !legacy && is_file(e)) {
            continue;
        }
        if (!is_dir(e) || !rules_->submission_kinds.count(name)) {
            faults.push_back(e + " is not a submissions folder of the " + version_ + " version");
        }
    }
    if (entries_of("submissions/accepted").empty()) {
        faults.push_back("no accepted submission in submissions/accepted/");
    }
    for (const std::string& f : faults) {
        log_.fail("layout: " + shown_name(f));
    }
    if (faults.empty()) {
        log_.ok("layout: " + version_ + " package with " + rules_->statement_dir + "/, data/, input_validators/" +
                (has_ov ? ", " + ov_dir + "/" : "") + ", submissions/");
    }
}

void package_reader::read_data()
{
    auto cases_in = [&](const std::string& group, bool with_ans, bool with_out) {
        std::vector<test_case> out;
        for (const std::string& f : files_under("data/" + group)) {
            if (extension_of(f) != "in") {
                continue;
            }
            const std::string stem = stem_of(f);
            if ((with_ans && !is_file(stem + ".ans")) || (with_out && !is_file(stem + ".out"))) {
                continue;   // the layout check has said so
            }
            // substr(5) takes off "data/": "data/secret/03-big" becomes "secret/03-big", the form
            // that test-case globs and reports use. Partners that were not asked for stay empty.
            out.push_back({stem.substr(5), f, with_ans ? stem + ".ans" : "", with_out ? stem + ".out" : ""});
        }
        return out;   // files_ is sorted, so each group is in lexicographic order
    };
    // Samples go first, then the secret cases, and the order stays fixed from here on: results are
    // matched to tests_ by index.
    tests_ = cases_in("sample", true, false);
    for (test_case& t : cases_in("secret", true, false)) {
        tests_.push_back(t);
    }
    invalid_inputs_ = cases_in("invalid_input", false, false);
    valid_outputs_ = cases_in("valid_output", true, true);
    invalid_outputs_ = cases_in("invalid_output", true, true);
}

bool package_reader::read()
{
    python_ = on_path("python3");
    cxx_ = on_path("c++");
    // walk() must come first, since read_yaml() opens its file below root_. These two are the only
    // steps that stop the reading; faults found later go to the log and the reading goes on.
    if (!walk() || !read_yaml()) {
        return false;
    }
    // Before check_layout and read_submissions, as both use what it and read_yaml() have set.
    check_keys();
    check_layout();
    read_data();
    for (const std::string& e : entries_of("input_validators")) {
        // A program that is not recognised is reported by program_at and left out, so the lists
        // hold only what build() can try.
        if (auto p = program_at(e, true)) {
            input_validators_.push_back(*p);
        }
    }
    const std::string ov_dir = version_ == "legacy" ? "output_validators" : "output_validator";
    if (version_ == "legacy") {
        const auto entries = entries_of(ov_dir);
        if (entries.size() == 1) {
            output_validator_ = program_at(entries[0], true);
        }
    } else if (is_dir(ov_dir)) {
        // The folder itself is the program here, so its files are the sources of one validator.
        output_validator_ = program_at(ov_dir, true);
        custom_validation_ = true;
    }
    // After the output validator only by habit of reading order; what it needs is the version and
    // the sorted lists.
    read_submissions();
    return true;
}

// A program: one source file, or a folder of sources (C++: all its .cpp files; Python:
// its one .py file or main.py; or build/run scripts).
std::optional<program> package_reader::program_at(const std::string& rel, bool report)
{
    program p;
    p.path = rel;
    auto unknown = [&](const std::string& why) -> std::optional<program> {
        if (report) {
            log_.fail("build: " + shown_name(rel) + ": " + why);
        }
        return std::nullopt;
    };
    if (is_file(rel)) {
        const std::string ext = extension_of(rel);
        // One empty relative name: build() then reads `path` itself and names the copy after its
        // last part.
        p.sources = {""};
        if (ext == "cpp" || ext == "cc" || ext == "cxx") {
            p.language = "C++";
        } else if (ext == "py") {
            p.language = "Python";
        } else {
            return unknown("cannot tell its language (C++ .cpp and Python .py are built here)");
        }
        return p;
    }
    std::vector<std::string> cpp, py;
    for (const std::string& f : files_under(rel)) {
        const std::string inner = f.substr(rel.size() + 1);
        // Every file of the folder is a source, headers and data files too, so that they are
        // copied into the build and count in its hash.
        p.sources.push_back(inner);
        const std::string ext = extension_of(inner);
        // Only files directly in the folder decide the language. A .cpp further down is copied but
        // neither counted nor compiled on its own.
        if (inner.find('/') == std::string::npos) {
            if (ext == "cpp" || ext == "cc" || ext == "cxx") {
                cpp.push_back(inner);
            } else if (ext == "py") {
                py.push_back(inner);
            }
        }
    }
    if (p.sources.empty()) {
        return unknown("an empty folder");
    }
    // Scripts go before sources: a folder with build and main.cpp is built by its script. After
    // them C++ goes before Python when both are present.
    if (is_file(rel + "/build") || is_file(rel + "/run")) {
        p.language = "build/run scripts";
    } else if (!cpp.empty()) {
        p.language = "C++";
    } else if (py.size() == 1 || std::count(py.begin(), py.end(), "main.py")) {
        p.language = "Python";
        // A lone .py file is the entry whatever its name; among several it has to be main.py.
        p.entry = py.size() == 1 ? py[0] : "main.py";
    } else if (!py.empty()) {
        return unknown("more than one .py file and none is main.py");
    } else {
        return unknown("no .cpp or .py file and no build/run scripts");
    }
    return p;
}

void package_reader::read_submissions()
{
    for (const std::string& folder : entries_of("submissions")) {
        const std::string kind = fs::path(folder).filename().string();
        // Skipped in silence because check_layout has reported it. The test also makes sure that
        // the lookup in the table below finds its row.
        if (!is_dir(folder) || !rules_->submission_kinds.count(kind)) {
            continue;
        }
        for (const std::string& e : entries_of(folder)) {
            auto p = program_at(e, true);
            if (!p) {
                continue;
            }
            submission sub{*p, kind, {}, {}, true};
            const bool legacy = version_ == "legacy";
            // The folder's rule: what every case may get, and what one case must get.
            const std::map<std::string, std::pair<std::set<std::string>, std::set<std::string>>> defaults =
                legacy ? std::map<std::string, std::pair<std::set<std::string>, std::set<std::string>>>{
                             {"accepted", {{"AC"}, {}}},
                             {"wrong_answer", {{"AC", "WA"}, {"WA"}}},
                             {"time_limit_exceeded", {{"AC", "WA", "TLE"}, {"TLE"}}},
                             {"run_time_error", {{"AC", "WA", "TLE", "RTE"}, {"RTE"}}},
                             {"partially_accepted", {{"AC", "WA", "TLE", "RTE"}, {}}},
                         }
                       : std::map<std::string, std::pair<std::set<std::string>, std::set<std::string>>>{
                             {"accepted", {{"AC"}, {}}},
                             {"wrong_answer", {{"AC", "WA"}, {"WA"}}},
                             {"time_limit_exceeded", {{"AC", "TLE"}, {"TLE"}}},
                             {"run_time_error", {{"AC", "RTE"}, {"RTE"}}},
                             {"brute_force", {{"AC", "RTE", "TLE"}, {"RTE", "TLE"}}},
                             {"rejected", {{"AC", "WA", "TLE", "RTE"}, {"RTE", "TLE", "WA"}}},
                         };
            const auto& d = defaults.at(kind);
            // Pushed first and with an empty glob, so it covers all cases; submissions.yaml later
            // overwrites this rule in place and adds others behind it.
            sub.rules.push_back({d.first, d.second, "", kind + "/"});
            // Time limits come from the submissions that must not time out and from those that must.
            sub.for_time_limit = legacy ? kind == "accepted" || kind == "time_limit_exceeded"
                                        : kind != "brute_force" && kind != "rejected";
            submissions_.push_back(sub);
        }
    }
    // Read after all folders, because its patterns are matched against the finished list and
    // pointers into that list are kept meanwhile.
    if (version_ != "legacy" && is_file("submissions/submissions.yaml")) {
        read_submissions_yaml("submissions/submissions.yaml");
    }
}

// submissions.yaml: each key a glob of submissions (relative to submissions/, "accepted/"
// for a whole folder) mapped to permitted / required verdicts, a message, and
// model_solution / use_for_time_limit; a key inside that names test cases (a glob such
// as secret/*-large) holds permitted / required / message for those cases alone. An
// entry's own permitted / required take the place of its folder's; those for test
// cases hold beside them.
void package_reader::read_submissions_yaml(const std::string& rel)
{
    std::vector<std::string> faults;
    YAML::Node doc;
    try {
        doc = YAML::Load(read(rel).value_or(""));
    } catch (const YAML::Exception& e) {
        log_.fail("submissions.yaml: not YAML: " + shown_name(e.what()));
        return;
    }
    if (doc.IsNull()) {
        return;
    }
    if (!doc.IsMap()) {
        log_.fail("submissions.yaml: not a map of submission patterns");
        return;
    }
    auto verdicts = [&](const YAML::Node& n, const std::string& where) {
        // Good names are kept even when others in the list are reported, so one misspelt verdict
        // does not empty the rule.
        std::set<std::string> out;
        if (!n.IsSequence()) {
            faults.push_back(where + " must be a list of verdicts");
            return out;
        }
        for (const auto& v : n) {
            if (!v.IsScalar() || !verdict_names.count(v.Scalar())) {
                faults.push_back(where + ": '" + (v.IsScalar() ? v.Scalar() : "?") + "' is not one of AC, WA, TLE, RTE");
            } else {
                out.insert(v.Scalar());
            }
        }
        return out;
    };
    auto matches = [](const std::string& pattern, const std::string& name) {
        // With its closing '/' the pattern is a plain prefix: "accepted/" takes "accepted/sum.py".
        if (!pattern.empty() && pattern.back() == '/') {
            return starts_with(name, pattern);
        }
        // Without the '/', the pattern is a glob over the whole name or the name of a folder:
        // "accepted" takes "accepted/sum.py" by the second test, and "accepted/s*" by the first.
        return fnmatch(pattern.c_str(), name.c_str(), 0) == 0 || starts_with(name, pattern + "/");
    };
    for (const auto& kv : doc) {
        const std::string pattern = kv.first.IsScalar() ? kv.first.Scalar() : "";
        if (pattern.empty() || !kv.second.IsMap()) {
            faults.push_back("'" + pattern + "' must map a submission pattern to its settings");
            continue;
        }
        std::vector<submission*> matched;
        for (submission& s : submissions_) {
            // Patterns are written relative to submissions/, so that part is cut from the path
            // before the comparison.
            if (matches(pattern, s.prog.path.substr(std::string("submissions/").size()))) {
                matched.push_back(&s);
            }
        }
        if (matched.empty()) {
            faults.push_back("'" + pattern + "' matches no submission");
        }
        // Optional so that a missing key differs from an empty list: "required: []" takes away the
        // folder's demand, while no such key leaves it standing.
        std::optional<std::set<std::string>> permitted, required;
        std::vector<verdict_rule> scoped;
        std::vector<std::string> messages;
        std::optional<bool> for_time_limit;
        for (const auto& e : kv.second) {
            const std::string key = e.first.IsScalar() ? e.first.Scalar() : "?";
            const std::string where = pattern + "." + key;
            if (key == "permitted") {
                permitted = verdicts(e.second, where);
            } else if (key == "required") {
                required = verdicts(e.second, where);
            } else if (key == "message") {
                if (!e.second.IsScalar()) {
                    faults.push_back(where + " must be a text");
                } else {
                    messages.push_back(e.second.Scalar());
                }
            } else if (key == "model_solution" || key == "use_for_time_limit") {
                const std::string v = e.second.IsScalar() ? e.second.Scalar() : "";
                // Compared as text, since lower and upper are allowed beside the two truth values.
                // model_solution is checked for its form and has no further effect here.
                if (v == "true" || v == "false" || (key == "use_for_time_limit" && (v == "lower" || v == "upper"))) {
                    if (key == "use_for_time_limit") {
                        // lower and upper both count as yes. Which end of the limit a submission
                        // serves follows from its verdict rule and not from this word.
                        for_time_limit = v != "false";
                    }
                } else {
                    faults.push_back(where + " must be true or false" + (key == "use_for_time_limit" ? " (or lower, upper)" : ""));
                }
            } else if (key == "language" || key == "entrypoint" || key == "author" || key == "authors") {
                if (!e.second.IsScalar() && !e.second.IsSequence()) {
                    faults.push_back(where + " must be a text");
                }
            } else if ((starts_with(key, "sample") || starts_with(key, "secret")) && e.second.IsMap()) {
                // Starts with all verdicts permitted and none required, so the entry restricts
                // only what it names. The folder's rule still applies to the same cases.
                verdict_rule r{{"AC", "WA", "TLE", "RTE"}, {}, key, "submissions.yaml " + pattern + " " + key};
                for (const auto& c : e.second) {
                    const std::string ck = c.first.IsScalar() ? c.first.Scalar() : "?";
                    if (ck == "permitted") {
                        r.permitted = verdicts(c.second, where + "." + ck);
                    } else if (ck == "required") {
                        r.required = verdicts(c.second, where + "." + ck);
                    } else if (ck == "message" && c.second.IsScalar()) {
                        messages.push_back(c.second.Scalar());
                    } else {
                        faults.push_back("unknown key '" + where + "." + ck + "'");
                    }
                }
                scoped.push_back(r);
            } else {
                faults.push_back("unknown key '" + where + "'");
            }
        }
        // Applied once the whole entry is read, so the order of its keys does not matter. When two
        // entries match one submission, the later replaces its general rule, while rules for test
        // cases and messages add up.
        for (submission* s : matched) {
            if (permitted || required) {
                // There is always a first rule, as read_submissions gives each submission its
                // folder's rule when it is made.
                verdict_rule& own = s->rules.front();
                own.origin = "submissions.yaml " + pattern;
                if (permitted) {
                    own.permitted = *permitted;
                }
                if (required) {
                    own.required = *required;
                }
            }
            s->rules.insert(s->rules.end(), scoped.begin(), scoped.end());
            s->messages.insert(s->messages.end(), messages.begin(), messages.end());
            if (for_time_limit) {
                s->for_time_limit = *for_time_limit;
            }
        }
    }
    for (const std::string& f : faults) {
        log_.fail("submissions.yaml: " + shown_name(f));
    }
    if (faults.empty()) {
        log_.ok("submissions.yaml: " + std::to_string(doc.size()) + " entries");
    }
}

// ---- text rules

void package_reader::check_text_rules()
{
    std::size_t checked = 0, bad = 0;
    for (const std::string& f : files_) {
        // Bad inputs and wrong outputs may break the rules on purpose.
        if (starts_with(f, "data/invalid_input/") ||
            ((starts_with(f, "data/invalid_output/") || starts_with(f, "data/valid_output/")) && extension_of(f) == "out") ||
            binary_extensions.count(extension_of(f))) {
            continue;
        }
        // Read in full, since both the encoding and the last byte matter. A file that cannot be
        // read counts as a fault and not as a skipped one.
        const auto bytes = read(f);
        ++checked;
        if (!bytes) {
            log_.fail("text: " + shown_name(f) + " cannot be read");
            ++bad;
        } else if (const auto why = text_fault(*bytes)) {
            log_.fail("text: " + shown_name(f) + " " + *why);
            ++bad;
        }
    }
    if (bad == 0) {
        log_.ok("text: " + std::to_string(checked) + " text files are UTF-8 without a byte-order mark, LF line ends, "
                "a final newline");
    }
}

// ---- building

bool package_reader::build(program& p)
{
    // Lets a caller ask for a build without knowing whether it was done before; argv and workdir
    // are filled already.
    if (p.ready) {
        return true;
    }
    // Its sources, whose bytes name the build: an unchanged program is built once.
    fnv key;
    // The language and the entry are hashed with the sources because they decide how the same
    // bytes are built and started.
    key.add(p.language);
    key.add(p.entry);
    std::vector<std::pair<std::string, std::string>> sources;
    for (const std::string& inner : p.sources) {
        const std::string rel = inner.empty() ? p.path : p.path + "/" + inner;
        const auto bytes = read(rel);
        if (!bytes) {
            log_.fail("build: " + shown_name(p.path) + ": cannot read " + shown_name(rel));
            return false;
        }
        const std::string name = inner.empty() ? fs::path(p.path).filename().string() : inner;
        // The name is hashed as well as the bytes, so renaming a file gives a new build even when
        // its content is the same.
        key.add(name);
        key.add(*bytes);
        sources.emplace_back(name, *bytes);
    }
    // Built in a folder of its own, then renamed into place: a run beside this one that
    // shares the scratch folder finds either the whole build or none.
    const fs::path final_dir = fs::path(scratch_dir) / "builds" / key.hex();
    // Beside the final folder, so that the rename stays within one file system; the process id
    // keeps two runs out of each other's unfinished folder.
    const fs::path dir = final_dir.string() + "." + std::to_string(getpid()) + ".part";
    const fs::path src = dir / "src";
    std::error_code ec;
    // Fills in how the program is started. It is called with the final folder, as paths into the
    // .part folder would be dead after the rename.
    auto finish = [&](const fs::path& at) {
        p.workdir = (at / "src").string();
        if (p.language == "Python") {
            p.argv = {python_, (at / "src" / (p.entry.empty() ? sources[0].first : p.entry)).string()};
        } else if (p.language == "C++") {
            p.argv = {(at / "program").string()};
        } else {
            p.argv = {(at / "src" / "run").string()};
        }
        p.ready = true;
        return true;
    };
    // The marker is written last, so its presence means that the build went through to the end.
    // Neither Python nor the compiler is needed on this path.
    if (fs::exists(final_dir / "built", ec)) {
        return finish(final_dir);
    }
    // Clears what a failed attempt at the same sources may have left under this name; old files
    // would otherwise mix with the new ones.
    fs::remove_all(dir, ec);
    for (const auto& [name, bytes] : sources) {
        // A source may lie in a folder of its own, such as "lib/util.hpp", which has to exist
        // before the file can be written.
        fs::create_directories((src / name).parent_path(), ec);
        if (!write_whole(src / name, bytes)) {
            log_.fail("build: " + shown_name(p.path) + ": cannot write into the scratch folder " + scratch_dir);
            return false;
        }
        if (name == "build" || name == "run") {
            // write_whole makes plain files without the execute bit, so a script could not be
            // started without this. Only the two names at the top of the folder are meant.
            chmod((src / name).c_str(), 0755);
        }
    }
    // Stays empty for Python and for a folder with a run script alone; both then skip the build
    // step and go straight to the marker.
    std::vector<std::string> command;
    if (p.language == "Python") {
        if (python_.empty()) {
            log_.fail("build: " + shown_name(p.path) + ": no python3 on PATH");
            return false;
        }
    } else if (p.language == "C++") {
        if (cxx_.empty()) {
            log_.fail("build: " + shown_name(p.path) + ": no c++ on PATH");
            return false;
        }
        command = {cxx_, "-O2", "-std=c++20", "-o", (dir / "program").string()};
        for (const auto& s : sources) {
            const std::string ext = extension_of(s.first);
            // The same test as in program_at: files further down are there to be included and are
            // not compiled by themselves.
            if (s.first.find('/') == std::string::npos && (ext == "cpp" || ext == "cc" || ext == "cxx")) {
                command.push_back((src / s.first).string());
            }
        }
    } else if (fs::exists(src / "build", ec)) {
        command = {(src / "build").string()};
    }
    if (!command.empty()) {
        support::run_limits limits;
        limits.seconds = compile_seconds_;
        limits.memory_kib = static_cast<std::int64_t>(compile_mib_ * 1024);
        // 1 MiB for what the build prints, of which the first line is shown when it fails.
        limits.output_bytes = std::size_t{1} << 20;
        support::run_result r;
        try {
            // The build runs with src as its working folder, so a build script finds its files by
            // relative names and leaves its results where run will start. The command words serve
            // as argv, with no further arguments and no input.
            r = run_contained({command, src.string()}, {}, "", limits);
        } catch (const std::exception& e) {
            log_.fail("build: " + shown_name(p.path) + ": cannot start the build: " + e.what());
            return false;
        }
        // All three are asked because a run stopped by a limit must count as a failure whatever
        // exit status it leaves.
        if (r.status != 0 || r.timed_out || r.over_memory) {
            const std::string said = reports::first_line(r.err.empty() ? r.out : r.err);
            log_.fail("build: " + shown_name(p.path) + " (" + p.language + ") fails: " +
                      (r.timed_out ? "over " + seconds_shown(compile_seconds_) + " s"
                       : r.over_memory ? "over " + seconds_shown(compile_mib_) + " MiB"
                                      : "exit status " + std::to_string(r.status)) +
                      (said.empty() ? "" : ": " + shown_name(said)));
            return false;
        }
    }
    // Tested after the build and not before, since the build script may be what makes the run
    // script.
    if (p.language == "build/run scripts" && !fs::exists(src / "run", ec)) {
        log_.fail("build: " + shown_name(p.path) + ": no run script after the build");
        return false;
    }
    if (p.language == "build/run scripts") {
        // Done again here because a run script written by the build script may lack the execute
        // bit.
        chmod((src / "run").c_str(), 0755);
    }
    // Written before the rename, so the folder appears under its final name with the marker
    // already in it.
    write_whole(dir / "built", "");
    fs::rename(dir, final_dir, ec);
    if (ec) {
        fs::remove_all(dir, ec);   // another run has put the same build in place
        // The rename fails when the target folder exists and is not empty. If the marker is there,
        // the other build has the same hash and is used in place of this one.
        if (!fs::exists(final_dir / "built", ec)) {
            log_.fail("build: " + shown_name(p.path) + ": cannot put the build in place in " + scratch_dir);
            return false;
        }
    }
    return finish(final_dir);
}

bool package_reader::build_all()
{
    bool all = true;
    // A failure is logged by build() and the loop goes on, so one run reports all programs that do
    // not build.
    auto one = [&](program& p) {
        if (build(p)) {
            log_.ok("build: " + shown_name(p.path) + " (" + p.language + ")");
        } else {
            all = false;
        }
    };
    for (program& p : input_validators_) {
        one(p);
    }
    if (output_validator_) {
        one(*output_validator_);
    }
    for (submission& s : submissions_) {
        one(s.prog);
    }
    return all;
}

// ---- validating the data

support::run_limits package_reader::validation_limits() const
{
    support::run_limits limits;
    limits.seconds = validation_seconds_;
    // MiB to KiB here and MiB to bytes below: the default of 8 MiB of output becomes 8388608
    // bytes.
    limits.memory_kib = static_cast<std::int64_t>(validation_mib_ * 1024);
    limits.output_bytes = static_cast<std::size_t>(validation_output_mib_ * 1024 * 1024);
    return limits;
}

void package_reader::check_inputs()
{
    // Validators that failed to build were reported then. They are left out, and the inputs are
    // checked against the others.
    std::vector<program*> validators;
    for (program& p : input_validators_) {
        if (p.ready) {
            validators.push_back(&p);
        }
    }
    if (validators.empty()) {
        log_.fail("input: no input validator could be built, so no input is checked");
        return;
    }
    // Keeps two outcomes apart: a refusal is the validator's answer, an error means that no answer
    // was had. For an invalid input the first is wanted and the second is a fault.
    auto run_all = [&](const std::string& in, std::vector<std::string>& refusals, std::vector<std::string>& errors) {
        const auto bytes = read(in);
        if (!bytes) {
            errors.push_back("cannot be read");
            return;
        }
        for (const program* v : validators) {
            support::run_result r;
            try {
                r = run_contained(runner_of(*v), {}, *bytes, validation_limits());
            } catch (const std::exception& e) {
                errors.push_back(v->path + " cannot be started: " + e.what());
                continue;
            }
            // A validator stopped by a limit has not judged the input, so this is tested before
            // the exit status. Otherwise a hanging validator would seem to refuse an invalid
            // input. Exit status 42 alone means accepted.
            if (r.timed_out || r.over_memory) {
                errors.push_back(v->path + (r.timed_out ? " runs over " + seconds_shown(validation_seconds_) + " s"
                                                        : " passes " + seconds_shown(validation_mib_) + " MiB"));
            } else if (r.status != 42) {
                const std::string said = reports::first_line(r.err.empty() ? r.out : r.err);
                refusals.push_back(v->path + " refuses it (exit " + std::to_string(r.status) + ")" +
                                   (said.empty() ? "" : ": " + said));
            }
        }
    };
    std::vector<const test_case*> valid;
    // The cases of valid_output and invalid_output count here too: it is their output that is
    // right or wrong, and their input has to be valid either way.
    for (const auto* list : {&tests_, &valid_outputs_, &invalid_outputs_}) {
        for (const test_case& t : *list) {
            valid.push_back(&t);
        }
    }
    // Each input that fails has its line; those that hold share one.
    std::string names;
    for (const program* v : validators) {
        names += (names.empty() ? "" : ", ") + v->path;
    }
    std::size_t bad = 0;
    for (const test_case* t : valid) {
        std::vector<std::string> refusals, errors;
        run_all(t->in, refusals, errors);
        // Errors go before refusals, since a validator that did not finish is the first thing to
        // look at. Each input gets one line at most.
        if (!errors.empty()) {
            log_.fail("input: " + t->in + ": " + shown_name(errors.front()));
        } else if (!refusals.empty()) {
            log_.fail("input: " + t->in + ": input validator " + shown_name(refusals.front()));
        }
        bad += !errors.empty() || !refusals.empty();
    }
    if (bad == 0) {
        log_.ok("input: all " + std::to_string(valid.size()) + " inputs of data/ are valid for " + names);
    }
    bad = 0;
    // Here one refusal is enough, while a valid input needs the consent of every validator. An
    // error fails the case even when another validator refuses the input.
    for (const test_case& t : invalid_inputs_) {
        std::vector<std::string> refusals, errors;
        run_all(t.in, refusals, errors);
        if (!errors.empty()) {
            log_.fail("invalid input: " + t.in + ": " + shown_name(errors.front()));
        } else if (refusals.empty()) {
            log_.fail("invalid input: " + t.in + " is accepted by every input validator");
        }
        bad += !errors.empty() || refusals.empty();
    }
    if (bad == 0 && !invalid_inputs_.empty()) {
        log_.ok("invalid input: all " + std::to_string(invalid_inputs_.size()) + " inputs of data/invalid_input are refused");
    }
}

// The default comparison: tokens split on white space, case-insensitive unless
// case_sensitive, any white space alike unless space_change_sensitive, numbers within a
// tolerance when float_tolerance is set.
std::optional<std::string> default_difference(std::string_view expected, std::string_view got, const compare_flags& f)
{
    // A fixed list and not isspace, so that the locale cannot change where tokens end.
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    // Pieces: tokens, and (space_change_sensitive) the runs of white space between them.
    auto pieces = [&](std::string_view s) {
        std::vector<std::string_view> out;
        std::size_t i = 0;
        while (i < s.size()) {
            std::size_t j = i;
            // A piece runs for as long as characters stay on the same side of this test: "a  b\n"
            // splits into "a", two blanks, "b" and a newline. Without space_change_sensitive the
            // blank pieces are dropped and "a", "b" remain.
            const bool blank = space(s[i]);
            while (j < s.size() && space(s[j]) == blank) {
                ++j;
            }
            if (!blank || f.space_change_sensitive) {
                out.push_back(s.substr(i, j - i));
            }
            i = j;
        }
        return out;
    };
    const auto a = pieces(expected), b = pieces(got);
    auto same = [&](std::string_view x, std::string_view y) {
        // Text goes first, so that words, and numbers written alike, pass without being read as
        // numbers.
        if (x.size() == y.size() &&
            std::equal(x.begin(), x.end(), y.begin(), [&](char p, char q) {
                return f.case_sensitive ? p == q : std::tolower(static_cast<unsigned char>(p)) == std::tolower(static_cast<unsigned char>(q));
            })) {
            return true;
        }
        if (f.abs_tolerance < 0 && f.rel_tolerance < 0) {
            return false;
        }
        // strtod needs a closing zero, which a view into the middle of the output does not have,
        // hence the copies.
        const std::string xs(x), ys(y);
        char *ex = nullptr, *ey = nullptr;
        const double vx = std::strtod(xs.c_str(), &ex), vy = std::strtod(ys.c_str(), &ey);
        // Both tokens must be numbers to their last character: "3.0abc" leaves "abc" unread and
        // the two count as different.
        if (xs.empty() || ys.empty() || *ex || *ey) {
            return false;
        }
        const double diff = std::fabs(vx - vy);
        // The relative tolerance is measured against the expected value: with 1e-3 and 200
        // expected, 200.1 passes, as 0.1 <= 0.2. When 0 is expected it allows no difference at
        // all, and the absolute tolerance has to do the work.
        return (f.abs_tolerance >= 0 && diff <= f.abs_tolerance) ||
               (f.rel_tolerance >= 0 && diff <= f.rel_tolerance * std::fabs(vx));
    };
    // Compares the part both have, so a wrong token is named before a difference in length.
    // Positions are counted from 1 in the report.
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (!same(a[i], b[i])) {
            return (f.space_change_sensitive ? "piece " : "token ") + std::to_string(i + 1) + " differs: expected \"" +
                   reports::without_controls(std::string(a[i].substr(0, 40))) + "\", got \"" +
                   reports::without_controls(std::string(b[i].substr(0, 40))) + "\"";
        }
    }
    // Reached when all shared pieces agree, so one of the two is the beginning of the other.
    if (a.size() != b.size()) {
        return a.size() < b.size() ? "more output than the answer (" + std::to_string(b.size()) + " tokens, not " +
                                         std::to_string(a.size()) + ")"
                                   : "the output ends after " + std::to_string(b.size()) + " of " +
                                         std::to_string(a.size()) + " tokens";
    }
    return std::nullopt;
}

package_reader::output_check package_reader::check_output(const test_case& t, std::string_view team_output)
{
    output_check c;
    if (!output_validator_) {
        // Without a validator the answer file itself is what the output is compared with.
        const auto ans = read(t.ans);
        if (!ans) {
            return {'E', t.ans + " cannot be read", ""};
        }
        if (const auto why = default_difference(*ans, team_output, compare_)) {
            c.verdict = 'W';
            c.message = *why;
        }
        return c;
    }
    if (!output_validator_->ready) {
        // 'E' and not 'W': the fault lies with the package, and the output must not be called
        // wrong for it.
        return {'E', "the output validator is not built", ""};
    }
    const fs::path feedback = fs::path(scratch_dir) / "feedback" / std::to_string(feedback_runs_++);
    std::error_code ec;
    fs::create_directories(feedback, ec);
    // The order is part of the format: input, answer, feedback folder, then the flags. The
    // folder's name ends in '/' so that a validator can add a file name to it directly. The output
    // to be judged comes on standard input.
    std::vector<std::string> args = {(root_ / t.in).string(), (root_ / t.ans).string(), feedback.string() + "/"};
    args.insert(args.end(), validator_flags_.begin(), validator_flags_.end());
    support::run_result r;
    try {
        r = run_contained(runner_of(*output_validator_), args, team_output, validation_limits());
    } catch (const std::exception& e) {
        return {'E', std::string("the output validator cannot be started: ") + e.what(), ""};
    }
    // Has to be read before the folder is removed on the next line. A validator need not write the
    // file, and a missing one gives an empty text.
    c.judgemessage = read_file(feedback / "judgemessage.txt").value_or("");
    fs::remove_all(feedback, ec);
    const std::string said = reports::first_line(c.judgemessage.empty() ? r.err : c.judgemessage);
    // Asked before the exit status, because a validator stopped by a limit has given no verdict.
    if (r.timed_out || r.over_memory) {
        return {'E', "the output validator runs over its limits", c.judgemessage};
    }
    // 42 accepts and 43 refuses. Any other status, 0 and a crash among them, means that the
    // validator itself failed, and no verdict on the output is drawn from it.
    if (r.status == 42) {
        c.verdict = 'A';
    } else if (r.status == 43) {
        c.verdict = 'W';
        c.message = said.empty() ? "the output validator says wrong answer" : said;
    } else {
        c.verdict = 'E';
        c.message = "the output validator fails (exit " + std::to_string(r.status) + ")" + (said.empty() ? "" : ": " + said);
    }
    return c;
}

void package_reader::check_answers()
{
    const std::string who = output_validator_ ? "the output validator " + output_validator_->path : "the default comparison";
    if (output_validator_ && !output_validator_->ready) {
        log_.fail("answers: " + who + " is not built, so no answer is checked");
        return;
    }
    // Each answer or output that fails has its line; those that hold share one per group.
    std::size_t bad = 0;
    for (const test_case& t : tests_) {
        const auto ans = read(t.ans);
        // The answer file is judged as if a submission had printed it; an answer its own validator
        // refuses would make correct submissions fail.
        const output_check c = ans ? check_output(t, *ans) : output_check{'E', "cannot be read", ""};
        if (c.verdict != 'A') {
            log_.fail("answer: " + t.ans + " is not accepted by " + who + ": " + shown_name(c.message));
            ++bad;
        }
    }
    if (bad == 0) {
        log_.ok("answer: all " + std::to_string(tests_.size()) + " answers of data/sample and data/secret are accepted by " +
                who);
    }
    for (const auto* list : {&valid_outputs_, &invalid_outputs_}) {
        // The two groups differ only in the outcome they want, so one loop serves both and the
        // list's address tells which it is.
        const bool want = list == &valid_outputs_;
        bad = 0;
        for (const test_case& t : *list) {
            const auto out = read(t.out);
            const output_check c = out ? check_output(t, *out) : output_check{'E', "cannot be read", ""};
            const std::string what = std::string(want ? "valid output: " : "invalid output: ") + t.out;
            // Tested first and for both groups: a validator that crashes on a wrong output has not
            // refused it.
            if (c.verdict == 'E') {
                log_.fail(what + ": " + shown_name(c.message));
            } else if ((c.verdict == 'A') != want) {
                log_.fail(what + (want ? " is refused by " + who + ": " + shown_name(c.message)
                                       : " is accepted by " + who + ", which must refuse it"));
            }
            bad += c.verdict == 'E' || (c.verdict == 'A') != want;
        }
        if (bad == 0 && !list->empty()) {
            log_.ok(std::string(want ? "valid output: all " : "invalid output: all ") + std::to_string(list->size()) +
                    (want ? " outputs of data/valid_output are accepted by " : " outputs of data/invalid_output are refused by ") +
                    who);
        }
    }
}

// ---- judging

package_reader::case_run package_reader::judge_case(const runner& r, const test_case& t, double time_limit, double cap)
{
    // Two times steer a run: time_limit decides the verdict, and cap says when the run is stopped.
    // A caller that wants to know how far a program goes past the limit passes a larger cap.
    case_run o;
    const auto input = read(t.in);
    if (!input) {
        // JE marks a failure on the judge's side. It is never held against the program, here or in
        // the rules.
        o.verdict = "JE";
        o.message = t.in + " cannot be read";
        return o;
    }
    // Time is CPU time, capped at `cap`: each process's own CPU limit a second above it ends
    // one that spins, and a wall-clock cap of twice it and a second one that sleeps.
    support::run_limits limits;
    // With a cap of 2 s the wall clock stops the run at 5 s and the CPU limit at 3 s, so a program
    // that uses its CPU time fully is not cut off before its time can be seen to pass the cap.
    limits.seconds = 2 * cap + 1;
    limits.cpu_seconds = cap + 1;
    limits.memory_kib = static_cast<std::int64_t>(memory_mib_ * 1024);
    limits.output_bytes = static_cast<std::size_t>(output_mib_ * 1024 * 1024);
    support::run_result run;
    try {
        run = run_contained(r, {}, *input, limits);
    } catch (const std::exception& e) {
        o.verdict = "JE";
        o.message = std::string("cannot be started: ") + e.what();
        return o;
    }
    // The signal is seen directly when the program is the child itself. A shell in front of it
    // reports the same death as exit status 128 plus the signal's number.
    const bool cpu_limit_hit = run.term_signal == SIGXCPU || run.exit_code == 128 + SIGXCPU;
    // A stopped run counts as at least the cap. A program that sleeps may have used 0.01 s of CPU
    // time, and would look like the fastest of all without this.
    o.time = run.timed_out || cpu_limit_hit ? std::max(run_time(run), cap) : run_time(run);
    o.peak_kib = run.peak_kib;
    // The order matters: a run stopped for time, memory or output also tends to end with a signal
    // or a non-zero status, so those causes are asked first and a run-time error is what remains.
    if (run.timed_out || cpu_limit_hit || o.time > time_limit) {
        o.verdict = "TLE";
        o.message = "over the time limit of " + seconds_shown(time_limit) + " s";
    } else if (run.over_memory) {
        o.verdict = "MLE";
        o.message = "over the memory limit of " + seconds_shown(memory_mib_) + " MiB";
    } else if (run.too_much) {
        o.verdict = "WA";
        o.message = "writes more than the output limit of " + seconds_shown(output_mib_) + " MiB";
    } else if (run.status != 0) {
        o.verdict = "RTE";
        o.message = run.term_signal ? reports::signal_text(run.term_signal) : "exit status " + std::to_string(run.status);
    } else {
        // The output is looked at only after an exit with status 0 within all limits; right output
        // does not make up for a crash.
        const output_check c = check_output(t, run.out);
        o.verdict = c.verdict == 'A' ? "AC" : c.verdict == 'W' ? "WA" : "JE";
        o.message = c.message;
        o.judgemessage = c.judgemessage;
    }
    return o;
}

std::vector<package_reader::case_run> package_reader::judge_all(const runner& r, double time_limit, double cap)
{
    std::vector<case_run> runs;
    // Goes through all cases even after a failure, because a required verdict may come from any of
    // them. The result at index i belongs to tests_[i].
    for (const test_case& t : tests_) {
        runs.push_back(judge_case(r, t, time_limit, cap));
    }
    return runs;
}

// The verdict as the format's rules name it: a memory limit passed is a run-time error.
std::string rule_verdict(const std::string& v) { return v == "MLE" ? "RTE" : v; }

std::string joined(const std::set<std::string>& s, const char* sep)
{
    std::string out;
    for (const std::string& v : s) {
        out += (out.empty() ? "" : sep) + v;
    }
    return out;
}

void package_reader::hold_to_rules(const submission& sub, const std::vector<case_run>& runs, double time_limit)
{
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // JE breaks the check whatever the submission's folder expects, since that case has not
        // been judged.
        if (runs[i].verdict == "JE") {
            faults.push_back(tests_[i].name + ": " + runs[i].message);
        }
    }
    for (const verdict_rule& rule : sub.rules) {
        bool any_required = false, any_case = false;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            // An empty glob skips this test and takes every case.
            if (!rule.cases.empty() && fnmatch(rule.cases.c_str(), tests_[i].name.c_str(), 0) != 0) {
                continue;
            }
            any_case = true;
            const std::string v = rule_verdict(runs[i].verdict);
            if (v == "JE") {
                // Reported above already; it neither breaks the permitted set nor meets a
                // requirement.
                continue;
            }
            if (!rule.permitted.count(v)) {
                faults.push_back(runs[i].verdict + " on " + tests_[i].name +
                                 (runs[i].message.empty() ? "" : " (" + runs[i].message + ")") + "; " + rule.origin +
                                 " permits only " + joined(rule.permitted, ", "));
            }
            // For wrong_answer (permitted AC and WA, required WA) the verdicts AC, AC, WA hold,
            // while AC, AC, AC have no fault case by case and fail below for want of a WA.
            any_required = any_required || rule.required.count(v);
        }
        // A glob that matches no case fails only when the rule requires something. With permitted
        // verdicts alone there is nothing for it to break.
        if (!rule.required.empty() && !any_required) {
            faults.push_back(std::string(any_case ? "" : "no test case matches; ") + "no case gets " +
                             joined(rule.required, " or ") + "; " + rule.origin + " needs one" +
                             (rule.required.count("TLE") ? " (time limit " + seconds_shown(time_limit) + " s)" : ""));
        }
    }
    for (const std::string& m : sub.messages) {
        // One case is enough for each text. Without an output validator judgemessage is empty, so
        // a demanded text is then reported as missing.
        if (std::none_of(runs.begin(), runs.end(), [&](const case_run& r) { return r.judgemessage.find(m) != std::string::npos; })) {
            faults.push_back("no judgemessage.txt holds \"" + m + "\"");
        }
    }
    if (!faults.empty()) {
        // One line per submission: the first fault in full and the number of the others.
        log_.fail("submission: " + sub.prog.path + ": " + shown_name(faults.front()) +
                  (faults.size() > 1 ? " (and " + std::to_string(faults.size() - 1) + " more)" : ""));
        return;
    }
    std::map<std::string, int> counts;
    double slowest = 0;
    for (const case_run& r : runs) {
        ++counts[r.verdict];
        slowest = std::max(slowest, r.time);
    }
    std::string tally;
    for (const auto& [v, n] : counts) {
        tally += (tally.empty() ? "" : ", ") + v + " " + std::to_string(n);
    }
    log_.ok("submission: " + sub.prog.path + ": " + tally + " of " + std::to_string(runs.size()) + " cases as " +
            sub.folder + " expects (slowest " + reports::fixed(slowest, 2) + " s)");
}

// Whether a submission is one whose time sets the limit's floor (it must never time
// out) or its ceiling (it must time out somewhere).
bool must_not_time_out(const submission& s) { return !s.rules.front().permitted.count("TLE"); }
bool must_time_out(const submission& s)
{
    // Exactly TLE and nothing beside it. A brute_force submission, with RTE or TLE required, may
    // end either way, so it is neither held to the margin nor used for the floor.
    return s.rules.front().required == std::set<std::string>{"TLE"};
}

void package_reader::judge_submissions()
{
    const bool legacy = version_ == "legacy";
    // The command line goes before problem.yaml, and 0 from both means that the limit has to be
    // derived.
    const double given = s_.given_time_limit > 0 ? s_.given_time_limit : yaml_time_limit_;
    // First the submissions that must not time out: their slowest case sets the floor.
    double t_ac = 0;
    std::string slowest_by;
    // Keyed by address, which stays good because submissions_ is not changed while this runs.
    // Submissions that were not built have no entry.
    std::map<const submission*, std::vector<case_run>> runs;
    for (const submission& s : submissions_) {
        if (s.prog.ready && must_not_time_out(s)) {
            // With no limit yet, a generous cap stands in for it, and the verdicts are settled
            // again once the limit is known.
            const double cap = given > 0 ? given : derive_cap_seconds;
            runs[&s] = judge_all(runner_of(s.prog), cap, cap);
            if (s.for_time_limit) {
                for (std::size_t i = 0; i < runs[&s].size(); ++i) {
                    // A run that was cut off has no true time, so it does not raise the floor; its
                    // TLE is reported by the rules instead. The >= lets even a time of 0 put a
                    // name into slowest_by.
                    if (runs[&s][i].verdict != "TLE" && runs[&s][i].time >= t_ac) {
                        t_ac = runs[&s][i].time;
                        slowest_by = s.prog.path + " on " + tests_[i].name;
                    }
                }
            }
        }
    }
    // The limit: the given one, or the smallest step (whole seconds for legacy) at or
    // above the floor times the multiplier.
    const double step = legacy ? 1.0 : resolution_;
    // With 0.42 s, a multiplier of 5 and whole seconds, 2.1 becomes 3 s. The 1e-9 keeps a product
    // such as 2.0000000001, off only by rounding, from going up to 3. The max gives one step when
    // no time could be measured.
    const double time_limit = given > 0 ? given : std::max(step, std::ceil(t_ac * multiplier_ / step - 1e-9) * step);
    for (const submission& s : submissions_) {
        if (s.prog.ready && !must_not_time_out(s)) {
            // Those that must time out run until the limit times the margin: they must pass that.
            const double cap = must_time_out(s) ? time_limit * margin_ : time_limit;
            // The extra 2 % and 0.05 s let a run get clearly past the mark before it is stopped:
            // with a limit of 3 s and a margin of 2 the cap is 6.17 s, so a stopped run counts as
            // at least 6 s.
            runs[&s] = judge_all(runner_of(s.prog), time_limit, cap * 1.02 + 0.05);
        }
    }
    for (const submission& s : submissions_) {
        // A submission that was not built has been reported by the build, so it gets no second
        // line here.
        if (runs.count(&s)) {
            // Cases judged with a longer cap get their verdict from the time limit itself.
            for (case_run& r : runs[&s]) {
                // Needed for submissions that were run against the derivation cap and left out of
                // the floor: one that took 12 s passed at 30 s, but is over a derived limit of 3
                // s.
                if (r.verdict != "TLE" && r.time > time_limit) {
                    r.verdict = "TLE";
                    r.message = "over the time limit of " + seconds_shown(time_limit) + " s";
                }
            }
            hold_to_rules(s, runs[&s], time_limit);
        }
    }
    // The margins: the floor times the multiplier within the limit, and every submission
    // that must time out taking at least the limit times the margin on some case.
    const char* multiplier_name = legacy ? "time_multiplier" : "ac_to_time_limit";
    const char* margin_name = legacy ? "time_safety_margin" : "time_limit_to_tle";
    std::vector<std::string> faults;
    // A derived limit meets this through its rounding up, so the test is there for a given one.
    // The 1e-9 forgives rounding in the product.
    if (t_ac * multiplier_ > time_limit + 1e-9) {
        faults.push_back("the slowest case of a submission that must not time out takes " + reports::fixed(t_ac, 2) + " s (" +
                         slowest_by + "), and " + seconds_shown(multiplier_) + " (" + multiplier_name + ") x that is over " +
                         seconds_shown(time_limit) + " s");
    }
    // -1 until some submission that must time out is found; without one the report leaves the
    // second margin out.
    double t_tle = -1;
    std::string fastest_by;
    for (const submission& s : submissions_) {
        if (!runs.count(&s) || !must_time_out(s) || !s.for_time_limit) {
            continue;
        }
        double slowest = 0;
        for (const case_run& r : runs[&s]) {
            // A submission needs only one case that takes long enough, so its slowest case stands
            // for it, and the least of these over all submissions is the narrowest margin.
            slowest = std::max(slowest, r.time);
        }
        if (t_tle < 0 || slowest < t_tle) {
            t_tle = slowest;
            fastest_by = s.prog.path;
        }
        // Getting TLE is not enough: with a limit of 3 s and a margin of 2, a submission whose
        // slowest case takes 4 s is over the limit but too near to it.
        if (slowest < time_limit * margin_ - 1e-9) {
            faults.push_back(s.prog.path + " takes at most " + reports::fixed(slowest, 2) + " s on a case, not at least " +
                             seconds_shown(margin_) + " (" + margin_name + ") x " + seconds_shown(time_limit) + " s");
        }
    }
    std::string how = given > 0 ? "given" : legacy ? "the slowest " + reports::fixed(t_ac, 2) + " s x " + seconds_shown(multiplier_) +
                                                         ", rounded up to whole seconds"
                                               : "the slowest " + reports::fixed(t_ac, 2) + " s x " + seconds_shown(multiplier_) +
                                                     ", rounded up to a multiple of " + seconds_shown(resolution_) + " s";
    // The time is asked first because the ratio divides by it, and a very fast solution can
    // measure 0.
    std::string margins = t_ac > 0 ? "limit / slowest = " + reports::fixed(time_limit / t_ac, 2) : "the slowest takes no measurable time";
    if (t_tle >= 0) {
        // Such a run may have been stopped at its cap, so its time is a lower bound and is shown
        // as one.
        margins += "; fastest time-out " + (t_tle >= time_limit * margin_ ? std::string(">=") : "") + reports::fixed(t_tle, 2) +
                   " s (" + fastest_by + ") = " + reports::fixed(t_tle / time_limit, 2) + " x the limit";
    }
    if (faults.empty()) {
        log_.ok("time limit: " + seconds_shown(time_limit) + " s (" + how + "); " + margins);
    } else {
        for (const std::string& f : faults) {
            log_.fail("time limit: " + seconds_shown(time_limit) + " s (" + how + "): " + shown_name(f));
        }
    }
}

std::optional<double> package_reader::time_limit_for_candidate()
{
    // The same precedence as in judge_submissions; when a limit is given, no submission has to be
    // built or run.
    const double given = s_.given_time_limit > 0 ? s_.given_time_limit : yaml_time_limit_;
    if (given > 0) {
        return given;
    }
    double t_ac = 0;
    bool any = false;
    for (submission& s : submissions_) {
        // Narrower than the floor used by --verify: submissions from other folders are left out
        // even if their rules forbid TLE.
        if (!must_not_time_out(s) || !s.for_time_limit || s.folder != "accepted") {
            continue;
        }
        if (!build(s.prog)) {
            return std::nullopt;
        }
        for (const case_run& r : judge_all(runner_of(s.prog), derive_cap_seconds, derive_cap_seconds)) {
            // A limit drawn from a solution that fails its own package would mean nothing, so the
            // first such case ends the attempt with no limit.
            if (r.verdict != "AC") {
                log_.fail(s.prog.path + " does not pass its own package's case (" + r.verdict + ": " + r.message + ")");
                return std::nullopt;
            }
            t_ac = std::max(t_ac, r.time);
        }
        any = true;
    }
    // Without a usable submission t_ac would still be 0 and the formula would give one step, a
    // limit with nothing behind it.
    if (!any) {
        return std::nullopt;
    }
    const double step = version_ == "legacy" ? 1.0 : resolution_;
    // Must stay the same formula as in judge_submissions, or a candidate would be judged by
    // another limit than the one --verify reports.
    return std::max(step, std::ceil(t_ac * multiplier_ / step - 1e-9) * step);
}

int package_reader::judge_candidate()
{
    // Before the time limit is sought, because deriving it judges the accepted submissions with
    // this validator.
    if (output_validator_ && !build(*output_validator_)) {
        std::fprintf(stderr, "%s: the package's output validator cannot be built: %s\n", tool, log_.first_failure().c_str());
        return 2;
    }
    const auto limit = time_limit_for_candidate();
    if (!limit) {
        std::fprintf(stderr, "%s: no time limit: the package gives none, and its accepted submissions cannot set one%s%s\n",
                     tool, log_.failed() ? ": " : "", log_.first_failure().c_str());
        return 2;
    }
    // The empty working folder leaves the candidate in the user's current one, so relative paths
    // in its command line keep their meaning.
    const runner cand{{"/bin/sh", "-c", reports::shell_command(s_.candidate)}, ""};
    std::vector<std::vector<std::string>> rows;
    std::size_t failed = 0, first = tests_.size();
    std::vector<case_run> runs;
    for (std::size_t i = 0; i < tests_.size(); ++i) {
        std::fprintf(stderr, "%s: test %zu of %zu, %s (%zu done, %zu not accepted)\n", tool, i + 1, tests_.size(),
                     tests_[i].name.c_str(), i, failed);
        // As for submissions, the cap lies a little above the limit: for 2 s it is 2.09 s, so that
        // a run just over the limit is measured and not only cut.
        runs.push_back(judge_case(cand, tests_[i], *limit, *limit * 1.02 + 0.05));
        // The judge's side has failed, so the run ends with status 2 and no result is printed for
        // the candidate.
        if (runs.back().verdict == "JE") {
            std::fprintf(stderr, "%s: %s: %s\n", tool, tests_[i].name.c_str(), runs.back().message.c_str());
            return 2;
        }
        // The && keeps accepted tests from raising the count, and the old value of 0 picks out the
        // first failure.
        if (runs.back().verdict != "AC" && failed++ == 0) {
            first = i;
        }
    }
    std::printf("%s on %zu tests of the package %s (%s); time limit %s s (%s), memory limit %s MiB\n",
                s_.candidate.c_str(), tests_.size(), root_.filename().c_str(), version_.c_str(),
                seconds_shown(*limit).c_str(),
                s_.given_time_limit > 0 || yaml_time_limit_ > 0 ? "given" : "from its accepted submissions",
                seconds_shown(memory_mib_).c_str());
    const std::vector<std::string> head = {"test", "verdict", "time", "memory"};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // A time-out is shown as the limit with '>' before it, such as ">2.00", because the
        // measured figure depends on when the run was stopped.
        rows.push_back({tests_[i].name, runs[i].verdict,
                        (runs[i].verdict == "TLE" ? ">" : "") + reports::fixed(std::min(runs[i].time, *limit), 2),
                        reports::mib_text(runs[i].peak_kib)});
    }
    std::fputs(reports::columns(head, rows, 2).c_str(), stdout);   // from the time on, the figures
    if (failed == 0) {
        std::printf("result: AC (all %zu tests accepted; times in seconds)\n", runs.size());
        return 0;
    }
    // `first` is a valid index here, since at least one test has failed.
    std::printf("result: %s (%zu of %zu tests not accepted; first: %s: %s)\n", runs[first].verdict.c_str(), failed,
                runs.size(), tests_[first].name.c_str(), shown_name(runs[first].message).c_str());
    return 1;
}

// ---- the command line

// A scratch folder of its own, removed at the end unless the user named it.
class scratch_folder {
public:
    // Leaves path() empty when no fresh folder could be made; the caller has to test for that.
    explicit scratch_folder(const std::string& given)
    {
        if (!given.empty()) {
            std::error_code ec;
            fs::create_directories(given, ec);
            // Made absolute because the programs are started from other working folders, where a
            // relative path would lead elsewhere.
            path_ = fs::absolute(given, ec).lexically_normal().string();
            return;
        }
        const char* tmp = std::getenv("TMPDIR");
        // TMPDIR is used only as an absolute path without '=', as build paths below it are handed
        // to env as the program to run. Otherwise /tmp is taken.
        std::string base = tmp && *tmp == '/' && !std::strchr(tmp, '=') ? tmp : "/tmp";
        std::string pattern = base + "/solver-judge-XXXXXX";
        // mkdtemp replaces the X's in place, so afterwards `pattern` holds the real name. The
        // folder is owned only once it has been made.
        if (mkdtemp(pattern.data())) {
            path_ = pattern;
            owned_ = true;
        }
    }
    ~scratch_folder()
    {
        // A folder named by the user is left alone, with its builds, for the next run to reuse.
        if (owned_) {
            std::error_code ec;
            fs::remove_all(path_, ec);
        }
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool owned_ = false;
};

// Tells the mode through `verify` and the rest through the result; whatever is wrong with the
// arguments is thrown as a usage_error.
settings parse(int argc, char** argv, bool& verify)
{
    // The mode flags take no value and may stand anywhere, so they are taken out before the rest
    // goes to the shared parser. The program's name stays in place 0, as in argv.
    std::vector<char*> rest{argv[0]};
    int modes = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--verify" || a == "--package") {
            verify = a == "--verify";
            ++modes;
        } else {
            rest.push_back(argv[i]);
        }
    }
    // Counts occurrences, so a flag given twice is refused just as the two together are.
    if (modes != 1) {
        throw cli::usage_error{"--verify and --package exclude each other, and each is given once"};
    }
    const cli::arguments a = cli::parse_arguments(static_cast<int>(rest.size()), rest.data(), {"time-limit", "scratch"});
    settings s;
    const std::size_t wanted = verify ? 1 : 2;
    if (a.words.size() != wanted) {
        throw cli::usage_error{verify ? "--verify takes one DIR, the package's folder"
                                      : "--package takes DIR, the package's folder, and CANDIDATE"};
    }
    s.dir = a.words[0];
    if (!verify) {
        s.candidate = cli::candidate_command(a.words[1]);
    }
    if (const auto t = a.option("time-limit")) {
        s.given_time_limit = cli::parse_seconds(*t, "--time-limit");
    }
    if (const auto d = a.option("scratch")) {
        // The folder becomes part of the paths given to env, which would read a word with '=' as
        // an assignment and not as a program.
        if (d->empty() || d->find('=') != std::string::npos) {
            throw cli::usage_error{"--scratch needs a folder whose path has no '='"};
        }
        s.scratch = *d;
    }
    return s;
}

std::string help_text()
{
    return "usage: solver-judge --verify DIR [--time-limit SECONDS] [--scratch FOLDER]\n"
           "       solver-judge --package DIR CANDIDATE [--time-limit SECONDS] [--scratch FOLDER]\n"
           "\n"
           "--verify checks the problem package in DIR, in either version of the problem package\n"
           "format (legacy when problem.yaml has no problem_format_version, or 2025-09): its\n"
           "layout, problem.yaml's keys, file names and text rules, every input against every\n"
           "input validator, every answer against the output validator (or the default token\n"
           "comparison), and every submission, built from its source (c++, python3, build/run\n"
           "scripts) and judged on every case, against its folder's verdicts and submissions.yaml.\n"
           "The time limit is derived from the submissions, with its margins. One line per check.\n"
           "\n"
           "--package judges CANDIDATE (one command line for /bin/sh) on the package's own cases,\n"
           "sample/ then secret/, with its output validator and limits.\n"
           "\n"
           "  --time-limit SECONDS     the time limit, checked (--verify) or used, instead of\n"
           "                           the package's own or the one derived from its submissions\n"
           "  --scratch FOLDER         build there, and keep the builds to reuse while their\n"
           "                           sources are unchanged (default: a fresh folder, removed)\n"
           "\n"
           "Exit status: 0 every check holds (every test accepted), 1 not, 2 bad arguments or a\n"
           "package that cannot be read. The README's section for problem setters has more.\n";
}

}  // namespace

// Returns -1 when neither mode is asked for, so that the caller can go on with its other modes;
// any other value is the exit status.
int run_if_asked(int argc, char** argv)
{
    bool asked = false, help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        asked = asked || a == "--verify" || a == "--package";
        help = help || a == "--help" || a == "-h";
    }
    if (!asked) {
        return -1;
    }
    // Answered before the arguments are parsed, so that help can be had without a folder or a
    // candidate.
    if (help) {
        const std::string text = help_text();
        // The flush is part of the test, as a full disk or a closed pipe may show only when the
        // buffer is written out.
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
            std::fprintf(stderr, "%s: cannot write: %s\n", tool, std::strerror(errno));
            return 2;
        }
        return 0;
    }
    settings s;
    bool verify = false;
    try {
        s = parse(argc, argv, verify);
    } catch (const cli::usage_error& e) {
        return cli::usage_failure(tool, e);
    }
    support::start_launcher();
    support::handle_ending_signals();
    // Made before the reader and kept to the end of the function, so a fresh folder outlives all
    // the runs in it and is removed on every return below.
    const scratch_folder scratch(s.scratch);
    if (scratch.path().empty()) {
        std::fprintf(stderr, "%s: cannot make a scratch folder: %s\n", tool, std::strerror(errno));
        return 2;
    }
    // The log prints its lines for --verify alone; with --package, standard output is left to the
    // table of results.
    check_log log(verify);
    package_reader p(s, log);
    p.scratch_dir = scratch.path();
    if (!p.read()) {
        // A package refused by a check is a failed verification, status 1. When nothing was
        // logged, the folder or problem.yaml could not be read at all; that was told on stderr and
        // gives 2.
        if (verify && log.failed()) {
            std::printf("result: %d of %d checks fail; the package cannot be read further\n", log.failed(), log.total());
            return 1;
        }
        if (!verify && log.failed()) {
            std::fprintf(stderr, "%s: cannot read the package: %s\n", tool, log.first_failure().c_str());
        }
        return 2;
    }
    if (!verify) {
        const int status = p.judge_candidate();
        std::fflush(stdout);
        return status;
    }
    p.check_text_rules();
    // The result is not needed here: failures are in the log already, and the checks below leave
    // out or report what is not ready.
    p.build_all();
    p.check_inputs();
    p.check_answers();
    p.judge_submissions();
    if (log.failed() == 0) {
        std::printf("result: all %d checks hold\n", log.total());
    } else {
        std::printf("result: %d of %d checks fail; first: %s\n", log.failed(), log.total(), log.first_failure().c_str());
    }
    // A report that could not be written must not end with status 0. ferror also catches an
    // earlier write that failed although this last flush went through.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "%s: cannot write the report: %s\n", tool, std::strerror(errno));
        return 2;
    }
    return log.failed() == 0 ? 0 : 1;
}

}  // namespace package_tool
