// The registry's judge against the programs themselves: on arbitrary token soup (often
// cut short, with numbers at and past every width) a text the judge refuses is one the
// program refuses with status 1, and a text it answers is one the program answers, with
// the same output. Also the exact boundary of minwindow's 64-bit arithmetic, and the
// agreements between programs on their shapes.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/problems.hpp"
#include "support.hpp"
#include "tool_run.hpp"

namespace {

using problems::verdict_kind;

const problems::program_info& program(std::string_view name) { return *problems::find(name)->program; }

// Tokens per problem that make texts near the programs' limits: counts, widths,
// operators, marks, blanks.
const std::map<std::string, std::vector<std::string>>& token_pools()
{
    static const std::vector<std::string> numbers = {"0", "1", "2", "3", "-1", "7", "2147483647", "-2147483648",
                                                     "2147483648", "99999999999999999999", "+4", "x", "-", "1e3",
                                                     "\n", " ", ""};
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.end(), numbers.begin(), numbers.end());
        return more;
    };
    static const std::map<std::string, std::vector<std::string>> pools = {
        {"range-xor", with({"=", "^", "|", "&", "?", "1 1 2", "3 1 2 5 ^", "2 0 9 1", "1073741823", "-7"})},
        {"quadrant-split", with({"1000000000", "1000000001", "5 5", "-3", "4"})},
        {"window-sum", with({"4294967296", "-4294967296", "4294967295", "5", "10", "-5"})},
        {"tube-sort", with({"1 2", "2 1", "1 1", "4", "3 3"})},
        {"ring-walk", with({"ab", "abc", "a", "\x80\xff", std::string(1, '\0'), "ba", "5", "-3"})},
        {"min-subsets", with({"26", "27", "4", "16", "+008"})},
        {"stamp-cover", with({"#", ".", "#.#", "...", "1008", "1009", std::string(1, '\0'), "\xff"})},
    };
    return pools;
}

class JudgeReadsAsTheProgram : public ::testing::TestWithParam<std::string> {};

TEST_P(JudgeReadsAsTheProgram, OnTokenSoup)
{
    const problems::program_info& p = program(GetParam());
    const auto& tokens = token_pools().at(std::string(problems::problem_of(p).name));
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
        support::rng g(seed);
        std::string input;
        const auto count = g.uniform(0, 16);
        for (std::int64_t k = 0; k < count; ++k) {
            input += g.pick(tokens) + (g.chance(1, 6) ? "" : " ");
        }
        const problems::verdict v = problems::judge(p, input);
        const support::run_result r = support::run(p.name, input);
        const std::string context = support::instance_report(seed, input) + "\nstatus " + std::to_string(r.status) +
                                    ", stderr " + r.err + "judge: " + v.text;
        const auto fault = problems::judged_fault(v, input, r.status, r.out);
        ASSERT_FALSE(fault) << fault.value_or("") << "\n" << context;
        if (v.kind != verdict_kind::refused) {
            ASSERT_TRUE(r.err.empty()) << context;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, JudgeReadsAsTheProgram,
                         ::testing::Values("rangexor-a", "rangexor-c", "quadsplit-a", "quadsplit-b", "quadsplit-c",
                                           "minwindow", "window-sum", "tube-sort", "ring-walk", "min-subsets",
                                           "stamp-cover"),
                         [](const auto& info) { return tool_run::test_name(info.param); });

// Where each program's own reading shows: quadsplit-a stops after an odd n, quadsplit-b
// has no verdict outside its bounds, window-sum's values are 32-bit.
TEST(Judge, ProgramSpecificReading)
{
    const std::string odd_and_junk = "3\nnot points";
    EXPECT_EQ(problems::judge(program("quadsplit-a"), odd_and_junk).kind, verdict_kind::expected);
    EXPECT_EQ(problems::judge(program("quadsplit-a"), odd_and_junk).text, "0\n");
    EXPECT_EQ(problems::judge(program("quadsplit-b"), odd_and_junk).kind, verdict_kind::refused);
    EXPECT_EQ(problems::judge(program("quadsplit-b"), "2\n-1 1\n-2 -2\n").kind, verdict_kind::unjudged);
    EXPECT_EQ(problems::judge(program("quadsplit-c"), "2\n-1 1\n-2 -2\n").text, "1\n");
    EXPECT_EQ(problems::judge(program("window-sum"), "1 5 2\n2147483648\n").kind, verdict_kind::refused);
    EXPECT_EQ(problems::judge(program("minwindow"), "1 5 2\n2147483648\n").text, "0\n");
    EXPECT_EQ(problems::judge(program("tube-sort"), "2\n1 2\n2 1\n").kind, verdict_kind::check_moves);
    EXPECT_EQ(problems::judge(program("stamp-cover"), "0 junk").text, "YES\n");
    EXPECT_EQ(problems::judge(program("stamp-cover"), "1009 1\n#").kind, verdict_kind::refused);
    EXPECT_EQ(problems::judge(program("min-subsets"), "26").text, "3\n19 21 24 \n");
    EXPECT_EQ(problems::judge(program("rangexor-a"), "2 1\n32768 -1\n1 1 2\n").text, "32766\n");
}

// minwindow answers exactly the instances on which its 64-bit arithmetic is exact: the
// sum of the distinct values, a + 1, a - W, c + W and the running window sums.
TEST(Judge, MinwindowExactnessBoundary)
{
    const auto& mw = program("minwindow");
    auto kind = [&](const std::string& text) { return problems::judge(mw, text).kind; };
    const std::string top = "9223372036854775807";   // 2^63 - 1
    EXPECT_EQ(kind("1 1 1\n4294967297\n"), verdict_kind::expected);
    EXPECT_EQ(problems::judge(mw, "1 1 1\n4294967297\n").text, "0\n");
    EXPECT_EQ(kind("1 5 1\n" + top + "\n"), verdict_kind::refused);                   // a + 1
    EXPECT_EQ(kind("1 5 1\n9223372036854775806\n"), verdict_kind::expected);          // a + 1 = 2^63 - 1
    EXPECT_EQ(kind("1 5 -2\n9223372036854775806\n"), verdict_kind::refused);          // a - W
    EXPECT_EQ(kind("1 5 -1\n9223372036854775806\n"), verdict_kind::expected);         // a - W = 2^63 - 1
    EXPECT_EQ(kind("2 5 1\n4611686018427387904 4611686018427387903\n"), verdict_kind::expected);   // total 2^63 - 1
    EXPECT_EQ(kind("2 5 1\n4611686018427387904 4611686018427387904\n"), verdict_kind::expected);   // one value, repeated
    EXPECT_EQ(kind("3 5 1\n4611686018427387904 4611686018427387903 1\n"), verdict_kind::refused);  // total 2^63
    EXPECT_EQ(kind("1 5 -5\n-9223372036854775808\n"), verdict_kind::refused);         // c + W below -2^63
    EXPECT_EQ(kind("1 5 5\n-9223372036854775808\n"), verdict_kind::expected);
    EXPECT_EQ(problems::judge(mw, "1 5 5\n-9223372036854775808\n").text, "-9223372036854775808\n");
    // Values far beyond 32 bits whose sums all fit: answered.
    EXPECT_EQ(kind("2 2147483647 2147483647\n-4611686018427387904 4611686018427387904\n"), verdict_kind::expected);
    EXPECT_EQ(kind("1 1 1\n99999999999999999999\n"), verdict_kind::refused);          // beyond 64 bits
}

// Each agreement's shape makes instances of its domain, on which its programs print the same.
TEST(Registry, AgreementsHoldOnTheirShapes)
{
    for (const problems::agreement& a : problems::agreements()) {
        const problems::target t = *problems::find(a.programs.front());
        const std::size_t shape = a.shape.empty() ? 0 : *problems::shape_index(*t.problem, a.shape);
        for (std::uint64_t seed = 1; seed <= 25; ++seed) {
            support::rng g(seed);
            const std::string text = problems::generate(t, g, problems::pick_size(t, g, t.problem->random_limit), shape);
            ASSERT_TRUE(a.holds(text)) << a.where << "\n" << text;
            const std::string first = support::run(a.programs.front(), text).out;
            for (std::string_view other : a.programs) {
                ASSERT_EQ(support::run(other, text).out, first) << other << " on " << a.where << "\n" << text;
            }
        }
    }
}

}  // namespace
