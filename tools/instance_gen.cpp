// instance-gen: prints one well-formed instance of a problem of the suite, or of one
// program's domain, on standard output.
//
// Usage: instance-gen PROBLEM [--seed S] [--size K[,K2]] [--shape NAME]
//        [--domain statement|program] [--large]; --list prints
// the problems, their programs and domains, sizes and shapes (from the registry of problem
// packages); --help, --version; --testdata DIR PROBLEM [--domain D] writes a problem's
// judge-ready test data (testdata.hpp), of the statement domain by default, rewriting
// only the files it wrote before; --package DIR PROBLEM [--format legacy|2025-09]
// [--time-limit S] writes its package for a contest system (problem_package.hpp). PROBLEM names a problem or a program, whose own domain the
// instance then keeps to; --domain statement keeps it to what the problem's statement
// promises too, and --large makes one of the full size with extreme values (the large
// cases of solver-stress). The same arguments give the same bytes on every
// machine: the instance comes from the suite's portable PRNG seeded with S (default 1).
// Bad arguments: one line "instance-gen: <what>" and status 2; an output that cannot be
// written: one line and status 1. Cost: linear in the instance's size.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli.hpp"
#include "problem_package.hpp"
#include "testdata.hpp"
#include "toolkit/problems.hpp"
#include "toolkit/tool_main.hpp"

namespace {

const char* const tool = "instance-gen";

// One screen: what the tool does, its options, its exit status and where the rest is.
std::string help()
{
    std::string names;
    for (const problems::problem_info& p : problems::problem_list()) {
        names += (names.empty() ? "" : ", ") + std::string(p.name);
    }
    return "usage: instance-gen PROBLEM [--seed S] [--size K[,K2]] [--shape NAME] [--domain D] [--large]\n"
           "       instance-gen --testdata DIR PROBLEM [--domain D] | --package DIR PROBLEM [--format F] [--time-limit S]\n"
           "       instance-gen --list | --help | --version\n"
           "\n"
           "Prints one well-formed instance of PROBLEM on standard output. PROBLEM is a problem\n"
           "(" + names + ";\n"
           "every program of it accepts the instance) or a program (rangexor-a, quadsplit-b, minwindow,\n"
           "...: the instance keeps to that program's domain). The same arguments, the same bytes.\n"
           "\n"
           "  --seed S        seed of the generator, 0 .. 18446744073709551615 (default 1)\n"
           "  --size K[,K2]   the instance's size (what K and K2 count depends on the problem)\n"
           "  --shape NAME    the kind of instance (default: the problem's first shape)\n"
           "  --domain D      program (default: every instance the program answers) or statement\n"
           "                  (also within what the problem's statement promises)\n"
           "  --large         the full size with extreme values, whatever --size and --shape say\n"
           "  --list          the problems, their programs and domains, sizes and shapes\n"
           "  --testdata DIR  write PROBLEM's fixed test set (solver-judge's; the statement domain\n"
           "                  unless --domain program) as DIR/sample/, DIR/secret/ .in .ans .desc\n"
           "  --package DIR   write PROBLEM's package for a contest system into DIR (new or empty)\n"
           "  --format F      legacy (default) or 2025-09; --time-limit S: seconds, 2025-09 only\n"
           "\n"
           "Exit status: 0 when the instance is written, 1 when it cannot be written, 2 on bad\n"
           "arguments (one line \"instance-gen: <what>\" on standard error).\n"
           "Full reference: man instance-gen.\n";
}

// Every problem with its sizes, programs and domains, and shapes.
std::string list()
{
    return "Problems (PROBLEM is one of them or one of their programs):\n" + cli::describe_problems(false);
}

bool write_all(const std::string& text)
{
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

// --testdata DIR PROBLEM [--domain D]: the problem's test set as judge-ready data
// (testdata.hpp), of the statement domain unless --domain program is given.
std::string testdata_command(const cli::arguments& a, const std::string& dir)
{
    if (a.words.size() != 1) {
        throw cli::usage_error{"--testdata DIR takes one PROBLEM"};
    }
    if (a.option("seed") || a.option("size") || a.option("shape") || a.option("large")) {
        throw cli::usage_error{"--testdata writes a fixed test set: no --seed, --size, --shape or --large"};
    }
    if (dir.empty()) {
        throw cli::usage_error{"--testdata needs a folder"};
    }
    const auto domain_text = a.option("domain");
    const problems::domain domain = domain_text ? cli::parse_domain(*domain_text) : problems::domain::statement;
    return testdata::write(dir, cli::parse_target(a.words[0], "problem or program"), domain) + "\n";
}

// --package DIR PROBLEM [--format F] [--time-limit S]: the problem's package (problem_package.hpp).
std::string package_command(const cli::arguments& a, const std::string& dir)
{
    if (a.words.size() != 1) {
        throw cli::usage_error{"--package DIR takes one PROBLEM"};
    }
    if (a.option("seed") || a.option("size") || a.option("shape") || a.option("domain") || a.option("large") ||
        a.option("testdata")) {
        throw cli::usage_error{"--package writes a fixed package: no --seed, --size, --shape, --domain, --large or --testdata"};
    }
    if (dir.empty()) {
        throw cli::usage_error{"--package needs a folder"};
    }
    const problems::target t = cli::parse_target(a.words[0], "problem");
    if (t.program && t.program->name != t.problem->name) {
        throw cli::usage_error{"--package takes a problem (" + std::string(t.problem->name) + "), not one of its programs"};
    }
    problem_package::options o;
    if (const auto f = a.option("format")) {
        if (*f == "2025-09") {
            o.version = problem_package::format::v2025_09;
        } else if (*f != "legacy") {
            throw cli::usage_error{"--format is legacy or 2025-09"};
        }
    }
    if (const auto s = a.option("time-limit")) {
        // Seconds as a plain decimal above 0: "2", "1.5".
        const bool decimal = !s->empty() && s->find_first_not_of("0123456789.") == std::string::npos &&
                             std::count(s->begin(), s->end(), '.') <= 1 && s->front() != '.' && s->back() != '.';
        if (!decimal || s->find_first_not_of("0.") == std::string::npos) {
            throw cli::usage_error{"--time-limit is a number of seconds above 0, such as 2 or 1.5"};
        }
        if (o.version == problem_package::format::legacy) {
            throw cli::usage_error{"--time-limit: the legacy format has no time limit key (use --format 2025-09)"};
        }
        o.time_limit = *s;
    }
    return problem_package::write(dir, t, o) + "\n";
}

}  // namespace

namespace {

int run_tool(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);   // a closed pipe is a write error, reported below
    std::string text;
    const std::string only = argc == 2 ? argv[1] : "";
    try {
        if (only == "--version") {
            text = std::string(tool) + " " + SUITE_VERSION + "\n";
        } else if (only == "--list") {
            text = list();
        } else if (const cli::arguments a = cli::parse_arguments(
                       argc, argv, {"seed", "size", "shape", "domain", "large", "testdata", "package", "format", "time-limit"}, {"large"});
                   a.help) {
            text = help();
        } else if (const auto dir = a.option("package")) {
            text = package_command(a, *dir);
        } else if (a.option("format") || a.option("time-limit")) {
            throw cli::usage_error{"--format and --time-limit go with --package"};
        } else if (const auto dir = a.option("testdata")) {
            text = testdata_command(a, *dir);
        } else {
            if (a.words.size() != 1) {
                throw cli::usage_error{a.words.empty() ? "no PROBLEM given (see --help)"
                                                       : "one PROBLEM only, not '" + a.words[1] + "' too"};
            }
            const problems::target t = cli::parse_target(a.words[0], "problem or program");
            const auto seed_text = a.option("seed");
            const std::uint64_t seed = seed_text ? cli::parse_number(*seed_text, "--seed", UINT64_MAX) : 1;
            const auto size_text = a.option("size");
            const problems::dims size = size_text ? cli::parse_size(*size_text, t) : t.problem->usual;
            const auto shape_text = a.option("shape");
            const std::size_t shape = shape_text ? cli::parse_shape(*shape_text, t) : 0;
            const auto domain_text = a.option("domain");
            const problems::domain domain = domain_text ? cli::parse_domain(*domain_text) : problems::domain::program;
            text = a.option("large") ? problems::generate_large(t, seed, domain)
                                     : problems::generate(t, seed, size, shape, domain);
        }
    } catch (const cli::usage_error& e) {
        return cli::usage_failure(tool, e);
    } catch (const testdata::failure& e) {
        std::fprintf(stderr, "%s: %s\n", tool, e.what.c_str());
        return 1;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory: the instance is too large for this machine\n", tool);
        return 1;
    }
    if (!write_all(text)) {
        std::fprintf(stderr, "%s: cannot write the instance: %s\n", tool, std::strerror(errno));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return support::tool_main(tool, [&] { return run_tool(argc, argv); });
}
