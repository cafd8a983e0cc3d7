// Running the two tools from the tests, and reading what they print.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "support.hpp"

namespace tool_run {

// Runs a built tool (by name) with `args`.
// A solution the judge's limits are set with, as the build leaves it beside bin/:
// <build>/libexec/solver-suite/<name>.
inline std::string solution_path(const std::string& name)
{
    const std::string in_bin = support::program_path(name);   // <build>/bin/<name>
    return in_bin.substr(0, in_bin.size() - name.size() - 4) + "libexec/solver-suite/" + name;
}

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

// One command of a README session, with the standard output shown below it.
struct session_command {
    std::string command;
    std::string shown;
};

// The commands of the README's session between the lines "<!-- MARKER -->" and
// "<!-- end MARKER -->": each "    $ " line, with the indented lines below it (lines
// "TOOL: ..." are the tool's progress on standard error and are left out).
inline std::vector<session_command> readme_session(const std::string& marker, const std::string& tool)
{
    std::ifstream file(std::string(SUITE_SOURCE_DIR) + "/README.md");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    const std::string prompt = "    $ ";
    std::vector<session_command> commands;
    bool in_session = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "<!-- " + marker + " -->" || lines[i] == "<!-- end " + marker + " -->") {
            in_session = lines[i] == "<!-- " + marker + " -->";
            continue;
        }
        if (!in_session || lines[i].rfind(prompt, 0) != 0) {
            continue;
        }
        std::vector<std::string> block;
        for (std::size_t j = i + 1; j < lines.size() && lines[j].rfind(prompt, 0) != 0 &&
                                    (lines[j].empty() || lines[j].rfind("    ", 0) == 0);
             ++j) {
            const std::string text = lines[j].empty() ? "" : lines[j].substr(4);
            if (text.rfind(tool + ": ", 0) != 0) {
                block.push_back(text);
            }
        }
        while (!block.empty() && block.back().empty()) {
            block.pop_back();   // the blank line that closes the code block
        }
        session_command c{lines[i].substr(prompt.size()), ""};
        for (const std::string& text : block) {
            c.shown += text + "\n";
        }
        commands.push_back(c);
    }
    return commands;
}

// The lines of `out` that start with `prefix` ("FAIL " in solver-judge --verify's report).
inline std::vector<std::string> lines_starting(const std::string& out, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < out.size()) {
        const auto end = out.find('\n', at);
        const std::string line = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.rfind(prefix, 0) == 0) {
            lines.push_back(line);
        }
        at = end == std::string::npos ? out.size() : end + 1;
    }
    return lines;
}

// Runs a command as a README shows it: in the source folder, the built tools first on PATH
// and the judge's solutions (libexec/solver-suite) after them.
inline support::run_result run_as_shown(const std::string& command)
{
    const std::string tools = support::program_path("instance-gen");
    const std::string bin_dir = tools.substr(0, tools.rfind('/'));
    const std::string solutions = solution_path("x").substr(0, solution_path("x").size() - 2);
    auto quoted = [](const std::string& path) { return "'" + path + "'"; };
    return support::run_process({"/bin/sh", "-c",
                                 "cd " + quoted(SUITE_SOURCE_DIR) + " && PATH=" + quoted(bin_dir) + ":" +
                                     quoted(solutions) + ":\"$PATH\" " + command},
                                "");
}

}  // namespace tool_run
