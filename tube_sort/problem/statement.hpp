// Tube-sort's statement validator: the exact layout of a puzzle as the problem states it,
// with every limit the package declares. The lines: "n", then n tubes "x y" (bottom, top);
// each colour 1 .. n on exactly two balls.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/statement_check.hpp"

namespace tube_statement {

inline std::optional<std::string> fault(std::string_view text, const std::vector<problems::limit>& limits)
{
    return statement_check::check(text, limits, [&](strict_lines::reader& in, statement_check::quantities& q) {
        const std::int64_t n = q.line_of(in, {"n"})[0];
        // With 2n balls of colours 1 .. n, none on a third ball means each on exactly two.
        std::vector<unsigned char> balls(static_cast<std::size_t>(n) + 1, 0);
        for (std::int64_t i = 0; i < n; ++i) {
            const strict_lines::line& tube = in.next("tube " + std::to_string(i + 1));
            tube.expect(2, "the tube's two colours");
            for (std::size_t k = 0; k < 2; ++k) {
                const std::int64_t c = q.read(tube, k, "x, y");
                if (++balls[static_cast<std::size_t>(c)] > 2) {
                    strict_lines::refuse(strict_lines::where(tube.number(), k + 1) + ": colour " + std::to_string(c) +
                                         " on a third ball (each colour is on exactly two)");
                }
            }
        }
    });
}

}  // namespace tube_statement
