// solver-stress's rules about which case it reports and how it makes and shrinks cases,
// each shown by a fake candidate: with parallel jobs the lowest-numbered failure is the
// one reported, a large case is made in the run's domain (its made-by command makes the
// same bytes), --fewest lets an answer as long as the suite's pass, a time-out is shrunk
// on a small budget, a program with its own smaller limit gets no full-size cases, and
// the shrinker's candidates stay in the domain (minwindow's: where its arithmetic is exact).
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fakes.hpp"
#include "support.hpp"
#include "tool_run.hpp"
#include "toolkit/problems.hpp"

namespace {

std::string bin(const std::string& name) { return support::program_path(name); }

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string line_starting(const std::string& text, const std::string& prefix)
{
    for (const std::string& line : lines_of(text)) {
        if (line.rfind(prefix, 0) == 0) {
            return line;
        }
    }
    return "";
}

// The bytes a report's "made by: instance-gen ..." line makes.
std::string made_by_bytes(const std::string& report)
{
    const std::string prefix = "  made by: instance-gen ";
    std::istringstream words(line_starting(report, prefix).substr(prefix.size()));
    std::vector<std::string> args;
    for (std::string w; words >> w;) {
        args.push_back(w);
    }
    return tool_run::run("instance-gen", args).out;
}

// Cases 1 and 3 of one seed's run: case 1 fails slowly, case 3 at once, case 2 passes.
// With three jobs case 3's failure is known first; case 1 is the one reported, as with
// one job.
TEST(StressRules, LowestNumberedFailureWithParallelJobs)
{
    const fakes::folder dir("stress_lowest");
    // The instances of the first three cases, as a candidate run on one job sees them in order.
    const std::string recorder = "n=$(ls " + fakes::quoted(dir / "seen") + " | wc -l); f=" + fakes::quoted(dir / "seen") +
                                 "/case$((n + 1)); cat > \"$f\"; exec " + bin("window-sum") + " < \"$f\"";
    std::filesystem::create_directories(dir / "seen");
    const support::run_result seen = tool_run::run("solver-stress", {"window-sum", recorder, "--cases", "3", "--jobs", "1"});
    ASSERT_EQ(seen.status, 0) << seen.out << seen.err;
    const std::string one = read_file(dir / "seen/case1"), two = read_file(dir / "seen/case2"),
                      three = read_file(dir / "seen/case3");
    ASSERT_TRUE(one != two && two != three && one != three) << "cases 1 to 3 are not three instances";

    const std::string candidate = "f=$(mktemp -p " + fakes::quoted(dir.path()) + "); cat > \"$f\"; "
                                  "if cmp -s \"$f\" " + fakes::quoted(dir / "seen/case1") + "; then sleep 2; echo wrong; "
                                  "elif cmp -s \"$f\" " + fakes::quoted(dir / "seen/case3") + "; then echo wrong; "
                                  "else " + bin("window-sum") + " < \"$f\"; fi";
    for (const char* jobs : {"3", "1"}) {
        const support::run_result r =
            tool_run::run("solver-stress", {"window-sum", candidate, "--cases", "3", "--jobs", jobs, "--shrink-runs", "0"});
        ASSERT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_EQ(r.out.rfind("case 1 of 3 fails: the answers differ\n", 0), 0u) << "--jobs " << jobs << "\n" << r.out;
    }
}

// Wrong on the instances of 100000 values and more: of --cases 5, only case 5, the
// large one, fails. Its made-by command makes its bytes in either domain, and in the
// statement domain it is an instance of the statement.
TEST(StressRules, LargeCaseKeepsTheDomain)
{
    const fakes::folder dir("stress_large");
    const std::string candidate = "f=$(mktemp -p " + fakes::quoted(dir.path()) + "); cat > \"$f\"; read n rest < \"$f\"; "
                                  "if [ \"$n\" -ge 100000 ]; then echo 1; else " + bin("window-sum") + " < \"$f\"; fi";
    const auto target = *problems::find("window-sum");
    for (const char* domain : {"statement", "program"}) {
        const std::string saved = dir / (std::string("case-") + domain);
        const support::run_result r =
            tool_run::run("solver-stress", {"window-sum", candidate, "--cases", "5", "--shrink-runs", "0", "--jobs", "2",
                                            "--domain", domain, "--save", saved});
        ASSERT_EQ(r.status, 1) << r.out << r.err;
        ASSERT_EQ(r.out.rfind("case 5 of 5 fails: the answers differ\n", 0), 0u) << r.out;
        const std::string made_by = line_starting(r.out, "  made by: ");
        EXPECT_NE(made_by.find(" --large"), std::string::npos) << made_by;
        EXPECT_EQ(made_by.find(" --domain statement") != std::string::npos, std::string(domain) == "statement") << made_by;
        const std::string instance = read_file(saved + "/case.in");
        EXPECT_TRUE(made_by_bytes(r.out) == instance) << domain << ": the made-by command makes other bytes";
        if (std::string(domain) == "statement") {
            EXPECT_TRUE(problems::into_statement(target, instance).value_or("") == instance)
                << "the large case is outside the statement domain";
        }
    }
}

// tube-sort against itself: every answer is as long as the suite's, which --fewest lets pass.
TEST(StressRules, FewestAcceptsAnAnswerAsLongAsTheSuites)
{
    const support::run_result r =
        tool_run::run("solver-stress", {"tube-sort", bin("tube-sort"), "--cases", "40", "--jobs", "4", "--fewest"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.rfind("no difference in 40 cases", 0), 0u) << r.out;
    EXPECT_EQ(r.out.find("note:"), std::string::npos) << r.out;
}

// A candidate right but too slow on instances as long as case 1 of the run (seed 10: 36
// values) and longer: it times out there, and every shorter instance the shrinker tries
// passes at once. A time-out's shrinking makes at most 20 runs whatever --shrink-runs
// allows (each failing one costs the whole limit), so it stops after 20 of those quick
// runs. The candidate counts its quick and its slow runs.
TEST(StressRules, TimeOutShrinksOnASmallBudget)
{
    const fakes::folder dir("stress_timeout");
    const std::vector<std::string> run = {"--cases", "1", "--size", "40", "--seed", "10", "--jobs", "1"};
    std::vector<std::string> args = {"window-sum", "cat > " + fakes::quoted(dir / "case1") + "; exec " + bin("window-sum") +
                                                       " < " + fakes::quoted(dir / "case1")};
    args.insert(args.end(), run.begin(), run.end());
    ASSERT_EQ(tool_run::run("solver-stress", args).status, 0);
    const std::string case1 = read_file(dir / "case1");
    ASSERT_GE(std::stoi(case1), 20) << "case 1 is too small to shrink for long: choose another seed\n" << case1;

    const std::string candidate = "f=$(mktemp -p " + fakes::quoted(dir.path()) + "); cat > \"$f\"; "
                                  "if [ $(wc -c < \"$f\") -ge " + std::to_string(case1.size()) + " ]; then "
                                  "echo >> " + fakes::quoted(dir / "slow-runs") + "; sleep 5; fi; "
                                  "echo >> " + fakes::quoted(dir / "quick-runs") + "; exec " + bin("window-sum") + " < \"$f\"";
    args = {"window-sum", candidate, "--timeout", "2", "--shrink-runs", "60"};
    args.insert(args.end(), run.begin(), run.end());
    const support::run_result r = tool_run::run("solver-stress", args);
    ASSERT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(r.out.rfind("case 1 of 1 fails: the candidate runs out of time (limit 2.000 s)\n", 0), 0u) << r.out;
    EXPECT_NE(line_starting(r.out, "shrunk from ").find(" in 20 candidate runs (at most 20 runs"), std::string::npos) << r.out;
    EXPECT_EQ(lines_of(read_file(dir / "quick-runs")).size(), 20u) << r.out;
    EXPECT_EQ(lines_of(read_file(dir / "slow-runs")).size(), 2u) << "the case and the confirming run\n" << r.out;
}

// quadsplit-c's own limit (its cost is cubic) is below the problem's: no case of a run
// is larger than it, and the run says so. The candidate is quadsplit-c, noting each n.
TEST(StressRules, NoLargeCasesBeyondTheProgramsOwnLimit)
{
    const fakes::folder dir("stress_own_limit");
    const auto quadsplit_c = *problems::find("quadsplit-c");
    const std::int64_t largest = problems::largest(quadsplit_c).first;
    ASSERT_LT(largest, quadsplit_c.problem->largest.first);
    const std::string candidate = "f=$(mktemp -p " + fakes::quoted(dir.path()) + "); cat > \"$f\"; read n rest < \"$f\"; "
                                  "echo \"$n\" >> " + fakes::quoted(dir / "sizes") + "; exec " + bin("quadsplit-c") + " < \"$f\"";
    const support::run_result r = tool_run::run("solver-stress", {"quadsplit-c", candidate, "--cases", "30", "--jobs", "4"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("at the full size"), std::string::npos) << r.out;
    const std::vector<std::string> sizes = lines_of(read_file(dir / "sizes"));
    EXPECT_EQ(sizes.size(), 30u);
    for (const std::string& n : sizes) {
        EXPECT_LE(std::stoll(n), largest);
    }
}

// The shrinker's candidates stay in the domain they shrink in: the judge refuses none of
// them for the program. Every program's instances of every shape, in both domains; the
// case that matters most is minwindow's huge values, where a cut that drops an offsetting
// value or moves one leaves an instance whose sums leave 64 bits.
TEST(StressRules, ShrinkCandidatesStayInTheDomain)
{
    for (const problems::program_info& p : problems::program_list()) {
        const auto target = *problems::find(p.name);
        const auto& shapes = problems::shapes(*target.problem);
        const int seeds = p.name == std::string_view("minwindow") ? 200 : 8;
        for (const problems::domain d : {problems::domain::program, problems::domain::statement}) {
            std::size_t tried = 0;
            for (std::size_t shape = 0; shape < shapes.size(); ++shape) {
                for (int seed = 1; seed <= seeds; ++seed) {
                    const problems::dims size = {std::min<std::int64_t>(12, problems::largest(target).first), 6};
                    const std::string text = problems::generate(target, static_cast<std::uint64_t>(seed), size, shape, d);
                    problems::smaller(target, shape, d, text, [&](const std::string& c) {
                        ++tried;
                        const problems::verdict v = problems::judge(p, c);
                        EXPECT_TRUE(v.kind != problems::verdict_kind::refused)
                            << p.name << ", shape " << shapes[shape].name << ", seed " << seed << ": " << v.text
                            << "\nshrunk from:\n" << text << "to:\n" << c;
                        return v.kind == problems::verdict_kind::refused;   // one report per instance
                    });
                }
            }
            EXPECT_GT(tried, 0u) << p.name;
        }
    }
}

}  // namespace
