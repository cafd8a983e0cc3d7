// The command line of everything the suite installs, one table row per program or tool.
//
// The fourteen solvers take no arguments: their whole interface is standard input and
// standard output, so whatever is on the command line (`--help`, a file name, ...) they
// ignore, printing exactly what they print without it; in particular a file name given
// by mistake is not opened, and the instance is still read from standard input.
//
// The tools follow one convention: `--help` prints one screen (at most 24 lines) on
// standard output with status 0; `--version` prints "<tool> <version>" with status 0; an
// argument they do not know ends with one line "<tool>: <what>" on standard error,
// nothing on standard output, and status 2. A tool that is not built in this tree is
// skipped, with the reason.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "support.hpp"

namespace {

struct program_row {
    const char* program;
    const char* instance;   // an example input, from the top folder
};

const program_row programs[] = {
    {"rangexor-a", "range_xor/examples/rangexor.in"},
    {"rangexor-b", "range_xor/examples/rangexor.in"},
    {"rangexor-c", "range_xor/examples/rangexor.in"},
    {"rangexor-d", "range_xor/examples/rangexor.in"},
    {"rangexor-e", "range_xor/examples/rangexor.in"},
    {"quadsplit-a", "quadrant_split/examples/quadsplit.in"},
    {"quadsplit-b", "quadrant_split/examples/quadsplit.in"},
    {"quadsplit-c", "quadrant_split/examples/quadsplit.in"},
    {"minwindow", "window_sum/examples/minwindow.in"},
    {"window-sum", "window_sum/examples/window-sum.in"},
    {"tube-sort", "tube_sort/examples/tube-sort.in"},
    {"ring-walk", "ring_walk/examples/ring-walk.in"},
    {"min-subsets", "min_subsets/examples/min-subsets.seven.in"},
    {"stamp-cover", "stamp_cover/examples/stamp-cover.in"},
};

const char* const tools[] = {
    "instance-gen",
    "solver-stress",
    "solver-judge",
    "tube-check",
    "fuzz-replay",
};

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

INSTANTIATE_TEST_SUITE_P(Every, SolverArguments, ::testing::ValuesIn(programs),
                         [](const auto& info) { return name_of(info.param.program); });

class ToolArguments : public ::testing::TestWithParam<const char*> {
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

INSTANTIATE_TEST_SUITE_P(Every, ToolArguments, ::testing::ValuesIn(tools),
                         [](const auto& info) { return name_of(info.param); });

}  // namespace
