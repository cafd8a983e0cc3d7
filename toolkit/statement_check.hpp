// The statement's limits applied to the quantities a statement validator reads
// (<room>/problem/statement.hpp): each value held to every limit of its name, both
// bounds, its multiple and, where a bound is another quantity ("1 <= l <= n"), to that
// quantity's value. A bound on a quantity read later (ring-walk's n <= |s|, n read
// first) is checked when that quantity is read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/limits.hpp"
#include "toolkit/strict_lines.hpp"

namespace statement_check {

class quantities {
public:
    explicit quantities(const std::vector<problems::limit>& limits) : limits_(limits) {}

    // Token `i` of the line read as the quantity `name` and checked against its limits.
    std::int64_t read(const strict_lines::line& l, std::size_t i, std::string_view name)
    {
        const std::int64_t v = l.integer(i, name);
        hold(v, l.number(), i + 1, name);
        return v;
    }

    // A value the validator counts itself (a word's length as |s|), at token `token`
    // of line `line`.
    void hold(std::int64_t v, std::size_t line, std::size_t token, std::string_view name)
    {
        bool known = false;
        for (const problems::limit& l : limits_) {
            if (l.name != name) {
                continue;
            }
            known = true;
            // The reason is put together only when the value breaks the limit.
            const auto refuse = [&](const std::string& what) {
                strict_lines::refuse(strict_lines::where(line, token) + ": " + std::string(name) + " = " +
                                     std::to_string(v) + " " + what + " (" + problems::limit_text(l) + ")");
            };
            if (v < l.lower) {
                refuse("is below " + std::to_string(l.lower));
            }
            if (v > l.upper) {
                refuse("is above " + std::to_string(l.upper));
            }
            if (l.multiple_of > 1 && v % l.multiple_of != 0) {
                refuse("is not a multiple of " + std::to_string(l.multiple_of));
            }
            for (const bool lower : {true, false}) {
                const std::string_view bound = lower ? l.lower_is : l.upper_is;
                if (bound.empty()) {
                    continue;
                }
                const auto other = values_.find(bound);
                if (other == values_.end()) {
                    pending_.push_back({std::string(bound), v, lower, line, token, &l, std::string(name)});
                } else if (lower ? v < other->second : v > other->second) {
                    refuse(std::string(lower ? "is below " : "is above ") + std::string(bound) + " = " +
                           std::to_string(other->second));
                }
            }
        }
        if (!known) {
            strict_lines::refuse(strict_lines::where(line, token) + ": the problem declares no limit of " +
                                 std::string(name));
        }
        if (const auto at = values_.find(name); at != values_.end()) {
            at->second = v;
        } else {
            values_.emplace(std::string(name), v);
        }
        // The bounds of quantities read earlier that name this one.
        for (auto p = pending_.begin(); p != pending_.end();) {
            if (p->bound != name) {
                ++p;
                continue;
            }
            if (p->lower ? p->value < v : p->value > v) {
                strict_lines::refuse(strict_lines::where(p->line, p->token) + ": " + p->name + " = " +
                                     std::to_string(p->value) + (p->lower ? " is below " : " is above ") +
                                     std::string(name) + " = " + std::to_string(v) + " (" +
                                     problems::limit_text(*p->limit) + ")");
            }
            p = pending_.erase(p);
        }
    }

    // Token `i` of the line read as the symbol `name`: one of the tokens its limit lists.
    std::string_view symbol(const strict_lines::line& l, std::size_t i, std::string_view name) const
    {
        const std::string_view t = l.token(i);
        for (const problems::limit& lim : limits_) {
            if (lim.name != name || lim.one_of.empty()) {
                continue;
            }
            std::string_view rest = lim.one_of;
            while (!rest.empty()) {
                const std::size_t space = rest.find(' ');
                if (rest.substr(0, space) == t) {
                    return t;
                }
                rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
            }
            strict_lines::refuse(strict_lines::where(l.number(), i + 1) + ": " + std::string(name) + " " +
                                 strict_lines::quoted(t) + " is not one of " + std::string(lim.one_of));
        }
        strict_lines::refuse(strict_lines::where(l.number(), i + 1) + ": the problem declares no limit of " +
                             std::string(name));
    }

    // The next line, which holds the quantities `names` and nothing else ("the line
    // \"n q\"", "n and q"): their values, each held to its limits.
    std::vector<std::int64_t> line_of(strict_lines::reader& in, std::initializer_list<std::string_view> names)
    {
        std::string shown, listed;
        std::size_t k = 0;
        for (std::string_view name : names) {
            shown += (k == 0 ? "" : " ") + std::string(name);
            listed += (k == 0 ? "" : k + 1 == names.size() ? " and " : ", ") + std::string(name);
            ++k;
        }
        const strict_lines::line& l = in.next("the line \"" + shown + "\"");
        l.expect(names.size(), listed);
        std::vector<std::int64_t> values;
        for (std::string_view name : names) {
            values.push_back(read(l, values.size(), name));
        }
        return values;
    }

    // Token `i` of the line read as a word whose every byte is one of the `characters` of
    // the limit `name` (ring-walk's words, stamp-cover's rows of cells).
    void characters(const strict_lines::line& l, std::size_t i, std::string_view name) const
    {
        const std::string_view t = l.token(i);
        for (const problems::limit& lim : limits_) {
            if (lim.name != name || lim.characters.empty()) {
                continue;
            }
            for (std::size_t k = 0; k < t.size(); ++k) {
                const auto c = static_cast<unsigned char>(t[k]);
                if (!problems::allows(lim.characters, c)) {
                    char shown[8];
                    std::snprintf(shown, sizeof shown, c > 0x20 && c < 0x7f ? "`%c`" : "0x%02x", c);
                    strict_lines::refuse(strict_lines::where(l.number(), i + 1) + ": character " +
                                         std::to_string(k + 1) + ", " + shown + ", is not allowed (" +
                                         problems::limit_text(lim) + ")");
                }
            }
            return;
        }
        strict_lines::refuse(strict_lines::where(l.number(), i + 1) + ": the problem declares no limit of " +
                             std::string(name));
    }

private:
    // A bound on a quantity not read yet, checked when it is.
    struct pending {
        std::string bound;
        std::int64_t value;
        bool lower;
        std::size_t line, token;
        const problems::limit* limit;
        std::string name;
    };

    const std::vector<problems::limit>& limits_;
    std::map<std::string, std::int64_t, std::less<>> values_;
    std::vector<pending> pending_;
};

// A statement validator's frame: `body(in, q)` reads the text's lines, its quantities
// held to `limits`; nothing when the text is an input as the statement shows it, else
// why it is not.
template <class Body>
std::optional<std::string> check(std::string_view text, const std::vector<problems::limit>& limits, Body&& body)
{
    return strict_lines::check(text, [&](strict_lines::reader& in) {
        quantities q(limits);
        body(in, q);
    });
}

}  // namespace statement_check
