// The command line of everything the suite installs, one test per program or tool.
//
// The solvers (the programs the rooms' packages list) take no arguments: their whole
// interface is standard input and standard output, so whatever is on the command line
// (`--help`, a file name, ...) they ignore, printing exactly what they print without
// it; in particular a file name given by mistake is not opened, and the instance is
// still read from standard input. Each is run on the first example of its room that it
// answers.
//
// The tools, and every other program a room builds (a checker), follow one convention:
// `--help` prints one screen (at most 24 lines) on standard output with status 0;
// `--version` prints "<tool> <version>" with status 0; an argument they do not know ends
// with one line "<tool>: <what>" on standard error, nothing on standard output, and
// status 2. A tool that is not built in this tree is skipped, with the reason.
#include <algorithm>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "support.hpp"
#include "toolkit/problems.hpp"
#include "toolkit/recipe.hpp"

namespace {

struct program_row {
    std::string program;
    std::string instance;   // an example input, from the top folder
};

void PrintTo(const program_row& row, std::ostream* os) { *os << row.program << " on " << row.instance; }

// Every solver of the registry, with the first example input that it answers.
std::vector<program_row> solver_rows()
{
    std::vector<program_row> rows;
    for (const problems::program_info& p : problems::program_list()) {
        program_row row{std::string(p.name), ""};
        for (const problems::example_input& e : problems::example_inputs()) {
            if (e.runs_on(p.name)) {
                row.instance = std::string(e.room) + "/examples/" + std::string(e.stem) + ".in";
                break;
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The programs the rooms build (suite_programs.txt of the build folder).
std::vector<std::string> room_programs()
{
    std::istringstream lines(SUITE_ROOM_PROGRAMS);
    std::vector<std::string> names;
    for (std::string name; lines >> name;) {
        names.push_back(name);
    }
    return names;
}

// The suite's own tools, and every program a room builds that its package does not list
// as a solver.
std::vector<std::string> tool_rows()
{
    std::vector<std::string> tools = {"instance-gen", "solver-stress", "solver-judge", "solver-validate", "fuzz-replay",
                                      "tube-draw"};
    for (const std::string& name : room_programs()) {
        const auto& solvers = problems::program_list();
        if (std::none_of(solvers.begin(), solvers.end(), [&](const auto& p) { return p.name == name; })) {
            tools.push_back(name);
        }
    }
    return tools;
}

std::string read_file(const std::string& path)
{
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) {
            text.append(buffer, n);
        }
        std::fclose(f);
    }
    return text;
}

std::string name_of(std::string name)
{
    for (char& c : name) {
        c = c == '-' ? '_' : c;
    }
    return name;
}

bool built(const std::string& program)
{
    return access(support::program_path(program).c_str(), X_OK) == 0;
}

support::run_result run_with(const std::string& program, const std::string& input, std::vector<std::string> args)
{
    support::run_options options;
    options.args = std::move(args);
    return support::run(program, input, options);
}

std::string shown(const support::run_result& r)
{
    return "status " + std::to_string(r.status) + "\nstdout: " + r.out.substr(0, 600) + "\nstderr: " + r.err.substr(0, 600);
}

class SolverArguments : public ::testing::TestWithParam<program_row> {};

// With arguments a solver prints byte for byte what it prints without them, on a
// well-formed instance and on an empty input (its error line and status).
TEST_P(SolverArguments, AreIgnored)
{
    const program_row& row = GetParam();
    ASSERT_FALSE(row.instance.empty()) << "no example of its room runs " << row.program;
    const std::string instance = read_file(std::string(SUITE_SOURCE_DIR) + "/" + row.instance);
    ASSERT_FALSE(instance.empty()) << "no example input " << row.instance;
    const std::vector<std::vector<std::string>> argument_lists = {
        {"--help"}, {"--version"}, {"-h"}, {"input.txt"}, {"-"}, {row.instance, "--no-such-option", ""},
    };
    for (const std::string& input : {instance, std::string()}) {
        const support::run_result plain = support::run(row.program, input);
        EXPECT_FALSE(plain.out.empty() && plain.err.empty()) << row.program << " prints nothing";
        for (const auto& args : argument_lists) {
            const support::run_result r = run_with(row.program, input, args);
            EXPECT_TRUE(r.status == plain.status && r.out == plain.out && r.err == plain.err)
                << row.program << " " << args[0] << (input.empty() ? " on empty input" : " on " + std::string(row.instance))
                << "\nwith the argument:\n" << shown(r) << "\nwithout:\n" << shown(plain);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Every, SolverArguments, ::testing::ValuesIn(solver_rows()),
                         [](const auto& info) { return name_of(info.param.program); });

class ToolArguments : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        if (!built(GetParam())) {
            GTEST_SKIP() << GetParam() << " is not built in this tree (" << support::program_path(GetParam()) << ")";
        }
    }
};

TEST_P(ToolArguments, HelpIsOneScreenOnStandardOutput)
{
    const std::string tool = GetParam();
    const support::run_result r = run_with(tool, "", {"--help"});
    std::size_t lines = 0;
    for (char c : r.out) {
        lines += c == '\n';
    }
    EXPECT_EQ(r.status, 0) << shown(r);
    EXPECT_TRUE(r.err.empty()) << shown(r);
    EXPECT_NE(r.out.find(tool), std::string::npos) << "the help does not name " << tool << "\n" << shown(r);
    EXPECT_TRUE(!r.out.empty() && r.out.back() == '\n') << shown(r);
    EXPECT_LE(lines, 24u) << tool << " --help is " << lines << " lines long";
}

TEST_P(ToolArguments, VersionNamesToolAndVersion)
{
    const std::string tool = GetParam();
    const support::run_result r = run_with(tool, "", {"--version"});
    EXPECT_EQ(r.status, 0) << shown(r);
    EXPECT_EQ(r.out, tool + " " + SUITE_VERSION + "\n") << shown(r);
    EXPECT_TRUE(r.err.empty()) << shown(r);
}

TEST_P(ToolArguments, UnknownOptionIsOneLineAndStatus2)
{
    const std::string tool = GetParam();
    const support::run_result r = run_with(tool, "", {"--no-such-option"});
    const bool one_line = !r.err.empty() && r.err.find('\n') == r.err.size() - 1;
    EXPECT_TRUE(r.status == 2 && r.out.empty() && one_line && r.err.rfind(tool + ": ", 0) == 0) << shown(r);
}

INSTANTIATE_TEST_SUITE_P(Every, ToolArguments, ::testing::ValuesIn(tool_rows()),
                         [](const auto& info) { return name_of(info.param); });

}  // namespace
