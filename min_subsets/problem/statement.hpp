// Min-subsets' statement validator: the exact layout of an input as the problem states
// it, with every limit the package declares. The one line: "n".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/statement_check.hpp"

namespace min_subsets_statement {

inline std::optional<std::string> fault(std::string_view text, const std::vector<problems::limit>& limits)
{
    return statement_check::check(text, limits, [&](strict_lines::reader& in, statement_check::quantities& q) {
        q.line_of(in, {"n"});
    });
}

}  // namespace min_subsets_statement
