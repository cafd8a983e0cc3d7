// solver-judge --verify and --package on a small hand-made package (a sum of at most ten
// integers: a C++ input validator, a C++ output validator, accepted submissions in
// Python and C++, a wrong, a slow and a crashing one), in both versions of the format,
// written into a scratch folder outside the source tree: clean, it verifies with every
// check holding; each planted fault fails the verifier with a line naming it. The
// builds are kept in one scratch folder per test, so each program is compiled once.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "support.hpp"
#include "tool_run.hpp"

namespace {

namespace fs = std::filesystem;

using files = std::map<std::string, std::string>;

// Reads all of standard input, then consumes it with number(after), which takes one integer and
// exactly the one byte that must follow it. A leading zero is found at the first digit: "-05" is
// refused because t[1] is '0' and its size 3 exceeds 2; "-0" passes that test and so has its own.
// The limit of 6 characters comes before atol, so the conversion cannot overflow. "2\n1 2 3\n"
// fails since the second value must be followed by a newline, and a CR fails as a bad separator.
// Exit 42 accepts, 43 refuses.
const std::string validator_source = R"(// n (1 <= n <= 10) on the first line, then n integers of at most 1000 in magnitude.
#include <cstdio>
#include <cstdlib>
#include <string>

static std::string in;
static std::size_t at = 0;

[[noreturn]] static void refuse(const char* why) { std::printf("%s\n", why); std::exit(43); }

static long number(char after)
{
    std::size_t from = at;
    if (at < in.size() && in[at] == '-') ++at;
    while (at < in.size() && in[at] >= '0' && in[at] <= '9') ++at;
    std::string t = in.substr(from, at - from);
    if (t.empty() || t == "-" || t.size() > 6 || (t[t[0] == '-'] == '0' && t.size() > std::size_t(1 + (t[0] == '-'))) || t == "-0")
        refuse("not an integer in canonical form");
    if (at >= in.size() || in[at] != after) refuse("bad separator");
    ++at;
    return std::atol(t.c_str());
}

int main()
{
    int c;
    while ((c = std::getchar()) != EOF) in += char(c);
    long n = number('\n');
    if (n < 1 || n > 10) refuse("n is out of 1..10");
    for (long i = 0; i < n; ++i) {
        long a = number(i + 1 < n ? ' ' : '\n');
        if (a < -1000 || a > 1000) refuse("a value is out of -1000..1000");
    }
    if (at != in.size()) refuse("something after the last line");
    return 42;
}
)";

// Extraction with >> skips white space, so "  7" without a newline is accepted, while a second
// token is refused. argv[3] is joined directly to the file name, so it must end in a slash. Status
// 1 marks a bad call or an unreadable answer, distinct from the verdicts 42 and 43. Tests look for
// the wording "the sum is 7, not 3", so the message and those expectations change together.
const std::string checker_source = R"(// The team's output must be the one integer of the answer.
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 4) return 1;
    std::ifstream ans(argv[2]);
    std::ofstream message(std::string(argv[3]) + "judgemessage.txt");
    long expected = 0, got = 0;
    if (!(ans >> expected)) return 1;
    if (!(std::cin >> got)) { message << "no integer\n"; return 43; }
    std::string more;
    if (std::cin >> more) { message << "more than one integer\n"; return 43; }
    if (got != expected) { message << "the sum is " << expected << ", not " << got << "\n"; return 43; }
    return 42;
}
)";

// v[0] is the count n, so the sum starts at v[1]: "2\n3 4\n" gives 7.
const std::string sum_py = "import sys\nv = sys.stdin.read().split()\nprint(sum(int(x) for x in v[1:]))\n";

// The package of the sum problem, in either version.
files sum_package(bool legacy)
{
    // The sample and the three secret cases make the 4 tests that the judge's output counts. Each
    // faulty submission depends on their values: first.py prints only the first value, right for
    // 01-one (-5) but wrong for the other three; spin.py loops only at 11 tokens, which is 02-ten
    // (n and ten values); positive.py passes the sample and trips its assertion wherever a value
    // is zero or less. Changing a case can therefore change which verdicts these programs earn.
    files f = {
        {"data/sample/01-two.in", "2\n3 4\n"},
        {"data/sample/01-two.ans", "7\n"},
        {"data/secret/01-one.in", "1\n-5\n"},
        {"data/secret/01-one.ans", "-5\n"},
        {"data/secret/01-one.desc", "one negative value\n"},
        {"data/secret/02-ten.in", "10\n1000 1000 1000 1000 1000 -1000 -1000 1 2 3\n"},
        {"data/secret/02-ten.ans", "3006\n"},
        {"data/secret/group/03-mixed.in", "3\n-1 0 1\n"},
        {"data/secret/group/03-mixed.ans", "0\n"},
        {"data/invalid_input/01-zero.in", "0\n\n"},
        {"data/invalid_input/02-extra.in", "2\n1 2 3\n"},
        {"data/invalid_input/03-crlf.in", "1\r\n5\r\n"},
        {"data/valid_output/01-blanks.in", "2\n3 4\n"},
        {"data/valid_output/01-blanks.ans", "7\n"},
        {"data/valid_output/01-blanks.out", "  7"},
        {"data/invalid_output/01-off.in", "2\n3 4\n"},
        {"data/invalid_output/01-off.ans", "7\n"},
        {"data/invalid_output/01-off.out", "8\n"},
        {"input_validators/validate/validate.cpp", validator_source},
        {"submissions/accepted/sum.py", sum_py},
        {"submissions/accepted/sum.cpp",
         "#include <iostream>\nint main() { long n, a, s = 0; std::cin >> n; while (n-- && std::cin >> a) s += a; "
         "std::cout << s << '\\n'; }\n"},
        {"submissions/wrong_answer/first.py", "import sys\nv = sys.stdin.read().split()\nprint(v[1])\n"},
        {"submissions/time_limit_exceeded/spin.py",
         "import sys\nv = sys.stdin.read().split()\nwhile len(v) == 11:\n    pass\nprint(sum(int(x) for x in v[1:]))\n"},
        {"submissions/run_time_error/positive.py",
         "import sys\nv = [int(x) for x in sys.stdin.read().split()]\nassert min(v[1:]) > 0\nprint(sum(v[1:]))\n"},
        {"generators/README.md", "Written by hand.\n"},
    };
    if (legacy) {
        // "validation: custom" goes with the checker under output_validators/. The multiplier 5 is
        // what the clean test looks for as "x 5" in the line on the time limit.
        f["problem.yaml"] = "name: Sum\nuuid: 3f0c8a52-6a3e-4b8e-9d7a-1c2b3d4e5f60\nauthor: The suite's tests\n"
                            "license: cc by\nrights_owner: The suite's tests\nlimits:\n  time_multiplier: 5\n"
                            "  time_safety_margin: 2\nvalidation: custom\n";
        f["problem_statement/problem.en.tex"] = "\\problemname{Sum}\nPrint the sum of $n$ integers.\n";
        f["output_validators/sum/sum.cpp"] = checker_source;
    } else {
        // This version names the checker by its folder, output_validator/, without a validation
        // key. ac_to_time_limit 2.0 appears as "x 2" in the verifier's line on the time limit.
        f["problem.yaml"] = "problem_format_version: 2025-09\nname: Sum\nuuid: 3f0c8a52-6a3e-4b8e-9d7a-1c2b3d4e5f60\n"
                            "credits:\n  authors: The suite's tests\nlicense: cc by\nrights_owner: The suite's tests\n"
                            "limits:\n  time_multipliers:\n    ac_to_time_limit: 2.0\n    time_limit_to_tle: 1.5\n";
        f["statement/problem.en.md"] = "# Sum\n\nPrint the sum of $n$ integers.\n";
        f["output_validator/sum.cpp"] = checker_source;
        // A submission of build and run scripts, as the 2025-09 version allows.
        f["submissions/accepted/scripted/build"] = "#!/bin/sh\ncp sum.py built.py\n";
        // built.py exists only once the build script has copied it from sum.py, so this submission
        // works only if build runs before run, in the same folder.
        f["submissions/accepted/scripted/run"] = "#!/bin/sh\nexec python3 built.py\n";
        f["submissions/accepted/scripted/sum.py"] = sum_py;
        // On the sample first.py prints 3 where 7 is right, so the message here is the text the
        // checker writes for that case.
        f["submissions/submissions.yaml"] = "wrong_answer/first.py:\n  sample/*:\n    required: [WA]\n"
                                            "  message: \"the sum is 7, not 3\"\n";
    }
    return f;
}

// A scratch folder for one test: the package goes to WORK/sum, the builds to WORK/builds.
class work_folder {
public:
    // The process id keeps test processes running at the same time out of each other's folders.
    explicit work_folder(const std::string& name) : path_(::testing::TempDir() + name + "." + std::to_string(getpid()))
    {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    // Paths from package() and path() are good only while this object lives. Pass it by reference,
    // as verify() does: a copy would remove the folder when it is destroyed.
    ~work_folder() { fs::remove_all(path_); }
    const std::string& path() const { return path_; }

    // Writes the package afresh at WORK/sum; its path.
    std::string package(const files& f) const
    {
        const std::string dir = path_ + "/sum";
        // Every package of a test goes to the same path, so without this a file planted for one
        // fault would still be there for the next. The builds lie beside this folder, not in it,
        // and survive.
        fs::remove_all(dir);
        for (const auto& [name, bytes] : f) {
            fs::create_directories(fs::path(dir + "/" + name).parent_path());
            // Binary mode keeps the planted CR bytes as they are, and the temporary stream closes
            // at the end of the statement, so the bytes are written out before a tool reads them.
            std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
        }
        return dir;
    }

private:
    std::string path_;
};

// Runs the verifier with its scratch folder beside the package, so that builds outlast each
// rewrite by package(). Extra options such as {"--time-limit", "1"} go last.
support::run_result verify(const work_folder& w, const std::string& dir, std::vector<std::string> more = {})
{
    std::vector<std::string> args = {"--verify", dir, "--scratch", w.path() + "/builds"};
    args.insert(args.end(), more.begin(), more.end());
    return tool_run::run("solver-judge", args);
}

std::vector<std::string> failing_lines(const std::string& out) { return tool_run::lines_starting(out, "FAIL "); }

TEST(PackageVerify, CleanPackageVerifiesInBothVersions)
{
    const work_folder w("package-verify-clean");
    for (const bool legacy : {true, false}) {
        SCOPED_TRACE(legacy ? "legacy" : "2025-09");
        const support::run_result r = verify(w, w.package(sum_package(legacy)));
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(failing_lines(r.out), std::vector<std::string>{}) << r.out;
        EXPECT_NE(r.out.find("ok   submission: submissions/time_limit_exceeded/spin.py: "), std::string::npos) << r.out;
        if (!legacy) {
            EXPECT_NE(r.out.find("ok   build: submissions/accepted/scripted (build/run scripts)\n"), std::string::npos) << r.out;
        }
        // The limit depends on the machine's speed; how it was made does not.
        EXPECT_NE(r.out.find(legacy ? " x 5, rounded up to whole seconds); limit / slowest = "
                                    : " x 2, rounded up to a multiple of 1 s); limit / slowest = "),
                  std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\nresult: all "), std::string::npos) << r.out;
        EXPECT_EQ(r.err, "");
    }
}

// Each fault is laid over a fresh copy of the clean legacy package, so faults do not add up and
// their order does not matter.
TEST(PackageVerify, EachPlantedFaultFailsWithItsLine)
{
    struct fault {
        const char* name;
        files changed;                      // files replaced or added ("" removes one)
        std::vector<std::string> lines;     // for each, a failing line must hold it
        // Left out by the faults that need no option; only the timeout case sets one, to fix the
        // limit at 1 s.
        std::vector<std::string> options = {};   // more options for --verify
    };
    // Reads neither the answer nor the output, so it accepts both the stored wrong output and the
    // answers of first.py; that one change is why its fault expects two lines.
    const std::string always_accepts = "int main() { return 42; }\n";
    // The data around a fault is kept right so that the wanted line has one cause: eleven ones do
    // sum to 11, so only n breaks a rule. The bytes C0 AF are an overlong form that UTF-8 forbids.
    // "1\n5\n" is a valid input filed under invalid_input. The unknown key can simply be appended
    // because the legacy problem.yaml ends in a newline, which puts it at the top level.
    const std::vector<fault> faults = {
        {"an input outside a limit",
         {{"data/secret/04-eleven.in", "11\n1 1 1 1 1 1 1 1 1 1 1\n"}, {"data/secret/04-eleven.ans", "11\n"}},
         {"FAIL input: data/secret/04-eleven.in: input validator input_validators/validate refuses it (exit 43): n is out of 1..10"}},
        {"a missing final newline", {{"data/secret/01-one.ans", "-5"}},
         {"FAIL text: data/secret/01-one.ans has no newline at the end"}},
        {"the other text rules",
         {{"data/secret/01-one.desc", "\xEF\xBB\xBFone negative value\n"},
          {"generators/README.md", "Written\r\nby hand.\r\n"},
          {"problem_statement/problem.en.tex", "\\problemname{Sum}\nPrint \xC0\xAF.\n"}},
         {"FAIL text: data/secret/01-one.desc starts with a byte-order mark",
          "FAIL text: generators/README.md has a carriage return (CR) on line 1",
          "FAIL text: problem_statement/problem.en.tex is not UTF-8"}},
        {"an invalid input the validator accepts", {{"data/invalid_input/04-fine.in", "1\n5\n"}},
         {"FAIL invalid input: data/invalid_input/04-fine.in is accepted by every input validator"}},
        {"a wrong answer that passes everything", {{"submissions/wrong_answer/first.py", sum_py}},
         {"FAIL submission: submissions/wrong_answer/first.py: no case gets WA; wrong_answer/ needs one"}},
        {"an accepted submission that times out",
         {{"submissions/accepted/slow.py", "while True:\n    pass\n"}},
         {"FAIL submission: submissions/accepted/slow.py: TLE on sample/01-two (over the time limit of 1 s); accepted/ "
          "permits only AC"},
         {"--time-limit", "1"}},
        {"an output validator that accepts a wrong answer",
         {{"output_validators/sum/sum.cpp", always_accepts}},
         {"FAIL invalid output: data/invalid_output/01-off.out is accepted by the output validator output_validators/sum, "
          "which must refuse it",
          "FAIL submission: submissions/wrong_answer/first.py: no case gets WA"}},
        {"a file name that breaks the rules", {{"generators/-notes.txt", "x\n"}},
         {"FAIL names: generators/-notes.txt: a file name is"}},
        {"an unknown key", {{"problem.yaml", sum_package(true)["problem.yaml"] + "time_limit: 2\n"}},
         {"FAIL problem.yaml: unknown key 'time_limit' for the legacy version"}},
    };
    const work_folder w("package-verify-faults");
    for (const fault& f : faults) {
        SCOPED_TRACE(f.name);
        // The slow and the crashing submission cost time and take part in no fault here.
        files package = sum_package(true);
        package.erase("submissions/time_limit_exceeded/spin.py");
        package.erase("submissions/run_time_error/positive.py");
        for (const auto& [name, bytes] : f.changed) {
            package[name] = bytes;
        }
        const support::run_result r = verify(w, w.package(package), f.options);
        // 1 means that checks failed; a package that cannot be read gives 2, as the last test of a
        // missing folder shows.
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        const std::vector<std::string> failing = failing_lines(r.out);
        // A wanted text may be just part of a line, and further FAIL lines are allowed, since one
        // fault can upset several checks.
        for (const std::string& line : f.lines) {
            EXPECT_TRUE(std::any_of(failing.begin(), failing.end(),
                                    [&](const std::string& l) { return l.find(line) != std::string::npos; }))
                << "wanted a line with: " << line << "\n" << r.out;
        }
        EXPECT_NE(r.out.find("\nresult: "), std::string::npos) << r.out;
    }
}

// A symbolic link would let a package reach outside its folder: it is refused before
// anything is read or run.
TEST(PackageVerify, LinksAreRefusedBeforeAnythingRuns)
{
    const work_folder w("package-verify-links");
    const std::string dir = w.package(sum_package(true));
    // Added after package(), which writes only regular files. The cleanup removes the link itself,
    // not the file it points to.
    fs::create_symlink("/etc/passwd", dir + "/data/secret/04-passwd.in");
    const support::run_result r = verify(w, dir);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("FAIL files: data/secret/04-passwd.in is a symbolic link"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(w.path() + "/builds/builds")) << "something was built";
}

TEST(PackageVerify, CandidateIsJudgedWithThePackagesOwnDataAndChecker)
{
    const work_folder w("package-judge");
    const std::string dir = w.package(sum_package(true));
    const std::string scratch = w.path() + "/builds";
    const std::string first = dir + "/submissions/wrong_answer/first.py";
    // The accepted submissions set the limit (whole seconds, as fast as the machine is);
    // the wrong one fails on the sample, as the package's own checker explains.
    support::run_result r = tool_run::run("solver-judge", {"--package", dir, "python3 " + first, "--scratch", scratch});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("on 4 tests of the package sum (legacy); time limit "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" s (from its accepted submissions), memory limit 2048 MiB\n"), std::string::npos) << r.out;
    // first.py prints 3, -5, 1000 and -1 where 7, -5, 3006 and 0 are right, so three of four fail,
    // and the sample, being judged first, supplies the explanation.
    EXPECT_NE(r.out.find("result: WA (3 of 4 tests not accepted; first: sample/01-two: the sum is 7, not 3)"),
              std::string::npos) << r.out;
    r = tool_run::run("solver-judge", {"--package", dir, "python3 " + dir + "/submissions/accepted/sum.py", "--scratch",
                                       scratch});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("result: AC (all 4 tests accepted"), std::string::npos) << r.out;
    // Without an output validator the default comparison holds: case and white space are free.
    files plain = sum_package(true);
    plain.erase("output_validators/sum/sum.cpp");
    // The key has to change along with the checker's removal, as "custom" calls for one. This text
    // also drops the limits.
    plain["problem.yaml"] = "name: Sum\nvalidation: default\n";
    // This overwrites the first package: dir and plain_dir are the same path from here on.
    const std::string plain_dir = w.package(plain);
    // The candidate ignores its input and prints 7 with stray white space. That matches the
    // sample's answer but not -5, 3006 or 0, so the sample is AC while the run as a whole exits
    // with 1.
    r = tool_run::run("solver-judge", {"--package", plain_dir, "--time-limit", "2", "printf ' 7\\n\\n'", "--scratch",
                                       scratch});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("\nsample/01-two          AC "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("time limit 2 s (given)"), std::string::npos) << r.out;
    // Bad command lines.
    EXPECT_TRUE(tool_run::usage_error("solver-judge", tool_run::run("solver-judge", {"--package", dir})));
    EXPECT_TRUE(tool_run::usage_error("solver-judge", tool_run::run("solver-judge", {"--verify", dir, "--package", dir, "x"})));
    const support::run_result missing = tool_run::run("solver-judge", {"--verify", w.path() + "/none"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("solver-judge: cannot read the package"), std::string::npos) << missing.err;
}

// The README's session for setters: its commands, run in a scratch folder after the
// instance-gen --package session before it (which writes the package they use), print
// what it shows, the figures of the day (times, limits, counts) and the column widths
// they set left out.
std::string without_figures(const std::string& text)
{
    // Each number, with a leading > or = and a trailing " MiB" if present, becomes one #, and so
    // does each run of spaces: "limit 2048 MiB" turns into "limit##". Digits inside names go too,
    // so "01-two" compares as "#-two".
    static const std::regex figures(R"(>?=?[0-9]+(\.[0-9]+)?( MiB)?| +)");
    return std::regex_replace(text, figures, "#");
}

TEST(PackageVerify, ReadmeSessionIsRealOutput)
{
    const work_folder w("package-verify-readme");
    const auto before = tool_run::readme_session("package-session", "instance-gen");
    const auto commands = tool_run::readme_session("verify-session", "solver-judge");
    ASSERT_FALSE(before.empty()) << "the README's package session was not found";
    ASSERT_GE(commands.size(), 2u) << "the README's verify session was not found";
    const std::string tools = support::program_path("solver-judge");
    const std::string bin = tools.substr(0, tools.rfind('/'));
    auto run_here = [&](const std::string& command) {
        // The built tools come first on PATH, so the README's bare command names find them. The
        // assignment stands before the command and thus covers only the first simple command of a
        // line.
        return support::run_process({"/bin/sh", "-c", "cd '" + w.path() + "' && PATH='" + bin + "':\"$PATH\" " + command},
                                    "");
    };
    // Only the first command of the earlier session is run, for the package it writes; the ASSERT
    // stops here if it fails, as the later commands need that package.
    const support::run_result made = run_here(before.front().command);
    ASSERT_EQ(made.status, 0) << before.front().command << "\n" << made.err;
    for (const tool_run::session_command& c : commands) {
        const support::run_result r = run_here(c.command);
        // Only standard output is compared; standard error is shown to explain a mismatch.
        EXPECT_EQ(without_figures(r.out), without_figures(c.shown)) << c.command << "\nstderr: " << r.err;
    }
}

}  // namespace
