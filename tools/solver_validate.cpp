// solver-validate: says whether standard input is a valid input of a problem of the
// suite, as an input validator of a contest's test data does.
//
// Usage: solver-validate PROBLEM [--domain statement|program] [--exit-zero] < case.in;
// --help, --version. The statement domain (the default) holds the input to the exact
// layout the problem's statement shows (problem/statement.hpp: single spaces, LF line
// ends, a final newline, integers in canonical form, nothing after the last line) and to
// every limit its package declares; the program domain to what the program reads as an
// instance (problem/validator.hpp, which reads tokens as the programs do). PROBLEM names
// a problem or a program, whose own narrower limits then hold too.
// Exit status: 42 valid, 43 invalid with one line "solver-validate: <why>" on standard
// error; with --exit-zero 0 and 1 instead; 2 on bad arguments; 3 when standard input
// cannot be read (or does not fit in memory). Cost: linear in the input's size.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "cli.hpp"
#include "toolkit/problems.hpp"
#include "toolkit/tool_main.hpp"

namespace {

const char* const tool = "solver-validate";

std::string help()
{
    std::string names;
    for (const problems::problem_info& p : problems::problem_list()) {
        names += (names.empty() ? "" : ", ") + std::string(p.name);
    }
    return "usage: solver-validate PROBLEM [--domain D] [--exit-zero] < case.in\n"
           "       solver-validate --help | --version\n"
           "\n"
           "Says whether standard input is a valid input of PROBLEM. PROBLEM is a problem\n"
           "(" + names + ")\n"
           "or a program (quadsplit-b, window-sum, ...: its own narrower limits hold too).\n"
           "\n"
           "  --domain D      statement (default: the exact layout the statement shows, with\n"
           "                  every limit of the problem) or program (every instance the\n"
           "                  program reads as one, read as the programs read)\n"
           "  --exit-zero     exit 0 when valid and 1 when not, instead of 42 and 43\n"
           "  --version       the version\n"
           "\n"
           "Exit status: 42 when the input is valid, 43 when it is not (one line\n"
           "\"solver-validate: <why>\" on standard error, naming the line and token), 0 and 1\n"
           "with --exit-zero; 2 on bad arguments; 3 when standard input cannot be read.\n"
           "Full reference: man solver-validate.\n";
}

// A reason as one line: control bytes (a NUL, a line end in a quoted token) escaped.
std::string one_line(std::string_view why)
{
    std::string out;
    for (const char c : why) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", b);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// All of standard input; false when it cannot be read.
bool read_all(std::string& text)
{
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        text.append(buffer, got);
    }
    return std::ferror(stdin) == 0;
}

}  // namespace

namespace {

int run_tool(int argc, char** argv)
{
    const std::string only = argc == 2 ? argv[1] : "";
    try {
        if (only == "--version") {
            std::printf("%s %s\n", tool, SUITE_VERSION);
            return 0;
        }
        const cli::arguments a = cli::parse_arguments(argc, argv, {"domain", "exit-zero"}, {"exit-zero"});
        if (a.help) {
            std::fputs(help().c_str(), stdout);
            return 0;
        }
        if (a.words.size() != 1) {
            throw cli::usage_error{a.words.empty() ? "no PROBLEM given (see --help)"
                                                   : "one PROBLEM only, not '" + a.words[1] + "' too"};
        }
        const problems::target t = cli::parse_target(a.words[0], "problem or program");
        const auto domain_text = a.option("domain");
        const problems::domain domain = domain_text ? cli::parse_domain(*domain_text) : problems::domain::statement;
        const bool exit_zero = a.option("exit-zero").has_value();
        std::string text;
        if (!read_all(text)) {
            std::fprintf(stderr, "%s: cannot read standard input: %s\n", tool, std::strerror(errno));
            return 3;
        }
        if (const auto why = problems::input_fault(t, domain, text)) {
            std::fprintf(stderr, "%s: %s\n", tool, one_line(*why).c_str());
            return exit_zero ? 1 : 43;
        }
        return exit_zero ? 0 : 42;
    } catch (const cli::usage_error& e) {
        return cli::usage_failure(tool, e);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory: the input does not fit in this machine's memory\n", tool);
        return 3;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    return support::tool_main(tool, [&] { return run_tool(argc, argv); });
}
