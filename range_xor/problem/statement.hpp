// Range-XOR's statement validator: the exact layout of an input as the problem states it,
// with every limit the package declares. The lines: "n q", the n values a_1 .. a_n, then
// q queries, one a line: "1 l r", "2 l r x" or "3 l r x op".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/statement_check.hpp"

namespace rangexor_statement {

inline std::optional<std::string> fault(std::string_view text, const std::vector<problems::limit>& limits)
{
    return statement_check::check(text, limits, [&](strict_lines::reader& in, statement_check::quantities& q) {
        const std::vector<std::int64_t> head = q.line_of(in, {"n", "q"});
        const std::int64_t n = head[0], queries = head[1];
        const strict_lines::line& values = in.next("the line of the values");
        values.expect(static_cast<std::size_t>(n), "the n values");
        for (std::int64_t i = 0; i < n; ++i) {
            q.read(values, static_cast<std::size_t>(i), "a_i");
        }
        for (std::int64_t k = 0; k < queries; ++k) {
            const strict_lines::line& query = in.next("query " + std::to_string(k + 1));
            const std::int64_t t = q.read(query, 0, "t");
            query.expect(t == 1 ? 3 : t == 2 ? 4 : 5, t == 1 ? "t l r" : t == 2 ? "t l r x" : "t l r x op");
            q.read(query, 1, "l");
            q.read(query, 2, "r");
            if (t != 1) {
                q.read(query, 3, "x");
            }
            if (t == 3) {
                q.symbol(query, 4, "op");
            }
        }
    });
}

}  // namespace rangexor_statement
