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
    return strict_lines::check(text, [&](strict_lines::reader& in) {
        statement_check::quantities q(limits);
        const strict_lines::line& head = in.next("the line \"n\"");
        head.expect(1, "n");
        q.read(head, 0, "n");
    });
}

}  // namespace min_subsets_statement
