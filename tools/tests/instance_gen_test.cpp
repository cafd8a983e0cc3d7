// instance-gen as a user runs it: the same bytes for the same arguments, every instance it
// makes (each problem and program, each shape, sizes from 0 to large) accepted by the
// programs it is for, and a one-line report with status 2 for bad arguments.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "statement_limits.hpp"
#include "toolkit/problems.hpp"
#include "support.hpp"
#include "tool_run.hpp"

namespace {

// The targets a user may name: every program, and the problems whose name is no program's.
std::vector<std::string> targets()
{
    // Both loops copy the registry's names into std::string, the parameter type of the suite that
    // runs once per target.
    std::vector<std::string> names;
    for (const auto& p : problems::program_list()) {
        names.emplace_back(p.name);
    }
    for (const auto& p : problems::problem_list()) {
        // find() leaves program null when a name belongs to a problem only. A problem that shares
        // its name with a program is already in the list, and adding it again would give two tests
        // the same name, which GoogleTest rejects.
        if (!problems::find(p.name)->program) {
            names.emplace_back(p.name);
        }
    }
    return names;
}

// The programs that must take a target's instances: itself, or every program of its problem.
std::vector<std::string> takers(const problems::target& t)
{
    // A program's name gives just that program, so quadsplit-b's instances are not fed to
    // quadsplit-c. A problem's name, such as range-xor, gives the whole list of its programs.
    if (t.program) {
        return {std::string(t.program->name)};
    }
    return {t.problem->programs.begin(), t.problem->programs.end()};
}

// A well-formed run, and an answer the registry's judge accepts.
void expect_accepted(const std::string& program, const std::string& text, const std::string& context)
{
    const support::run_result r = support::run(program, text);
    // A failed ASSERT returns from this helper only. The calling loops go on to the next program,
    // so one run can report several programs that reject the same instance.
    ASSERT_TRUE(r.status == 0 && r.err.empty()) << program << " status " << r.status << ": " << r.err << "\n"
                                                << context << "\n" << text.substr(0, 2000);
    // The name must be a program's, since program is dereferenced here and is null for a name that
    // is only a problem's.
    const problems::verdict v = problems::judge(*problems::find(program)->program, text);
    ASSERT_NE(v.kind, problems::verdict_kind::refused) << program << ": the judge refuses (" << v.text << ")\n" << context;
    // judged_fault gives an empty optional when the output fits the verdict, otherwise the text of
    // the fault. A refusal has to be ruled out first, because it would mean that the generated
    // text itself is malformed for this program.
    const auto fault = problems::judged_fault(v, text, r.status, r.out);
    ASSERT_FALSE(fault) << program << ": " << fault.value_or("") << "\n" << context << "\n" << text.substr(0, 2000);
}

TEST(InstanceGen, SameBytesForTheSameArgumentsAsTheSharedGenerator)
{
    // The first two entries are used again by index below, so they must stay in place. The seed
    // 18446744073709551615 is 2^64 - 1, the largest 64-bit value, and is given in the --seed=VALUE
    // form, while other entries use two separate words.
    const std::vector<std::vector<std::string>> cases = {
        {"range-xor"},
        {"rangexor-a", "--seed", "7", "--size", "30,12", "--shape", "spare-cells"},
        {"quadsplit-b", "--seed=18446744073709551615", "--size=40"},
        {"window-sum", "--shape", "extremes", "--seed", "0"},
        {"tube-sort", "--size", "25", "--shape", "cycles"},
        {"ring-walk", "--size", "9,4", "--shape", "high-bytes", "--seed", "3"},
        {"stamp-cover", "--size", "6,3"},
        {"min-subsets", "--size", "11"},
    };
    for (const auto& args : cases) {
        const support::run_result first = tool_run::run("instance-gen", args);
        const support::run_result second = tool_run::run("instance-gen", args);
        ASSERT_EQ(first.status, 0) << args[0] << ": " << first.err;
        ASSERT_EQ(first.err, "");
        EXPECT_EQ(first.out, second.out) << args[0];
        EXPECT_FALSE(first.out.empty()) << args[0];
    }
    // The bytes are the registry's generator itself, seeded with --seed (1 by default).
    const auto t = *problems::find("rangexor-a");
    // Seed, sizes and shape repeat cases[1] by hand; a change to one needs the same change to the
    // other.
    const std::string in_process = problems::generate(t, 7, {30, 12}, *problems::shape_index(*t.problem, "spare-cells"));
    EXPECT_EQ(tool_run::run("instance-gen", cases[1]).out, in_process);
    const auto room = *problems::find("range-xor");
    // With no options the tool must match seed 1, the problem's usual size and the shape at index
    // 0, so reordering the shapes would change the default output.
    EXPECT_EQ(tool_run::run("instance-gen", cases[0]).out, problems::generate(room, 1, room.problem->usual, 0));
    // Another seed, another instance.
    EXPECT_NE(tool_run::run("instance-gen", {"range-xor", "--seed", "2"}).out, tool_run::run("instance-gen", {"range-xor"}).out);
}

// One shard per target: every shape at sizes from 0 up, two seeds, run by every program
// that must take it, each answer checked by the judge.
class InstanceGenAccepted : public ::testing::TestWithParam<std::string> {};

TEST_P(InstanceGenAccepted, EveryShapeAndSizeByItsPrograms)
{
    const problems::target t = *problems::find(GetParam());
    const auto& shapes = problems::shapes(*t.problem);
    // A problem with one size keeps the second number at 0, and that number is left out of the
    // command line below.
    const std::vector<problems::dims> sizes = t.problem->two_sizes
                                                  ? std::vector<problems::dims>{{0, 0}, {1, 1}, {2, 7}, {9, 3}, {40, 40}}
                                                  : std::vector<problems::dims>{{0, 0}, {1, 0}, {2, 0}, {9, 0}, {40, 0}};
    const problems::dims top = problems::largest(t);
    for (std::size_t s = 0; s < shapes.size(); ++s) {
        for (problems::dims d : sizes) {
            // Each size is cut to the target's largest, number by number: with a largest first
            // size of 26, 40 becomes 26. Without this the tool would be asked for sizes it must
            // reject.
            d = {std::min(d.first, top.first), std::min(d.second, top.second)};
            for (const char* seed : {"1", "2"}) {
                // The context line reads the shape from args[4] and the size from args[6], so the
                // order of these words matters. The size is written as "9,3" for two sizes and as
                // "9" for one.
                std::vector<std::string> args = {GetParam(), "--seed", seed, "--shape", std::string(shapes[s].name), "--size",
                                                 std::to_string(d.first) + (t.problem->two_sizes ? "," + std::to_string(d.second) : "")};
                const std::string context = "instance-gen " + args[0] + " --seed " + seed + " --shape " + args[4] + " --size " + args[6];
                const support::run_result g = tool_run::run("instance-gen", args);
                // Unlike a failure inside expect_accepted, this one ends the test for the whole
                // target.
                ASSERT_TRUE(g.status == 0 && g.err.empty()) << context << ": " << g.err;
                for (const std::string& program : takers(t)) {
                    expect_accepted(program, g.out, context);
                }
            }
        }
    }
}

// Target names contain hyphens, which GoogleTest does not allow in test names, so test_name
// converts them.
INSTANTIATE_TEST_SUITE_P(Targets, InstanceGenAccepted, ::testing::ValuesIn(targets()),
                         [](const auto& info) { return tool_run::test_name(info.param); });

// The benchmarks' sizes, and the largest grid and n the programs take.
struct large {
    // The target comes first. At least three words are needed, because args[2] labels the case in
    // messages: usually the shape, but the size for min-subsets.
    std::vector<std::string> args;
    std::vector<std::string> programs;
};

void PrintTo(const large& c, std::ostream* os) { *os << c.args[0] << " " << c.args[2]; }

class InstanceGenLarge : public ::testing::TestWithParam<large> {};

// The instance is generated once and the same bytes go to each listed program.
TEST_P(InstanceGenLarge, AcceptedByItsPrograms)
{
    const large& c = GetParam();
    const support::run_result g = tool_run::run("instance-gen", c.args);
    ASSERT_TRUE(g.status == 0 && g.err.empty()) << c.args[0] << ": " << g.err;
    for (const std::string& program : c.programs) {
        expect_accepted(program, g.out, c.args[0] + " " + c.args[2]);
    }
}

// Tests are named by target alone, so a target can appear only once here. Sizes 1008 and 26 are
// the last ones accepted: the bad-argument cases below refuse 1009 and 27. quadsplit-c is not
// listed for the 200000 points, as it refuses even 3001.
INSTANTIATE_TEST_SUITE_P(
    Benchmarks, InstanceGenLarge,
    ::testing::Values(large{{"range-xor", "--shape", "bench-mixed", "--size", "200000"}, {"rangexor-c"}},
                      large{{"quadsplit-b", "--shape", "distinct", "--size", "200000"}, {"quadsplit-a", "quadsplit-b"}},
                      large{{"window-sum", "--shape", "bench-few-repeats", "--size", "1000000"}, {"minwindow", "window-sum"}},
                      large{{"tube-sort", "--shape", "one-cycle", "--size", "200000"}, {"tube-sort"}},
                      large{{"ring-walk", "--shape", "forward", "--size", "1000000"}, {"ring-walk"}},
                      large{{"stamp-cover", "--shape", "stamped", "--size", "1008"}, {"stamp-cover"}},
                      large{{"min-subsets", "--size", "26"}, {"min-subsets"}}),
    [](const auto& info) { return tool_run::test_name(info.param.args[0]); });

TEST(InstanceGen, BadArgumentsAreOneLineAndStatusTwo)
{
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"no-such-problem"},
        {"range-xor", "stamp-cover"},
        {"range-xor", "--seed"},
        {"range-xor", "--seed", "x"},
        {"range-xor", "--seed", "-1"},
        {"range-xor", "--seed", "18446744073709551616"},
        {"range-xor", "--seed", "1", "--seed", "2"},
        {"range-xor", "--colour", "3"},
        {"range-xor", "--shape", "no-such-shape"},
        {"range-xor", "--size", "1048575"},
        {"range-xor", "--size", "5,"},
        {"range-xor", "--size", ",5"},
        {"range-xor", "--size", "5,4000001"},
        {"tube-sort", "--size", "3,4"},
        {"min-subsets", "--size", "27"},
        {"quadsplit-c", "--size", "3001"},
        {"stamp-cover", "--size", "1009"},
        {"window-sum", "--size", "+5"},
        {"range-xor", "--domain", "contest"},
        {"range-xor", "--large=1"},
    };
    for (const auto& args : cases) {
        EXPECT_TRUE(tool_run::usage_error("instance-gen", tool_run::run("instance-gen", args)))
            << (args.empty() ? "(no arguments)" : args[0] + (args.size() > 1 ? " " + args[1] : ""));
    }
}

// --size is the instance's size in the shapes that once fell short of it: minwindow's
// huge instances (cut to what its arithmetic computes exactly) and the distinct values
// of agree. Both programs still take them.
TEST(InstanceGen, SizeHonouredByHugeAndAgree)
{
    for (const char* program : {"minwindow", "window-sum"}) {
        for (const char* shape : {"huge", "agree"}) {
            for (const char* seed : {"1", "2", "3", "4", "5"}) {
                const std::vector<std::string> args = {program, "--shape", shape, "--size", "1000", "--seed", seed};
                const support::run_result g = tool_run::run("instance-gen", args);
                ASSERT_EQ(g.status, 0) << g.err;
                EXPECT_EQ(g.out.substr(0, g.out.find(' ')), "1000") << program << " " << shape << " seed " << seed;
                expect_accepted(program, g.out, std::string(program) + " --shape " + shape + " --seed " + seed);
            }
        }
    }
}

// --domain statement: every shape's instances keep to the statement's limits (read
// without the rooms' code) and are still taken by the programs; --large: the full size,
// within the limits too.
TEST_P(InstanceGenAccepted, StatementDomainAndLarge)
{
    const problems::target t = *problems::find(GetParam());
    const auto& shapes = problems::shapes(*t.problem);
    const problems::dims top = problems::largest(t);
    for (std::size_t s = 0; s < shapes.size(); ++s) {
        for (const problems::dims d : {problems::dims{1, 1}, problems::dims{9, 3}, problems::dims{40, 40}}) {
            const std::string size = std::to_string(std::min(d.first, top.first)) +
                                     (t.problem->two_sizes ? "," + std::to_string(std::min(d.second, top.second)) : "");
            const std::vector<std::string> args = {GetParam(), "--shape", std::string(shapes[s].name), "--size", size,
                                                   "--domain", "statement"};
            const std::string context = "instance-gen " + args[0] + " --shape " + args[2] + " --size " + size;
            const support::run_result g = tool_run::run("instance-gen", args);
            ASSERT_TRUE(g.status == 0 && g.err.empty()) << context << ": " << g.err;
            for (const std::string& breach : statement_limits::breaches(t, g.out)) {
                ADD_FAILURE() << context << ": " << breach << "\n" << g.out.substr(0, 2000);
            }
            for (const std::string& program : takers(t)) {
                expect_accepted(program, g.out, context);
            }
        }
    }
    if (t.program && t.program->largest > 0) {
        return;   // a program whose cost limits its size (quadsplit-c) gets no large cases
    }
    const support::run_result large = tool_run::run("instance-gen", {GetParam(), "--large", "--domain", "statement"});
    ASSERT_EQ(large.status, 0) << large.err;
    const problems::dims full = problems::full_size(t);
    EXPECT_EQ(large.out.substr(0, large.out.find_first_of(" \n")), std::to_string(full.first)) << GetParam();
    for (const std::string& breach : statement_limits::breaches(t, large.out)) {
        ADD_FAILURE() << GetParam() << " --large --domain statement: " << breach;
    }
    for (const std::string& program : takers(t)) {
        if (!problems::find(program)->program->largest) {
            expect_accepted(program, large.out, GetParam() + " --large");
        }
    }
}

// An instance that cannot be written is a failure: one line on standard error and a
// status other than 0, never a silent success.
TEST(InstanceGen, InstanceThatCannotBeWrittenFails)
{
    for (const char* problem : {"ring-walk", "range-xor"}) {
        support::run_limits limits;
        limits.stdout_path = "/dev/full";
        const support::run_result r = support::run_process({support::program_path("instance-gen"), problem}, "", limits);
        EXPECT_NE(r.status, 0) << problem;
        EXPECT_EQ(r.err.rfind("instance-gen: cannot write the instance: ", 0), 0u) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

TEST(InstanceGen, ListNamesEveryProblemProgramAndShape)
{
    const support::run_result r = tool_run::run("instance-gen", {"--list"});
    ASSERT_EQ(r.status, 0);
    for (const auto& p : problems::problem_list()) {
        // The leading blanks and the colon tie the match to a whole name at the start of an entry,
        // not to a longer name that contains it.
        EXPECT_NE(r.out.find("  " + std::string(p.name) + ": "), std::string::npos) << p.name;
        for (const auto& s : problems::shapes(p)) {
            // This looks through the whole output, so it shows that the shape and its description
            // are listed, not that they stand under the right problem.
            EXPECT_NE(r.out.find(std::string(s.name) + ": " + std::string(s.what)), std::string::npos) << s.name;
        }
    }
    for (const auto& p : problems::program_list()) {
        EXPECT_NE(r.out.find(std::string(p.name) + ": " + std::string(p.domain)), std::string::npos) << p.name;
    }
}

}  // namespace
