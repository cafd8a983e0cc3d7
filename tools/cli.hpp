// Command-line pieces shared by instance-gen, solver-stress and solver-judge: the usage error (one line
// "<tool>: <what>" and status 2), options of the form "--name VALUE" or "--name=VALUE",
// numbers, sizes, shapes, and the description of the problems that --help prints.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/problems.hpp"

namespace cli {

// Thrown for a bad command line; the tool prints "<tool>: <what>" and exits 2.
struct usage_error {
    std::string what;
};

// The arguments after the tool's name: options "--name VALUE" / "--name=VALUE" (of the
// names given) and plain words, in order.
struct arguments {
    std::vector<std::string> words;
    std::vector<std::pair<std::string, std::string>> options;
    bool help = false;

    std::optional<std::string> option(std::string_view name) const
    {
        std::optional<std::string> value;
        for (const auto& [n, v] : options) {
            if (n == name) {
                value = v;
            }
        }
        return value;
    }
};

// `flags` are the names among `names` that take no value (their value is "").
inline arguments parse_arguments(int argc, char** argv, const std::vector<std::string_view>& names,
                                 const std::vector<std::string_view>& flags = {})
{
    arguments a;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            a.help = true;
            continue;
        }
        if (arg.size() < 2 || arg.substr(0, 2) != "--") {
            a.words.emplace_back(arg);
            continue;
        }
        const auto eq = arg.find('=');
        const std::string name(arg.substr(2, eq == std::string_view::npos ? std::string_view::npos : eq - 2));
        bool known = false;
        for (std::string_view n : names) {
            known = known || n == name;
        }
        if (!known) {
            throw usage_error{"unknown option --" + name + " (see --help)"};
        }
        for (const auto& [n, v] : a.options) {
            if (n == name) {
                throw usage_error{"--" + name + " is given twice"};
            }
        }
        bool flag = false;
        for (std::string_view f : flags) {
            flag = flag || f == name;
        }
        if (flag) {
            if (eq != std::string_view::npos) {
                throw usage_error{"--" + name + " takes no value"};
            }
            a.options.emplace_back(name, "");
        } else if (eq != std::string_view::npos) {
            a.options.emplace_back(name, std::string(arg.substr(eq + 1)));
        } else if (i + 1 < argc) {
            a.options.emplace_back(name, argv[++i]);
        } else {
            throw usage_error{"--" + name + " needs a value"};
        }
    }
    return a;
}

// A whole decimal number without sign in [least, max]; the message names that range.
inline std::uint64_t parse_number(std::string_view text, std::string_view what, std::uint64_t max,
                                  std::uint64_t least = 0)
{
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || value > max || value < least) {
        throw usage_error{std::string(what) + " must be a whole number from " + std::to_string(least) + " to " +
                          std::to_string(max) + ", not '" + std::string(text.substr(0, 40)) + "'"};
    }
    return value;
}

// A number of seconds above 0 (decimals allowed), at most a day.
inline double parse_seconds(std::string_view text, std::string_view what)
{
    const std::string s(text);
    char* end = nullptr;
    const double value = std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || !(value > 0) || value > 86400) {
        throw usage_error{std::string(what) + " must be a number of seconds above 0 (at most 86400), not '" +
                          s.substr(0, 40) + "'"};
    }
    return value;
}

// "K" or "K,K2" within what the target makes; K2 is K when left out (problems with one
// size ignore it).
inline problems::dims parse_size(std::string_view text, const problems::target& t)
{
    const problems::dims top = problems::largest(t);
    const auto comma = text.find(',');
    problems::dims d;
    d.first = static_cast<std::int64_t>(
        parse_number(text.substr(0, comma), "--size", static_cast<std::uint64_t>(top.first)));
    if (comma == std::string_view::npos) {
        d.second = t.problem->two_sizes ? std::min(d.first, top.second) : 0;
        return d;
    }
    if (!t.problem->two_sizes) {
        throw usage_error{"--size: " + std::string(t.problem->name) + " has one size (" + std::string(t.problem->size) + ")"};
    }
    d.second = static_cast<std::int64_t>(
        parse_number(text.substr(comma + 1), "the second size of --size", static_cast<std::uint64_t>(top.second)));
    return d;
}

// --domain's value: "statement" or "program".
inline problems::domain parse_domain(std::string_view text)
{
    if (text == "statement") {
        return problems::domain::statement;
    }
    if (text == "program") {
        return problems::domain::program;
    }
    throw usage_error{"--domain is statement or program, not '" + std::string(text.substr(0, 40)) + "'"};
}

inline problems::target parse_target(std::string_view name, std::string_view what)
{
    const auto t = problems::find(name);
    if (!t) {
        throw usage_error{"unknown " + std::string(what) + " '" + std::string(name.substr(0, 40)) + "' (see --help)"};
    }
    return *t;
}

inline std::size_t parse_shape(std::string_view name, const problems::target& t)
{
    const auto s = problems::shape_index(*t.problem, name);
    if (!s) {
        std::string known;
        for (const auto& info : problems::shapes(*t.problem)) {
            known += (known.empty() ? "" : ", ") + std::string(info.name);
        }
        throw usage_error{"unknown shape '" + std::string(name.substr(0, 40)) + "' for " + std::string(t.problem->name) +
                          " (shapes: " + known + ")"};
    }
    return *s;
}

// The problems, their programs with their domains, their sizes and their shapes. The
// default size shown is instance-gen's, or with `random_limits` solver-stress's.
inline std::string describe_problems(bool random_limits)
{
    std::string s;
    for (const problems::problem_info& p : problems::problem_list()) {
        s += "  " + std::string(p.name) + ": " + std::string(p.solves) + "\n";
        const problems::dims top = problems::largest(problems::target{&p, nullptr});
        const problems::dims usual = random_limits ? p.random_limit : p.usual;
        s += "    size " + std::string(p.size) + "; default " + std::to_string(usual.first) +
             (p.two_sizes ? "," + std::to_string(usual.second) : "") + ", largest " + std::to_string(top.first) +
             (p.two_sizes ? "," + std::to_string(top.second) : "") + "\n";
        s += "    programs:\n";
        for (std::string_view name : p.programs) {
            const problems::program_info& prog = *problems::find(name)->program;
            s += "      " + std::string(name) + ": " + std::string(prog.domain) + "\n";
        }
        s += "    shapes (the first is the default):\n";
        for (const auto& shape : problems::shapes(p)) {
            s += "      " + std::string(shape.name) + ": " + std::string(shape.what) + "\n";
        }
    }
    return s;
}

// PROGRAM given to a tool by name (found beside the tool) or by path: refused unless it
// can be run; `by_path` says which, for the hint.
inline void require_runnable(const std::string& path, bool by_path)
{
    if (access(path.c_str(), X_OK) != 0) {
        throw usage_error{"cannot run " + path + ": " + std::strerror(errno) + (by_path ? "" : " (give PROGRAM's path)")};
    }
}

// CANDIDATE, one command line for /bin/sh: refused when it holds nothing to run.
inline std::string candidate_command(const std::string& word)
{
    if (word.find_first_not_of(" \t\n") == std::string::npos) {
        throw usage_error{"CANDIDATE is an empty command"};
    }
    return word;
}

inline int usage_failure(const char* tool, const usage_error& e)
{
    std::fprintf(stderr, "%s: %s\n", tool, e.what.c_str());
    return 2;
}

}  // namespace cli
