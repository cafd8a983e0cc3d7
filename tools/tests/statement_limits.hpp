// Instance texts held to the statement's limits as the packages declare them, read by
// readers of this file's own: each takes the tokens in the order of the problem's input
// format and gives every quantity a limit names its values (a count one value, a
// per-item quantity one per item). Nothing here is the rooms' code, so a generator that
// leaves the statement domain (or a limit that does not say what the instances keep to)
// is caught by the limits alone.
#pragma once

#include <charconv>
#include <initializer_list>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/problems.hpp"

namespace statement_limits {

// Each quantity's tokens, in the text's order.
using quantities = std::map<std::string, std::vector<std::string>>;

inline std::vector<std::string> tokens(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (i < text.size()) {
        while (i < text.size() && blank(text[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && !blank(text[i])) {
            ++i;
        }
        if (i > start) {
            out.emplace_back(text.substr(start, i - start));
        }
    }
    return out;
}

inline std::optional<std::int64_t> number(std::string_view token)
{
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
    if (ec != std::errc() || end != token.data() + token.size()) {
        return std::nullopt;
    }
    return v;
}

// The quantities of a text of `problem`; nothing when the text does not follow its format
// (or when this file has no reader of the problem's: `known` is then false).
inline std::optional<quantities> read(std::string_view problem, std::string_view text, bool& known)
{
    known = true;
    const std::vector<std::string> t = tokens(text);
    std::size_t at = 0;
    quantities q;
    bool short_text = false;
    const auto take = [&](const char* name) -> std::string {
        if (at >= t.size()) {
            short_text = true;
            return "0";
        }
        q[name].push_back(t[at]);
        return t[at++];
    };
    const auto count = [&](const char* name) { return number(take(name)).value_or(0); };
    // Every quantity the format has, with no value yet (an instance may have no query).
    const auto has = [&](std::initializer_list<const char*> names) {
        for (const char* name : names) {
            q[name];
        }
    };
    if (problem == "range-xor") {
        has({"a_i", "t", "l", "r", "x", "op"});
        const std::int64_t n = count("n"), queries = count("q");
        for (std::int64_t i = 0; i < n && !short_text; ++i) {
            take("a_i");
        }
        for (std::int64_t k = 0; k < queries && !short_text; ++k) {
            const std::int64_t kind = count("t");
            take("l");
            take("r");
            if (kind != 1) {
                take("x");
            }
            if (kind == 3) {
                take("op");
            }
        }
    } else if (problem == "quadrant-split") {
        has({"x_i", "y_i"});
        const std::int64_t n = count("n");
        for (std::int64_t i = 0; i < n && !short_text; ++i) {
            take("x_i");
            take("y_i");
        }
    } else if (problem == "window-sum") {
        has({"a_i"});
        const std::int64_t n = count("n");
        take("L");
        take("W");
        for (std::int64_t i = 0; i < n && !short_text; ++i) {
            take("a_i");
        }
    } else if (problem == "tube-sort") {
        has({"x, y"});
        const std::int64_t n = count("n");
        for (std::int64_t i = 0; i < 2 * n && !short_text; ++i) {
            take("x, y");
        }
    } else if (problem == "ring-walk") {
        take("n");
        if (at + 2 > t.size()) {
            return std::nullopt;
        }
        for (const char* length : {"|s|", "|t|"}) {
            q[length].push_back(std::to_string(t[at].size()));
            q["the characters of s and t"].push_back(t[at++]);
        }
    } else if (problem == "min-subsets") {
        take("n");
    } else if (problem == "stamp-cover") {
        take("n");
        take("m");
        q["the cells"];
        while (at < t.size()) {
            take("the cells");   // the rows
        }
    } else {
        known = false;
        return std::nullopt;
    }
    if (short_text) {
        return std::nullopt;
    }
    return q;
}

// What in `text` breaks the target's limits (one line each; none when it keeps to them).
// A limit whose quantity the reader does not give is reported too, so the readers and the
// limits stay in step.
inline std::vector<std::string> breaches(const problems::target& t, std::string_view text)
{
    std::vector<std::string> out;
    bool known = false;
    const auto read_text = read(t.problem->name, text, known);
    if (!known) {
        return {"tools/tests/statement_limits.hpp has no reader of " + std::string(t.problem->name) +
                "'s input format: a new problem adds one to read() beside the others"};
    }
    if (!read_text) {
        return {"the text does not follow " + std::string(t.problem->name) + "'s format"};
    }
    const quantities& q = *read_text;
    // The bound a limit names: the other quantity's value at the same item, or its one value.
    const auto named = [&](std::string_view name, std::size_t item) -> std::optional<std::int64_t> {
        const auto it = q.find(std::string(name));
        if (it == q.end() || it->second.empty()) {
            return std::nullopt;
        }
        return number(it->second.size() == 1 ? it->second[0] : it->second.at(item));
    };
    for (const problems::limit& l : problems::limits_for(t)) {
        const auto it = q.find(std::string(l.name));
        if (it == q.end()) {
            out.push_back("the reader has no quantity " + std::string(l.name));
            continue;
        }
        const std::string shown = problems::limit_text(l);
        for (std::size_t i = 0; i < it->second.size(); ++i) {
            const std::string& token = it->second[i];
            if (!l.characters.empty()) {
                for (const char c : token) {
                    if (!problems::allows(l.characters, static_cast<unsigned char>(c))) {
                        out.push_back(std::string(l.name) + ": byte " + std::to_string(static_cast<unsigned char>(c)) +
                                      " breaks " + shown);
                        break;
                    }
                }
                continue;
            }
            if (!l.one_of.empty()) {
                if ((" " + std::string(l.one_of) + " ").find(" " + token + " ") == std::string::npos) {
                    out.push_back(std::string(l.name) + " = " + token + " breaks " + shown);
                }
                continue;
            }
            const auto v = number(token);
            const auto lower = l.lower_is.empty() ? std::optional<std::int64_t>(l.lower) : named(l.lower_is, i);
            const auto upper = l.upper_is.empty() ? std::optional<std::int64_t>(l.upper) : named(l.upper_is, i);
            if (!v || !lower || !upper || *v < *lower || *v > *upper || *v < l.lower || *v > l.upper ||
                *v % l.multiple_of != 0) {
                out.push_back(std::string(l.name) + " = " + token + " (item " + std::to_string(i + 1) + ") breaks " +
                              shown + (l.program.empty() ? "" : " (" + std::string(l.program) + ")"));
            }
        }
    }
    return out;
}

}  // namespace statement_limits
