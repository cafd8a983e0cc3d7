// solver-stress as a user runs it: it catches a planted wrong solution of every room and
// shrinks the instance to a few dozen numbers on which the two really differ, finds no
// difference between the suite's programs where they agree, compares tokens (bytes with
// --exact) and shows where answers differ, reports a candidate that fails before reading
// as such, classifies runs by their wait status, reports time-outs as time-outs, kills a
// candidate's whole process group at the time limit and on SIGINT/SIGTERM/SIGHUP, checks
// its own writes, gives one outcome for any --jobs, and answers bad arguments with one
// line and status 2.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "toolkit/problems.hpp"
#include "toolkit/rng.hpp"
#include "tube_sort/problem/package.hpp"
#include "support.hpp"
#include "tool_run.hpp"

namespace {

std::string quoted(const std::string& path) { return "'" + path + "'"; }

std::string temp_path(const std::string& name)
{
    return ::testing::TempDir() + name + "." + std::to_string(getpid());
}

// The instance of a report, from its reproduce line: what its printf command writes.
std::string reported_instance(const std::string& report)
{
    const auto at = report.find("\nreproduce:\n    ");
    if (at == std::string::npos) {
        return "";
    }
    const auto start = at + std::string("\nreproduce:\n    ").size();
    const std::string line = report.substr(start, report.find('\n', start) - start);
    if (line.rfind("sh -c ", 0) == 0) {   // a large case: "sh -c CANDIDATE < 'folder/case.in'"
        return support::run_process({"/bin/sh", "-c", "cat " + line.substr(line.rfind(" < ") + 3)}, "").out;
    }
    const auto pipe = line.rfind(" | sh -c ");
    return support::run_process({"/bin/sh", "-c", line.substr(0, pipe)}, "").out;
}

// The line of `text` that starts with `prefix`, or "".
std::string line_starting(const std::string& text, const std::string& prefix)
{
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(prefix, 0) == 0) {
            return line;
        }
    }
    return "";
}

// A report without its times ("(0.002 s)"), which differ from run to run.
std::string without_times(std::string text)
{
    for (std::size_t at = 0; (at = text.find(" s)", at)) != std::string::npos;) {
        std::size_t b = at;
        while (b > 0 && (std::isdigit(static_cast<unsigned char>(text[b - 1])) || text[b - 1] == '.' ||
                         text[b - 1] == 'e' || text[b - 1] == '-')) {
            --b;
        }
        text.replace(b, at - b, "T");
        at = b + 3;
    }
    return text;
}

// A run's result without the progress lines solver-stress prints on standard error every
// two seconds ("solver-stress: 15 of 1000 cases, 7 per second", "solver-stress: shrinking:
// ..."): a run that ends in an error may take that long on a slow or sanitized build.
support::run_result without_progress(support::run_result r)
{
    const auto is_progress = [](const std::string& line) {
        const std::string tool = "solver-stress: ";
        if (line.rfind(tool, 0) != 0) {
            return false;
        }
        const std::string rest = line.substr(tool.size());
        const std::string rate = " per second";
        return rest.rfind("shrinking: ", 0) == 0 ||
               (rest.find(" cases, ") != std::string::npos && rest.size() > rate.size() &&
                rest.compare(rest.size() - rate.size(), rate.size(), rate) == 0);
    };
    std::istringstream in(r.err);
    std::string kept;
    for (std::string line; std::getline(in, line);) {
        if (!is_progress(line)) {
            kept += line + "\n";
        }
    }
    r.err = kept;
    return r;
}

std::size_t token_count(const std::string& text)
{
    std::istringstream in(text);
    std::size_t count = 0;
    for (std::string token; in >> token;) {
        ++count;
    }
    return count;
}

struct planted {
    const char* program;
    std::string candidate;
    std::vector<std::string> extra;
};

void PrintTo(const planted& p, std::ostream* os) { *os << p.program; }

class SolverStressPlanted : public ::testing::TestWithParam<planted> {};

TEST_P(SolverStressPlanted, FoundAndShrunkToAFewDozenNumbers)
{
    const planted& p = GetParam();
    std::vector<std::string> args = {p.program, p.candidate, "--cases", "3000", "--seed", "5"};
    args.insert(args.end(), p.extra.begin(), p.extra.end());
    const support::run_result r = tool_run::run("solver-stress", args);
    ASSERT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find(" fails: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\ninstance:\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n" + std::string(p.program) + " prints ("), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\ncandidate prints ("), std::string::npos) << r.out;

    // The reproduce line writes the instance exactly; it is small, and the two really
    // differ on it (for tube-sort: the candidate's moves do not sort it).
    const std::string instance = reported_instance(r.out);
    ASSERT_FALSE(instance.empty()) << r.out;
    EXPECT_LE(token_count(instance), 40u) << r.out;
    const auto t = *problems::find(p.program);
    const problems::verdict v = problems::judge(*t.program, instance);
    ASSERT_NE(v.kind, problems::verdict_kind::refused) << "the shrunk instance is not well-formed: " << v.text << "\n" << r.out;
    const support::run_result reference = support::run(p.program, instance);
    const support::run_result candidate = support::run_process({"/bin/sh", "-c", p.candidate}, instance);
    ASSERT_EQ(reference.status, 0);
    if (std::find(p.extra.begin(), p.extra.end(), "program") == p.extra.end()) {
        // The shrinker kept to the statement domain, the default.
        EXPECT_EQ(problems::into_statement(t, instance).value_or(""), instance) << "left the statement domain\n" << r.out;
    }
    if (std::string_view(p.program) == "tube-sort") {
        EXPECT_FALSE(tube_package::check_moves(instance, candidate.out).valid) << r.out;
    } else {
        EXPECT_NE(reference.out, candidate.out) << r.out;
    }
}

std::string bin(const char* name) { return quoted(support::program_path(name)); }

INSTANTIATE_TEST_SUITE_P(
    EveryRoom, SolverStressPlanted,
    ::testing::Values(planted{"rangexor-c", bin("planted-rangexor-no-spare-cells"), {"--domain", "program"}},
                      planted{"quadsplit-c", bin("planted-quadsplit-counts-corners"), {}},
                      planted{"window-sum", bin("planted-window-sum-int32"), {}},
                      planted{"minwindow", bin("planted-minwindow-wide-window"), {"--shape", "agree", "--size", "60"}},
                      planted{"tube-sort", bin("tube-sort") + " | " + bin("planted-tube-wrong-last-target"), {}},
                      planted{"ring-walk", bin("planted-ring-walk-no-wrap"), {}},
                      planted{"min-subsets", bin("planted-min-subsets-from-one"), {"--size", "12"}},
                      planted{"stamp-cover", bin("planted-stamp-cover-closed-edges"), {}}),
    [](const auto& info) { return tool_run::test_name(info.param.program); });

// The programs of the suite against each other where they must agree: no difference.
class SolverStressAgreeing : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(SolverStressAgreeing, NoDifference)
{
    const std::vector<std::string>& pair = GetParam();
    // Every 25th case is at the full size; a sanitized build among eight tests at once may
    // take longer than the default limit of 10 s there, and time is not what this checks.
    std::vector<std::string> args = {pair[0], bin(pair[1].c_str()), "--cases", "300", "--timeout", "120"};
    args.insert(args.end(), pair.begin() + 2, pair.end());
    const support::run_result r = tool_run::run("solver-stress", args);
    EXPECT_EQ(r.status, 0) << pair[0] << " vs " << pair[1] << "\n" << r.out << r.err;
    EXPECT_EQ(r.out.rfind("no difference in 300 cases", 0), 0u) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Pairs, SolverStressAgreeing,
                         ::testing::Values(std::vector<std::string>{"rangexor-c", "rangexor-d"},
                                           std::vector<std::string>{"rangexor-a", "rangexor-e"},
                                           std::vector<std::string>{"rangexor-b", "rangexor-a"},
                                           std::vector<std::string>{"rangexor-a", "rangexor-c", "--shape", "narrow"},
                                           std::vector<std::string>{"quadsplit-b", "quadsplit-c", "--size", "36"},
                                           std::vector<std::string>{"quadsplit-a", "quadsplit-b", "--shape", "even"},
                                           std::vector<std::string>{"minwindow", "window-sum", "--shape", "agree"}),
                         [](const auto& info) { return tool_run::test_name(info.param[0] + "_" + info.param[1]); });

// A failure that only a large instance shows: the shrinker makes its candidates one at
// a time, so it works through a few thousand values (once it held all of their some
// 40 n candidates at once, hundreds of MB at 2000 values). The candidate is window-sum
// itself below 2700 values and wrong above, so the shrunk instance stays large: the
// report shows its head and tail only, and the whole case is in the files it names.
TEST(SolverStress, ShrinksALargeFailingInstanceAndCapsTheReport)
{
    const std::string candidate = "f=$(mktemp); cat > \"$f\"; read n rest < \"$f\"; if [ \"$n\" -ge 2700 ]; "
                                  "then echo 1; else " + bin("window-sum") + " < \"$f\"; fi; rm -f \"$f\"";
    const support::run_result r = tool_run::run(
        "solver-stress", {"window-sum", candidate, "--size", "3000", "--shrink-runs", "30", "--jobs", "4"});
    ASSERT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("in 30 candidate runs (at most 30)"), std::string::npos) << r.out;
    EXPECT_LT(r.out.size(), 4 * 2048u + 2000) << "the report prints the whole instance";
    EXPECT_NE(r.out.find(" not shown)\n"), std::string::npos) << r.out;
    const std::string folder_line = line_starting(r.out, "the whole case: ");
    ASSERT_FALSE(folder_line.empty()) << r.out;
    const std::string instance = reported_instance(r.out);
    EXPECT_GE(token_count(instance), 2700u + 3) << r.out;
    const std::string folder = folder_line.substr(16, folder_line.find("/ (") - 16);
    EXPECT_EQ(support::run_process({"/bin/cat", folder + "/expected.out"}, "").out,
              support::run("window-sum", instance).out);
    support::run_process({"/bin/rm", "-r", folder}, "");
}

// --save writes the case, and its reproduce.sh runs the candidate on it.
TEST(SolverStress, SaveWritesTheCaseAndAScriptThatReproducesIt)
{
    const std::string folder = temp_path("stress_saved");
    const support::run_result r = tool_run::run(
        "solver-stress", {"window-sum", bin("planted-window-sum-int32"), "--save", folder, "--jobs", "2"});
    ASSERT_EQ(r.status, 1) << r.out << r.err;
    const auto file = [&](const std::string& name) {
        return support::run_process({"/bin/cat", folder + "/" + name}, "").out;
    };
    const std::string instance = reported_instance(r.out);
    EXPECT_EQ(file("case.in"), instance);
    EXPECT_EQ(file("expected.out"), support::run("window-sum", instance).out);
    EXPECT_EQ(file("got.out"), support::run("planted-window-sum-int32", instance).out);
    EXPECT_NE(file("expected.out"), file("got.out"));
    const support::run_result again = support::run_process({folder + "/reproduce.sh"}, "");
    EXPECT_EQ(again.out, file("got.out")) << again.err;
    support::run_process({"/bin/rm", "-r", folder}, "");
}

// --save never writes through a link standing at one of its file names: the run fails
// with one line, the link's target keeps its bytes, and none of the four files is left
// beside it (they appear together or not at all).
TEST(SolverStress, SaveRefusesALinkAtAFileName)
{
    const std::string folder = temp_path("stress_save_link");
    const std::string target = temp_path("stress_save_target");
    mkdir(folder.c_str(), 0755);
    std::ofstream(target) << "keep\n";
    ASSERT_EQ(symlink(target.c_str(), (folder + "/expected.out").c_str()), 0);
    const support::run_result r =
        tool_run::run("solver-stress", {"ring-walk", "cat >/dev/null; echo wrong", "--save", folder, "--shrink-runs", "0"});
    EXPECT_TRUE(tool_run::usage_error("solver-stress", without_progress(r))) << r.out << r.err;
    EXPECT_NE(r.err.find(folder + "/expected.out: it is a symbolic link"), std::string::npos) << r.err;
    EXPECT_EQ(support::run_process({"/bin/cat", target}, "").out, "keep\n");
    EXPECT_EQ(support::run_process({"/bin/ls", "-A", folder}, "").out, "expected.out\n");
    support::run_process({"/bin/rm", "-r", folder, target}, "");
}

// The most common contest bug of range-XOR, a sum kept in 32 bits, is found with no
// option: the small random cases never show it, the large ones (case 5 is the first)
// do, and the shrinker cuts the instance down within its budget.
TEST(SolverStress, LargeCasesFindA32BitSumByDefault)
{
    const std::string candidate = bin("rangexor-c") + " | " + bin("planted-rangexor-sum-int32");
    const support::run_result small =
        tool_run::run("solver-stress", {"rangexor-c", candidate, "--cases", "30", "--size", "300,40", "--jobs", "4"});
    EXPECT_EQ(small.status, 0) << small.out << small.err;
    const support::run_result r =
        tool_run::run("solver-stress", {"rangexor-c", candidate, "--cases", "30", "--shrink-runs", "60", "--jobs", "4",
                                        "--timeout", "120"});   // full-size cases: see NoDifference
    ASSERT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(r.out.rfind("case 5 of 30 fails: the answers differ\n", 0), 0u) << r.out;
    EXPECT_NE(line_starting(r.out, "  made by: ").find(" --large --domain statement"), std::string::npos) << r.out;
    const std::string instance = reported_instance(r.out);
    const auto t = *problems::find("rangexor-c");
    EXPECT_EQ(problems::into_statement(t, instance).value_or(""), instance);
    // The report's instance-gen command makes the case as it was generated.
    const std::string made_by = line_starting(r.out, "  made by: ").substr(std::string("  made by: instance-gen ").size());
    std::vector<std::string> args;
    std::istringstream words(made_by);
    for (std::string w; words >> w;) {
        args.push_back(w);
    }
    const std::string generated = tool_run::run("instance-gen", args).out;
    EXPECT_EQ(generated.substr(0, generated.find('\n')), "200000 50000");
}

// The default domain is the statement's: a bug that shows only on the programs' own
// edges (here ranges over the spare cells) is not reported, and --domain program finds it.
// The sizes are given, so no case is made at the full size: the planted solution costs
// n * q, which at the full size runs for seconds (more under the sanitizers).
TEST(SolverStress, StatementDomainByDefault)
{
    const std::string candidate = bin("planted-rangexor-no-spare-cells");
    const support::run_result statement =
        tool_run::run("solver-stress", {"rangexor-c", candidate, "--cases", "200", "--size", "300,40", "--jobs", "4"});
    EXPECT_EQ(statement.status, 0) << statement.out << statement.err;
    EXPECT_NE(statement.out.find(", the statement domain)"), std::string::npos) << statement.out;
    const support::run_result program =
        tool_run::run("solver-stress", {"rangexor-c", candidate, "--cases", "200", "--size", "300,40", "--domain", "program",
                                        "--jobs", "4"});
    EXPECT_EQ(program.status, 1) << program.out << program.err;
}

// min-subsets has 27 instances: all are run once, and the run says so.
TEST(SolverStress, SmallDomainEnumerated)
{
    const support::run_result all = tool_run::run("solver-stress", {"min-subsets", bin("min-subsets")});
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.out, "no difference on every instance of min-subsets's statement domain up to size 26: all 27 "
                       "enumerated, none sampled\n");
    const support::run_result wrong = tool_run::run("solver-stress", {"min-subsets", bin("planted-min-subsets-from-one")});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.out.find(" of 27 fails: "), std::string::npos) << wrong.out;
    // Fewer cases than instances: sampled.
    const support::run_result some = tool_run::run("solver-stress", {"min-subsets", bin("min-subsets"), "--cases", "5"});
    EXPECT_EQ(some.out.rfind("no difference in 5 cases", 0), 0u) << some.out;
}

// Where a shape narrows the domain the shrinker keeps to it, in the program domain too:
// bench-mixed promises ranges inside 1 .. n and values below 2^17.
TEST(SolverStress, ShrinkerKeepsTheShape)
{
    const support::run_result r = tool_run::run(
        "solver-stress", {"rangexor-c", bin("rangexor-c") + " | sed 's/^/1/'", "--shape", "bench-mixed", "--domain", "program",
                          "--size", "200,40", "--jobs", "4"});
    ASSERT_EQ(r.status, 1) << r.out << r.err;
    const std::string instance = reported_instance(r.out);
    // Each value below 2^17, each range within the values read.
    std::istringstream in(instance);
    long long n = 0, q = 0;
    in >> n >> q;
    for (long long i = 0; i < n; ++i) {
        long long v = 0;
        in >> v;
        EXPECT_TRUE(0 <= v && v < (1 << 17)) << r.out;
    }
    for (long long k = 0; k < q; ++k) {
        long long kind = 0, l = 0, rr = 0, x = 0;
        in >> kind >> l >> rr;
        EXPECT_TRUE(1 <= l && l <= rr && rr <= std::max(n, 1LL)) << r.out;
        if (kind != 1) {
            in >> x;
        }
        if (kind == 3) {
            char op = 0;
            in >> op;
        }
    }
}

// The shrinker keeps to minwindow's domain, the instances its 64-bit arithmetic computes
// exactly: from a huge instance whose two values near 2^62 are balanced by negative ones,
// dropping the negative ones gives sums beyond 64 bits, which minwindow refuses (and a
// shrinker that tried them would stop the run with status 2). The candidate is wrong
// on instances with two such values, right elsewhere; seeds 3 and 10 reach those cuts.
TEST(SolverStress, ShrinkerKeepsMinwindowsExactness)
{
    const std::string candidate = "f=$(mktemp); cat > \"$f\"; if [ \"$(tr ' ' '\\n' < \"$f\" | grep -cE '^[4-9][0-9]{18}$')\" "
                                  "-ge 2 ]; then echo 1; else " + bin("minwindow") + " < \"$f\"; fi; rm -f \"$f\"";
    for (const char* seed : {"3", "10"}) {
        const support::run_result r = tool_run::run(
            "solver-stress", {"minwindow", candidate, "--shape", "huge", "--seed", seed, "--cases", "300", "--jobs", "4"});
        EXPECT_EQ(r.status, 1) << "seed " << seed << "\n" << r.out << r.err;
        const std::string instance = reported_instance(r.out);
        EXPECT_NE(problems::judge(*problems::find("minwindow")->program, instance).kind, problems::verdict_kind::refused)
            << r.out;
    }
}

// A PROGRAM given by its path is found there.
TEST(SolverStress, ProgramByPath)
{
    const support::run_result r =
        tool_run::run("solver-stress", {support::program_path("ring-walk"), bin("ring-walk"), "--cases", "20"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

// Answers are compared as judges do: tokens by default, bytes with --exact, where the
// report shows the blanks that differ. The byte mode must not forgive trailing blanks.
TEST(SolverStress, TokensByDefaultBytesWithExact)
{
    struct row {
        const char* program;
        std::string candidate;
        const char* shown;   // what --exact's report says
    };
    const std::vector<row> rows = {
        {"window-sum", bin("window-sum") + "; echo", "empty lines at the end"},
        // A correct min-subsets that leaves out the trailing space after the last position.
        {"min-subsets", bin("min-subsets") + " | sed 's/ $//'", "min-subsets's line 2 ends with a blank, the candidate's does not"},
        {"ring-walk", bin("ring-walk") + " | tr -d '\\n'", "no newline at the end"},
        {"stamp-cover", bin("stamp-cover") + " | sed 's/$/\\r/'", "carriage returns (CR)"},
    };
    for (const row& c : rows) {
        const support::run_result tokens =
            tool_run::run("solver-stress", {c.program, c.candidate, "--cases", "40", "--size", "9"});
        EXPECT_EQ(tokens.status, 0) << c.candidate << "\n" << tokens.out << tokens.err;
        const support::run_result bytes =
            tool_run::run("solver-stress", {c.program, c.candidate, "--cases", "40", "--size", "9", "--exact"});
        EXPECT_EQ(bytes.status, 1) << c.candidate << "\n" << bytes.out << bytes.err;
        EXPECT_NE(bytes.out.find("fails: the answers differ (byte for byte, --exact)"), std::string::npos) << bytes.out;
        EXPECT_NE(bytes.out.find("first differing byte at line "), std::string::npos) << bytes.out;
        EXPECT_NE(bytes.out.find(c.shown), std::string::npos) << bytes.out;
    }
    // A token that differs is shown with where it is.
    const support::run_result r = tool_run::run("solver-stress", {"window-sum", "cat >/dev/null; echo 0 wrong"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("the candidate's goes on at line 1 with \"wrong\""), std::string::npos) << r.out;
}

// tube-sort's answers are replayed, not compared: a valid answer with another layout
// passes, one with two wasted moves passes with a note, and fails with --fewest.
TEST(SolverStress, TubeSortMovesReplayedAndCounted)
{
    const support::run_result blank = tool_run::run("solver-stress", {"tube-sort", bin("tube-sort") + "; echo", "--cases", "60"});
    EXPECT_EQ(blank.status, 0) << blank.out << blank.err;
    EXPECT_EQ(blank.out.find("note:"), std::string::npos) << blank.out;

    const std::string wasteful = bin("tube-sort") + " | " + bin("planted-tube-two-wasted-moves");
    const support::run_result info = tool_run::run("solver-stress", {"tube-sort", wasteful, "--cases", "60"});
    EXPECT_EQ(info.status, 0) << info.out << info.err;
    EXPECT_NE(info.out.find("the candidate's answers are valid but longer than tube-sort's; the first, case "),
              std::string::npos) << info.out;
    const std::string first = line_starting(info.out, "note: ");
    const auto at = first.find("case ");
    ASSERT_NE(at, std::string::npos) << info.out;
    // The counts said are the two runs' own: two more.
    const std::string counts = first.substr(first.find(": ", at) + 2);
    long long cand = 0, ref = 0;
    ASSERT_EQ(std::sscanf(counts.c_str(), "%lld moves against %lld", &cand, &ref), 2) << first;
    EXPECT_EQ(cand, ref + 2) << first;

    const support::run_result fewest = tool_run::run("solver-stress", {"tube-sort", wasteful, "--cases", "60", "--fewest"});
    EXPECT_EQ(fewest.status, 1) << fewest.out << fewest.err;
    EXPECT_NE(fewest.out.find("the candidate's answer is longer than tube-sort's ("), std::string::npos) << fewest.out;
}

// Each of --cases' cases runs, and --seed picks them: case 1 of seed S is made with the
// first number of S's sequence.
TEST(SolverStress, CasesAndSeedAreHonoured)
{
    for (const std::uint64_t seed : {1ULL, 7ULL}) {
        const support::run_result r = tool_run::run(
            "solver-stress", {"window-sum", "cat >/dev/null; echo wrong", "--cases", "1", "--seed", std::to_string(seed)});
        ASSERT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_EQ(r.out.rfind("case 1 of 1 fails: the answers differ\n", 0), 0u) << r.out;
        support::rng g(seed);
        EXPECT_NE(line_starting(r.out, "  made by: ").find(" --seed " + std::to_string(g.next()) + " "), std::string::npos)
            << r.out;
    }
}

// Parallel jobs report a failure as soon as it is known: the cases after it are ended
// at once (their process groups killed) rather than waited for, and those before it run
// to their end, so the case reported is still the first failing one by number. The
// candidate answers min-subsets' enumerated instances (case k is n = k - 1) as each row
// says for n = 0, 1 and 2, and sleeps 30 s on every other n.
TEST(SolverStress, AFailureIsReportedWithoutWaitingForLaterCases)
{
    struct row {
        std::vector<std::string> jobs;
        const char* on0;
        const char* on2;
        const char* reported;
        double least_seconds;   // cases before the failing one must be waited for
    };
    const std::vector<row> rows = {
        {{}, "echo wrong", "right", "case 1 of 27 fails: the answers differ\n", 0},
        {{"--jobs", "8"}, "sleep 2; right", "echo wrong", "case 3 of 27 fails: the answers differ\n", 2},
        {{"--jobs", "8"}, "sleep 2; echo wrong", "echo wrong", "case 1 of 27 fails: the answers differ\n", 2},
    };
    for (const row& c : rows) {
        const std::string pids = temp_path("stress_cancelled");
        std::remove(pids.c_str());
        const std::string candidate = "right() { echo $n | " + bin("min-subsets") + "; }; read n; case $n in 0) " + c.on0 +
                                      ";; 1) right;; 2) " + c.on2 + ";; *) echo $$ >> " + quoted(pids) + "; sleep 30;; esac";
        std::vector<std::string> args = {"min-subsets", candidate, "--shrink-runs", "0", "--timeout", "60"};
        args.insert(args.end(), c.jobs.begin(), c.jobs.end());
        const auto start = std::chrono::steady_clock::now();
        const support::run_result r = tool_run::run("solver-stress", args);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_EQ(r.out.rfind(c.reported, 0), 0u) << r.out;
        EXPECT_GE(seconds, c.least_seconds) << r.out;
        // Not the 30 s of a later case: it was ended when the failure was known.
        EXPECT_LT(seconds, 10) << r.out;
        std::ifstream started(pids);
        for (int pid = 0; started >> pid;) {
            EXPECT_FALSE(support::group_runs(pid)) << "the group of a cancelled case, " << pid << ", still runs";
        }
        std::remove(pids.c_str());
    }
}

// A failure by time-out is shrunk for at most three times the time limit, whatever its
// budget of runs: each run that still fails costs the whole limit. The candidate runs out
// of time on every window-sum instance of n >= 1000 (case 1 of seed 10 has about 2000),
// so that most of the shrinker's steps still fail: within 20 runs it would make them
// all.
TEST(SolverStress, ShrinkingATimeOutIsBoundedInSeconds)
{
    const std::string candidate = "f=$(mktemp); cat > \"$f\"; read n rest < \"$f\"; if [ \"$n\" -ge 1000 ]; then rm -f \"$f\"; "
                                  "sleep 5; fi; " + bin("window-sum") + " < \"$f\"; rm -f \"$f\"";
    const support::run_result r = tool_run::run(
        "solver-stress", {"window-sum", candidate, "--cases", "1", "--seed", "10", "--size", "3000", "--timeout", "0.3", "--jobs", "1"});
    ASSERT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("fails: the candidate runs out of time (limit 0.300 s)"), std::string::npos) << r.out;
    const std::string line = line_starting(r.out, "shrunk from ");
    unsigned long long from = 0, to = 0, runs = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "shrunk from %llu to %llu bytes in %llu candidate runs", &from, &to, &runs), 3) << line;
    EXPECT_GT(from, 10000u) << line;
    EXPECT_NE(line.find("(at most 20 runs or 0.900 s)"), std::string::npos) << line;
    EXPECT_LT(runs, 20u) << line;
}

// --jobs changes nothing but the speed: the first failing case by number is reported.
TEST(SolverStress, SameOutcomeForAnyNumberOfJobs)
{
    // Wrong on about one case in ten, and slow on the first of its wrong answers only (the
    // run that makes the marker folder sleeps), so that parallel jobs find a later
    // failure first.
    const std::string marker = temp_path("stress_jobs_slow");
    const std::string candidate = "f=$(mktemp); cat > \"$f\"; read n rest < \"$f\"; "
                                  "if [ \"$n\" -eq 7 ]; then mkdir " + quoted(marker) + " 2>/dev/null && sleep 2; echo 1; "
                                  "else " + bin("window-sum") + " < \"$f\"; fi; rm -f \"$f\"";
    std::string first;
    for (const char* jobs : {"1", "5"}) {
        rmdir(marker.c_str());
        const support::run_result r = tool_run::run("solver-stress", {"window-sum", candidate, "--jobs", jobs, "--shrink-runs", "0"});
        ASSERT_EQ(r.status, 1) << r.out << r.err;
        const std::string report = without_times(r.out);
        if (first.empty()) {
            first = report;
        } else {
            EXPECT_EQ(report, first);
        }
    }
    rmdir(marker.c_str());
}

// A candidate that fails before reading anything fails on every instance: said so with
// its first error line, status 2, not as a difference. One that reads its input and then
// exits 127 fails on a case like any other.
TEST(SolverStress, CandidateThatFailsBeforeReadingIsNotADifference)
{
    const std::string not_executable = temp_path("stress_not_executable");
    std::ofstream(not_executable) << "not a program\n";
    chmod(not_executable.c_str(), 0644);
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"/nonexistent/solver", "exits with status 127: "},
        {quoted(not_executable), "exits with status 126: "},
        {"python3 /nonexistent/mine.py", "exits with status 2: "},
        // Slow enough that a progress line comes first, as it may for any row on a slow machine.
        {"sleep 2.1; exit 3", "exits with status 3"},
    };
    for (const auto& [candidate, said] : rows) {
        const support::run_result r = tool_run::run("solver-stress", {"rangexor-c", candidate});
        EXPECT_TRUE(tool_run::usage_error("solver-stress", without_progress(r))) << candidate;
        EXPECT_NE(r.err.find("the candidate fails on every instance before reading it: it " + said), std::string::npos)
            << r.err;
    }
    std::remove(not_executable.c_str());
    const support::run_result reads = tool_run::run("solver-stress", {"ring-walk", "cat >/dev/null; exit 127", "--shrink-runs", "3"});
    EXPECT_EQ(reads.status, 1) << reads.err;
    EXPECT_NE(reads.out.find("fails: the candidate exits with status 127\n"), std::string::npos) << reads.out;
}

// What the candidate writes reaches the terminal with its control bytes escaped (a
// terminal-title sequence, BEL, a screen clear), as the difference line already quotes
// them; the report says how they are shown.
TEST(SolverStress, CandidateOutputShowsNoRawControlBytes)
{
    const support::run_result r = tool_run::run(
        "solver-stress", {"ring-walk", "cat >/dev/null; printf '\\033]0;title\\007 1\\n'; printf 'x\\033[2J\\n' >&2",
                          "--shrink-runs", "0"});
    ASSERT_EQ(r.status, 1) << r.err;
    for (const char raw : {'\033', '\007'}) {
        EXPECT_EQ(r.out.find(raw), std::string::npos) << r.out;
    }
    // The candidate's standard output, then its standard error, then what \xHH means.
    const std::string blocks = r.out.substr(r.out.find("\ncandidate prints ("));
    std::size_t at = 0;
    for (const std::string shown : {"    \\x1b]0;title\\x07 1\n", "    x\\x1b[2J\n",
                                    "(bytes that would drive a terminal, such as ESC, are shown as \\xHH)"}) {
        at = blocks.find(shown, at);
        EXPECT_NE(at, std::string::npos) << shown << "\n" << r.out;
    }
}

// A crash is a failing case even before the candidate reads anything: a local array
// larger than the stack (the planted range-XOR), a shell that kills itself.
TEST(SolverStress, CrashBeforeReadingIsAFailingCase)
{
    for (const std::string& candidate : {bin("planted-rangexor-stack-array"), std::string("kill -SEGV $$")}) {
        const support::run_result r =
            tool_run::run("solver-stress", {"rangexor-c", candidate, "--cases", "5", "--shrink-runs", "3"});
        EXPECT_EQ(r.status, 1) << candidate << "\n" << r.err;
        EXPECT_EQ(r.out.rfind("case 1 of 5 fails: the candidate ", 0), 0u) << r.out;
        // A signal (SIGSEGV), or under AddressSanitizer the status of its report.
        const std::string how = line_starting(r.out, "case 1 of 5 fails: ");
        EXPECT_TRUE(how.find("is killed by signal 11") != std::string::npos || how.find("exits with status 86") != std::string::npos)
            << r.out;
    }
}

// Runs are told apart by their wait status, not their number: a crash is a signal, an
// exit with 139 an exit (with what a shell means by it).
TEST(SolverStress, CrashAndNonZeroStatusAreFailures)
{
    const support::run_result crash = tool_run::run(
        "solver-stress", {"stamp-cover", "python3 -c 'import os, sys; sys.stdin.read(); os.kill(os.getpid(), 11)'",
                          "--shrink-runs", "5"});
    EXPECT_EQ(crash.status, 1) << crash.err;
    EXPECT_NE(crash.out.find("fails: the candidate is killed by signal 11"), std::string::npos) << crash.out;
    EXPECT_NE(crash.out.find("in 5 candidate runs (at most 5)"), std::string::npos) << crash.out;
    for (const std::string code : {"3", "139"}) {
        const support::run_result status = tool_run::run("solver-stress", {"ring-walk", "cat >/dev/null; exit " + code, "--shrink-runs", "3"});
        EXPECT_EQ(status.status, 1) << status.err;
        EXPECT_NE(status.out.find("fails: the candidate exits with status " + code), std::string::npos) << status.out;
        EXPECT_EQ(status.out.find("fails: the candidate is killed"), std::string::npos) << status.out;
    }
}

// PROGRAM failing is no difference, and only a time-out of PROGRAM suggests --timeout.
TEST(SolverStress, ProgramThatFailsStopsTheRun)
{
    const std::string folder = temp_path("stress_fake_program");
    mkdir(folder.c_str(), 0755);
    const std::string fake = folder + "/ring-walk";
    std::ofstream(fake) << "#!/bin/sh\ncat >/dev/null\nkill -SEGV $$\n";
    chmod(fake.c_str(), 0755);
    const support::run_result crash = tool_run::run("solver-stress", {fake, bin("ring-walk")});
    EXPECT_TRUE(tool_run::usage_error("solver-stress", without_progress(crash)));
    EXPECT_NE(crash.err.find("ring-walk is killed by signal 11"), std::string::npos) << crash.err;
    EXPECT_EQ(crash.err.find("--timeout"), std::string::npos) << crash.err;
    std::remove(fake.c_str());
    rmdir(folder.c_str());

    const support::run_result slow = tool_run::run("solver-stress", {"ring-walk", bin("ring-walk"), "--timeout", "1e-9"});
    EXPECT_TRUE(tool_run::usage_error("solver-stress", without_progress(slow)));
    EXPECT_NE(slow.err.find("ring-walk runs out of time (limit 1e-09 s)"), std::string::npos) << slow.err;
    EXPECT_EQ(slow.err.find(": )"), std::string::npos) << slow.err;
}

// At the time limit the candidate's whole process group goes, its children too.
TEST(SolverStress, TimeOutKillsTheCandidatesProcessGroup)
{
    const std::string pid_file = temp_path("stress_sleeper");
    const std::string candidate = "sleep 60 & echo $! > " + quoted(pid_file) + "; wait";
    const auto start = std::chrono::steady_clock::now();
    const support::run_result r =
        tool_run::run("solver-stress", {"min-subsets", candidate, "--timeout", "0.3", "--shrink-runs", "2", "--jobs", "1"});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("fails: the candidate runs out of time (limit 0.300 s)"), std::string::npos) << r.out;

    pid_t sleeper = 0;
    std::ifstream(pid_file) >> sleeper;
    ASSERT_GT(sleeper, 0);
    bool gone = false;
    for (int k = 0; k < 100 && !gone; ++k) {
        gone = !support::process_runs(sleeper);
        if (!gone) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    EXPECT_TRUE(gone) << "the candidate's child " << sleeper << " is still running";
    std::remove(pid_file.c_str());
}

// A time-out is reported as one on the confirming run too, beside PROGRAM's own time:
// a slow candidate that runs out of time again, and one whose second run ends just in
// time (not "the answers change between runs").
TEST(SolverStress, TimeOutsAreReportedAsTimeOuts)
{
    const std::string slow = "f=$(mktemp); cat > \"$f\"; read n rest < \"$f\"; [ \"$n\" -ge 20 ] && sleep 5; " +
                             bin("window-sum") + " < \"$f\"; rm -f \"$f\"";
    const support::run_result again = tool_run::run(
        "solver-stress", {"window-sum", slow, "--timeout", "0.5", "--shrink-runs", "3", "--jobs", "4", "--size", "60"});
    ASSERT_EQ(again.status, 1) << again.out << again.err;
    EXPECT_NE(again.out.find("fails: the candidate runs out of time (limit 0.500 s)"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("then run again to confirm: it runs out of time again"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("\nwindow-sum prints ("), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("candidate prints (killed at the time limit"), std::string::npos) << again.out;

    // Slow on its first run only (a marker file tells the runs apart).
    const std::string marker = temp_path("stress_slow_once");
    std::remove(marker.c_str());
    const std::string once = "if [ -e " + quoted(marker) + " ]; then " + bin("window-sum") + "; else touch " + quoted(marker) +
                             "; sleep 5; fi";
    const support::run_result near = tool_run::run(
        "solver-stress", {"window-sum", once, "--timeout", "0.5", "--shrink-runs", "3", "--jobs", "1", "--size", "60"});
    ASSERT_EQ(near.status, 1) << near.out << near.err;
    EXPECT_NE(near.out.find("fails: the candidate runs out of time (limit 0.500 s)"), std::string::npos) << near.out;
    EXPECT_NE(near.out.find("this time it ends within the limit, in "), std::string::npos) << near.out;
    EXPECT_EQ(near.out.find("change between runs"), std::string::npos) << near.out;
    std::remove(marker.c_str());
}

// SIGINT, SIGTERM and SIGHUP end solver-stress with the signal's status, and no process
// of the candidate's group outlives it.
TEST(SolverStress, SignalsEndTheCandidatesProcessGroup)
{
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        const std::string pid_file = temp_path("stress_signalled");
        std::remove(pid_file.c_str());
        const std::string candidate = "sleep 1013 & echo $$ > " + quoted(pid_file) + "; wait";
        std::atomic<int> pid{0};
        support::run_limits limits;
        limits.watch = [&](int p, bool running) {
            if (running) {
                pid = p;
            }
        };
        support::run_result r;
        std::thread run([&] {
            r = support::run_process({support::program_path("solver-stress"), "window-sum", candidate, "--timeout", "60",
                                      "--jobs", "2"},
                                     "", limits);
        });
        pid_t group = 0;
        for (int k = 0; k < 200 && group <= 0; ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            std::ifstream(pid_file) >> group;
        }
        kill(pid, sig);
        run.join();
        ASSERT_GT(group, 0) << "the candidate did not start";
        EXPECT_EQ(r.term_signal, sig) << r.out << r.err;
        bool gone = false;
        for (int k = 0; k < 100 && !gone; ++k) {
            gone = !support::group_runs(group);
            if (!gone) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        EXPECT_TRUE(gone) << "a process of the candidate's group " << group << " is still running after signal " << sig;
        kill(-group, SIGKILL);
        std::remove(pid_file.c_str());
    }
}

// A report that cannot be written is one line on standard error and status 2.
TEST(SolverStress, ChecksItsOwnWrites)
{
    const std::vector<std::vector<std::string>> runs = {
        {"--help"},
        {"--version"},
        {"ring-walk", bin("ring-walk"), "--cases", "5"},
        {"ring-walk", "cat >/dev/null; echo wrong", "--cases", "5"},
    };
    for (const auto& args : runs) {
        std::vector<std::string> argv = {support::program_path("solver-stress")};
        argv.insert(argv.end(), args.begin(), args.end());
        support::run_limits limits;
        limits.stdout_path = "/dev/full";
        const support::run_result r = support::run_process(argv, "", limits);
        EXPECT_TRUE(tool_run::usage_error("solver-stress", r)) << args[0];
        EXPECT_NE(r.err.find("cannot write the report: "), std::string::npos) << r.err;
    }
}

// --json: one object on one line, the outcome and the case in it.
TEST(SolverStress, JsonReport)
{
    const support::run_result fail = tool_run::run("solver-stress", {"window-sum", bin("planted-window-sum-int32"), "--json"});
    ASSERT_EQ(fail.status, 1) << fail.err;
    EXPECT_EQ(fail.out.find('\n'), fail.out.size() - 1) << fail.out;
    const nlohmann::ordered_json failed = nlohmann::ordered_json::parse(fail.out, nullptr, false);
    ASSERT_TRUE(failed.is_object()) << fail.out;
    EXPECT_EQ(failed.begin().key(), "tool") << fail.out;
    EXPECT_EQ(failed["tool"], "solver-stress") << fail.out;
    EXPECT_EQ(failed["program"], "window-sum") << fail.out;
    EXPECT_EQ(failed["outcome"], "failure") << fail.out;
    EXPECT_TRUE(failed["case"].is_number()) << fail.out;
    EXPECT_EQ(failed["made_by"].get<std::string>().rfind("instance-gen window-sum --seed ", 0), 0u) << fail.out;
    for (const char* key : {"instance", "expected", "got"}) {
        EXPECT_TRUE(failed[key].is_string()) << key << "\n" << fail.out;
    }
    EXPECT_TRUE(failed["times"]["program"].is_number()) << fail.out;
    const support::run_result pass = tool_run::run("solver-stress", {"ring-walk", bin("ring-walk"), "--json", "--cases", "30"});
    EXPECT_EQ(pass.status, 0) << pass.err;
    const nlohmann::json passed = nlohmann::json::parse(pass.out, nullptr, false);
    EXPECT_EQ(passed["cases_run"], 30) << pass.out;
    EXPECT_EQ(passed["domain"], "statement") << pass.out;
    EXPECT_EQ(passed["outcome"], "no difference") << pass.out;
}

TEST(SolverStress, HelpIsOneScreenAndVersionOneLine)
{
    const support::run_result help = tool_run::run("solver-stress", {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.err.empty());
    EXPECT_LE(std::count(help.out.begin(), help.out.end(), '\n'), 24) << help.out;
    EXPECT_NE(help.out.find("README"), std::string::npos) << help.out;
    const support::run_result version = tool_run::run("solver-stress", {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("solver-stress ", 0), 0u) << version.out;
    EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '\n'), 1) << version.out;
}

TEST(SolverStress, BadArgumentsAreOneLineAndStatusTwo)
{
    const std::string cat = "cat";
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"rangexor-c"},
        {"rangexor-c", cat, "cat"},
        {"range-xor", cat},
        {"no-such-program", cat},
        {"/nonexistent/rangexor-c", cat},
        {"rangexor-c", "  "},
        {"rangexor-c", cat, "--cases", "0"},
        {"rangexor-c", cat, "--cases", "many"},
        {"rangexor-c", cat, "--timeout", "0"},
        {"rangexor-c", cat, "--timeout", "-1"},
        {"rangexor-c", cat, "--timeout", "1s"},
        {"rangexor-c", cat, "--shape", "no-such-shape"},
        {"rangexor-c", cat, "--size", "99999999"},
        {"tube-sort", cat, "--size", "4,4"},
        {"rangexor-c", cat, "--seed"},
        {"rangexor-c", cat, "--frobnicate", "1"},
        {"rangexor-c", cat, "--shrink-runs", "-3"},
        {"rangexor-c", cat, "--jobs", "0"},
        {"rangexor-c", cat, "--save", ""},
        {"rangexor-c", cat, "--exact", "--exact"},
        {"rangexor-c", cat, "--fewest"},
        {"rangexor-c", cat, "--domain", "contest"},
        {"rangexor-c", cat, "--json=1"},
    };
    for (const auto& args : cases) {
        EXPECT_TRUE(tool_run::usage_error("solver-stress", tool_run::run("solver-stress", args)))
            << (args.empty() ? "(no arguments)" : args[0] + (args.size() > 2 ? " ... " + args[2] : ""));
    }
}

// A number refused says the range taken, and the same range whether it is out of range
// or no number at all.
TEST(SolverStress, NumberMessagesNameTheRangeTaken)
{
    const std::vector<std::pair<std::vector<std::string>, std::string>> rows = {
        {{"--jobs", "0"}, "--jobs must be a whole number from 1 to 1024, not '0'"},
        {{"--jobs", "all"}, "--jobs must be a whole number from 1 to 1024, not 'all'"},
        {{"--cases", "0"}, "--cases must be a whole number from 1 to 1000000000000, not '0'"},
        {{"--shrink-runs", "x"}, "--shrink-runs must be a whole number from 0 to 1000000, not 'x'"},
    };
    for (const auto& [extra, message] : rows) {
        std::vector<std::string> args = {"rangexor-c", "cat"};
        args.insert(args.end(), extra.begin(), extra.end());
        const support::run_result r = tool_run::run("solver-stress", args);
        EXPECT_EQ(r.status, 2) << message;
        EXPECT_EQ(r.err, "solver-stress: " + message + "\n");
    }
}

// The README's worked session is real: run from the source folder, each command of it
// prints on standard output exactly the lines shown (the progress lines shown are
// standard error's; they and the times of the runs depend on the machine's speed). The
// wrong solution is a Python 3 program; without python3 there is nothing to run.
TEST(SolverStress, ReadmeSessionIsRealOutput)
{
    if (support::run_process({"/bin/sh", "-c", "command -v python3"}, "").status != 0) {
        GTEST_SKIP() << "python3 is not installed";
    }
    std::ifstream file(std::string(SUITE_SOURCE_DIR) + "/README.md");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    const std::string prompt = "    $ ";
    int commands = 0;
    bool in_session = false;   // between the README's session markers
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "<!-- session -->" || lines[i] == "<!-- end session -->") {
            in_session = lines[i] == "<!-- session -->";
            continue;
        }
        if (!in_session || lines[i].rfind(prompt, 0) != 0) {
            continue;
        }
        const std::string command = lines[i].substr(prompt.size());
        std::vector<std::string> block;
        for (std::size_t j = i + 1; j < lines.size() && lines[j].rfind(prompt, 0) != 0 &&
                                    (lines[j].empty() || lines[j].rfind("    ", 0) == 0);
             ++j) {
            const std::string text = lines[j].empty() ? "" : lines[j].substr(4);
            if (text.rfind("solver-stress: ", 0) != 0) {
                block.push_back(text);
            }
        }
        while (!block.empty() && block.back().empty()) {
            block.pop_back();   // the blank line that closes the code block
        }
        std::string shown;
        for (const std::string& text : block) {
            shown += text + "\n";
        }
        const std::string bin_dir = support::program_path("solver-stress").substr(0, support::program_path("solver-stress").rfind('/'));
        const support::run_result r = support::run_process(
            {"/bin/sh", "-c", "cd " + quoted(SUITE_SOURCE_DIR) + " && PATH=" + quoted(bin_dir) + ":\"$PATH\" " + command}, "");
        EXPECT_EQ(without_times(r.out), without_times(shown)) << command << "\nstderr: " << r.err;
        ++commands;
    }
    EXPECT_GE(commands, 3) << "the README's session was not found";
}

}  // namespace
