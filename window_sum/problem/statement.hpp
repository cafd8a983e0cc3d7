// Window-sum's statement validator: the exact layout of an input as the problem states
// it, with every limit the package declares (window-sum's narrower values too, when they
// are given). The lines: "n L W", then the n values on one line (left out when n = 0).
// The values also keep minwindow's 64-bit arithmetic exact, as the problem states.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/statement_check.hpp"
#include "window_sum/problem/validator.hpp"

namespace window_statement {

inline std::optional<std::string> fault(std::string_view text, const std::vector<problems::limit>& limits)
{
    return statement_check::check(text, limits, [&](strict_lines::reader& in, statement_check::quantities& q) {
        const std::vector<std::int64_t> head = q.line_of(in, {"n", "L", "W"});
        const std::int64_t n = head[0];
        window_validator::instance inst;
        inst.L = head[1];
        inst.W = head[2];
        if (n == 0) {
            return;
        }
        const strict_lines::line& values = in.next("the line of the values");
        values.expect(static_cast<std::size_t>(n), "the n values");
        for (std::int64_t i = 0; i < n; ++i) {
            inst.values.push_back(q.read(values, static_cast<std::size_t>(i), "a_i"));
        }
        if (!window_validator::minwindow_exact(inst)) {
            strict_lines::refuse(strict_lines::where(values.number()) +
                                 ": the values take minwindow's 64-bit sums beyond 64 bits");
        }
    });
}

}  // namespace window_statement
