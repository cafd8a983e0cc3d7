// Stamp-cover's statement validator: the exact layout of an input as the problem states
// it, with every limit the package declares. The lines: "n m", then n rows of m cells
// each, written together as one token ('.' a free cell, '#' a marked one).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/statement_check.hpp"

namespace stamp_statement {

inline std::optional<std::string> fault(std::string_view text, const std::vector<problems::limit>& limits)
{
    return statement_check::check(text, limits, [&](strict_lines::reader& in, statement_check::quantities& q) {
        const std::vector<std::int64_t> head = q.line_of(in, {"n", "m"});
        const std::int64_t n = head[0], m = head[1];
        for (std::int64_t i = 0; i < n; ++i) {
            const strict_lines::line& row = in.next("row " + std::to_string(i + 1));
            row.expect(1, "one row of cells, written together");
            if (static_cast<std::int64_t>(row.token(0).size()) != m) {
                strict_lines::refuse(strict_lines::where(row.number(), 1) + ": a row of " +
                                     std::to_string(row.token(0).size()) + " cells (m = " + std::to_string(m) + ")");
            }
            q.characters(row, 0, "the cells");
        }
    });
}

}  // namespace stamp_statement
