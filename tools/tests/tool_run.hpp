// Running the two tools from the tests, and reading what they print.
#pragma once

#include <string>
#include <vector>

#include "support.hpp"

namespace tool_run {

// Runs a built tool (by name) with `args`.
inline support::run_result run(const std::string& tool, std::vector<std::string> args)
{
    args.insert(args.begin(), support::program_path(tool));
    return support::run_process(args, "");
}

// A usage error: status 2, nothing on standard output, one line "<tool>: ..." on standard error.
inline ::testing::AssertionResult usage_error(const std::string& tool, const support::run_result& r)
{
    const bool one_line = !r.err.empty() && r.err.find('\n') == r.err.size() - 1;
    if (r.status == 2 && r.out.empty() && one_line && r.err.rfind(tool + ": ", 0) == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "status " << r.status << "\nstdout: " << r.out.substr(0, 500)
                                         << "\nstderr: " << r.err.substr(0, 500);
}

// A program or problem name as a test name ("rangexor-a" -> "rangexor_a").
inline std::string test_name(std::string name)
{
    for (char& c : name) {
        c = c == '-' ? '_' : c;
    }
    return name;
}

}  // namespace tool_run
