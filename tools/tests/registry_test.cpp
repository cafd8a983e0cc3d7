// The registry's packages checked against each other, against the build and against the
// README: every name a package gives (programs, shapes, the programs and shapes its
// agreements, recipe and limits refer to) is one that exists, every program a package
// lists is one the build makes, and the README's table of domains is the limits. A
// package that names what is not there would otherwise make the tools fall back on some
// default (shape 0, the first package) without a word.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/problems.hpp"
#include "toolkit/recipe.hpp"
#include "toolkit/tool_main.hpp"
#include "support.hpp"

namespace {

bool has_program(const problems::package& p, std::string_view name)
{
    return std::any_of(p.programs.begin(), p.programs.end(), [&](const auto& q) { return q.name == name; });
}

bool has_shape(const problems::package& p, std::string_view name)
{
    return std::any_of(p.shapes.begin(), p.shapes.end(), [&](const auto& s) { return s.name == name; });
}

// Every name given once: programs and problems across the suite, shapes within a problem.
TEST(Registry, NamesAreUnique)
{
    std::set<std::string_view> programs, problem_names;
    for (const problems::package* p : problems::packages()) {
        EXPECT_TRUE(problem_names.insert(p->problem.name).second) << "two problems named " << p->problem.name;
        EXPECT_FALSE(p->programs.empty()) << p->problem.name << " lists no program";
        for (const auto& program : p->programs) {
            EXPECT_TRUE(programs.insert(program.name).second) << "two programs named " << program.name;
        }
        std::set<std::string_view> shapes;
        for (const auto& s : p->shapes) {
            EXPECT_TRUE(!s.name.empty() && shapes.insert(s.name).second)
                << p->problem.name << ": shape '" << s.name << "' named twice or empty";
        }
        EXPECT_FALSE(p->shapes.empty()) << p->problem.name << " has no shape";
    }
}

// Every program a package lists is one the build makes: in the build's list of programs
// (a binary left from an earlier build does not count) and in its bin folder.
TEST(Registry, EveryListedProgramIsBuilt)
{
    const std::string built = " " + std::string(SUITE_PROGRAM_NAMES) + " ";
    for (const problems::package* p : problems::packages()) {
        for (const auto& program : p->programs) {
            const std::string name(program.name);
            EXPECT_NE(built.find(" " + name + " "), std::string::npos)
                << p->problem.name << " lists the program " << name << ", which the build does not make";
            EXPECT_TRUE(std::filesystem::exists(support::program_path(name)))
                << p->problem.name << " lists the program " << name << ": no " << support::program_path(name);
        }
    }
}

// Recipes name the package's own program, shapes and examples.
TEST(Registry, RecipesNameWhatExists)
{
    for (const problems::package* p : problems::packages()) {
        for (const std::string& fault : problems::recipe_faults(*p)) {
            ADD_FAILURE() << fault;
        }
    }
}

// The check itself, on a copy of a package with one slip of each kind planted.
TEST(Registry, RecipeFaultsNameEachSlip)
{
    const auto& all = problems::packages();
    const auto range_xor = std::find_if(all.begin(), all.end(), [](const auto* p) { return p->problem.name == "range-xor"; });
    ASSERT_NE(range_xor, all.end());
    const problems::package& sound = **range_xor;
    ASSERT_TRUE(problems::recipe_faults(sound).empty());
    struct slip {
        const char* what;
        void (*plant)(problems::test_recipe&);
        const char* reported;
    };
    const std::vector<slip> slips = {
        {"a misspelt shape of a small case", [](problems::test_recipe& r) { r.small.push_back({"spare-celss", {1, 1}}); },
         ".recipe.small[8].shape: the shape 'spare-celss'"},
        {"a misspelt shape of an extreme", [](problems::test_recipe& r) { r.extremes.push_back({"mixd", {1, 1}}); },
         ".recipe.extremes[2].shape: the shape 'mixd'"},
        {"a judge program of no package", [](problems::test_recipe& r) { r.program = "rangexor-z"; },
         ".recipe.program: the program 'rangexor-z'"},
        {"a full size for nothing", [](problems::test_recipe& r) { r.full_for.push_back({"narow", {1, 1}}); },
         ".recipe.full_for[1]: 'narow' for a full size"},
        {"an example the room lacks", [](problems::test_recipe& r) { r.samples_not_for.push_back({"rangexor-a", "rangexor.nosuch"}); },
         ".recipe.samples_not_for[0].example: the example 'rangexor.nosuch'"},
        {"a size below 0", [](problems::test_recipe& r) { r.small[2].size = {-1, 6}; },
         ".recipe.small[2].size: the size {-1, 6} is below 0"},
        {"a size beyond the largest", [](problems::test_recipe& r) { r.extremes[0].size = {1, 5000000}; },
         ".recipe.extremes[0].size: the size {1, 5000000} is beyond the largest"},
        {"a full size beyond the largest", [](problems::test_recipe& r) { r.full = {2000000, 1}; },
         ".recipe.full: the size {2000000, 1} is beyond the largest"},
    };
    for (const slip& s : slips) {
        problems::package p = sound;
        s.plant(p.recipe);
        const std::vector<std::string> faults = problems::recipe_faults(p);
        ASSERT_EQ(faults.size(), 1u) << s.what;
        // The fault names the declaration's file and the field, then what is wrong.
        EXPECT_EQ(faults[0].rfind("range_xor/problem/package.cpp, ", 0), 0u) << s.what << ": " << faults[0];
        EXPECT_NE(faults[0].find(s.reported), std::string::npos) << s.what << ": " << faults[0];
    }
    // A second size where the problem has one.
    const auto one_size = std::find_if(all.begin(), all.end(), [](const auto* p) { return !p->problem.two_sizes; });
    ASSERT_NE(one_size, all.end());
    problems::package p = **one_size;
    p.recipe.small[0].size.second = 3;
    const std::vector<std::string> faults = problems::recipe_faults(p);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find(".recipe.small[0].size: the size {" + std::to_string(p.recipe.small[0].size.first) +
                             ", 3} has a second part"),
              std::string::npos)
        << faults[0];
}

// Every program makes the small cases of its problem's recipe (its sizes and shapes are
// ones the generator makes for each program, whatever the program's own largest size).
TEST(Registry, RecipeSmallCasesAreMade)
{
    for (const problems::program_info& program : problems::program_list()) {
        const problems::target t = *problems::find(program.name);
        for (const problems::domain d : {problems::domain::statement, problems::domain::program}) {
            for (const problems::test_spec& test : problems::test_set(t, d)) {
                if (test.group == problems::test_group::small) {
                    EXPECT_NO_THROW(problems::test_input(t, test)) << program.name << ": " << test.name;
                }
            }
        }
    }
}

// A fault of a tool's own, an exception nothing caught, ends it with one line and its
// status, not with the runtime's abort.
TEST(ToolMain, AnUncaughtExceptionIsOneLineAndItsStatus)
{
    struct fault_case {
        const char* what;
        int (*body)();
        const char* said;
    };
    const std::vector<fault_case> cases = {
        {"a logic error", [] { return std::vector<int>().at(0); }, "demo: internal fault: vector::_M_range_check"},
        {"two lines", []() -> int { throw std::runtime_error("one\ntwo"); }, "demo: internal fault: one two\n"},
        {"out of memory", []() -> int { throw std::bad_alloc(); }, "demo: internal fault: out of memory\n"},
        {"no standard type", []() -> int { throw 7; }, "demo: internal fault: an exception of no standard type\n"},
    };
    for (const fault_case& c : cases) {
        testing::internal::CaptureStderr();
        const int status = support::tool_main("demo", c.body);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, support::internal_fault_status) << c.what;
        EXPECT_EQ(err.rfind(c.said, 0), 0u) << c.what << ": " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
    }
    EXPECT_EQ(support::tool_main("demo", [] { return 3; }), 3);
}

// An agreement holds between at least two of the package's programs, on one of its shapes
// (or on the whole domain).
TEST(Registry, AgreementsNameWhatExists)
{
    for (const problems::package* p : problems::packages()) {
        for (const auto& a : p->agreements) {
            EXPECT_GE(a.programs.size(), 2u) << p->problem.name << ": agreement \"" << a.where << "\"";
            for (std::string_view program : a.programs) {
                EXPECT_TRUE(has_program(*p, program))
                    << p->problem.name << ": agreement \"" << a.where << "\" names the program '" << program
                    << "', which is not the problem's";
            }
            EXPECT_TRUE(a.shape.empty() || has_shape(*p, a.shape))
                << p->problem.name << ": agreement \"" << a.where << "\" names the shape '" << a.shape
                << "', which the problem does not have";
            EXPECT_NE(a.holds, nullptr) << p->problem.name << ": agreement \"" << a.where << "\" has no domain test";
        }
    }
}

// The statement's limits: bounds in order, every quantity a bound refers to and every
// program a limit narrows is the package's, and the full size within what instance-gen
// makes.
TEST(Registry, LimitsAreConsistent)
{
    for (const problems::package* p : problems::packages()) {
        const problems::statement_info& s = p->statement;
        const std::string who(p->problem.name);
        EXPECT_FALSE(s.limits.empty()) << who << " states no limit";
        EXPECT_FALSE(s.program_adds.empty()) << who;
        EXPECT_TRUE(s.full.first <= p->problem.largest.first && s.full.second <= p->problem.largest.second)
            << who << "'s full size is beyond the largest instance-gen makes";
        const auto named = [&](std::string_view name) {
            return std::any_of(s.limits.begin(), s.limits.end(), [&](const auto& l) { return l.name == name; });
        };
        for (const problems::limit& l : s.limits) {
            const std::string what = who + "'s limit of " + std::string(l.name);
            EXPECT_FALSE(l.name.empty() || l.counts.empty()) << what << " says not what it counts";
            EXPECT_LE(l.lower, l.upper) << what;
            EXPECT_GE(l.multiple_of, 1) << what;
            EXPECT_TRUE(l.lower_is.empty() || named(l.lower_is)) << what << ": no quantity " << l.lower_is;
            EXPECT_TRUE(l.upper_is.empty() || named(l.upper_is)) << what << ": no quantity " << l.upper_is;
            EXPECT_TRUE(l.program.empty() || has_program(*p, l.program)) << what << ": no program " << l.program;
        }
    }
}

// The README's table of domains is the packages' limits: a row per problem, in the
// suite's order, holding the statement domain's limits and rules and what the programs'
// domain adds. A new problem needs its row, which the failure gives whole.
TEST(Registry, ReadmeTableOfDomainsIsTheLimits)
{
    const std::string header = "| problem | the statement domain (the program domain adds) |\n|---|---|\n";
    std::ifstream in(std::string(SUITE_SOURCE_DIR) + "/README.md");
    const std::string readme{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t start = readme.find(header);
    ASSERT_NE(start, std::string::npos) << "README.md has no table of domains (its header: " << header << ")";
    // The table's rows, by the problem in their first cell.
    std::vector<std::pair<std::string, std::string>> rows;
    for (std::size_t at = start + header.size(); at < readme.size() && readme[at] == '|';) {
        const std::size_t end = readme.find('\n', at);
        const std::string row = readme.substr(at, end - at);
        const std::size_t cell_end = row.find(" |", 2);
        rows.emplace_back(row.substr(2, cell_end == std::string::npos ? 0 : cell_end - 2), row);
        at = end == std::string::npos ? readme.size() : end + 1;
    }
    std::vector<std::string> order;
    for (const problems::package* p : problems::packages()) {
        const std::string name(p->problem.name);
        std::string cell = problems::limits_text(p->statement);
        for (std::size_t at = cell.find('|'); at != std::string::npos; at = cell.find('|', at + 2)) {
            cell.insert(at, "\\");   // a table cell's bar
        }
        const std::string expected = "| " + name + " | " + cell + " (" + std::string(p->statement.program_adds) + ") |";
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.first == name; });
        if (row == rows.end()) {
            ADD_FAILURE() << "README.md's table of domains has no row for " << name << "; it reads:\n" << expected;
            continue;
        }
        EXPECT_EQ(row->second, expected) << "README.md's row of " << name << " in the table of domains";
        order.push_back(name);
    }
    std::vector<std::string> listed;
    for (const auto& [name, row] : rows) {
        EXPECT_TRUE(problems::find(name).has_value()) << "README.md's table of domains has a row for " << name
                                                      << ", which is no problem of the suite";
        if (std::find(order.begin(), order.end(), name) != order.end()) {
            listed.push_back(name);
        }
    }
    EXPECT_EQ(listed, order) << "README.md's table of domains lists the problems in the suite's order";
}

}  // namespace
