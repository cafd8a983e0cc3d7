// Quadrant-split's statement validator: the exact layout of an input as the problem
// states it, with every limit the package declares (a program's narrower ones too, when
// they are given). The lines: "n", then n points "x_i y_i", one a line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/statement_check.hpp"

namespace quadsplit_statement {

inline std::optional<std::string> fault(std::string_view text, const std::vector<problems::limit>& limits)
{
    return statement_check::check(text, limits, [&](strict_lines::reader& in, statement_check::quantities& q) {
        const std::int64_t n = q.line_of(in, {"n"})[0];
        for (std::int64_t i = 0; i < n; ++i) {
            const strict_lines::line& point = in.next("point " + std::to_string(i + 1));
            point.expect(2, "x_i and y_i");
            q.read(point, 0, "x_i");
            q.read(point, 1, "y_i");
        }
    });
}

}  // namespace quadsplit_statement
