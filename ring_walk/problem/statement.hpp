// Ring-walk's statement validator: the exact layout of an input as the problem states it,
// with every limit the package declares. The lines: "n", the ring word s, the query word
// t; a word is one token of printable ASCII characters.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/statement_check.hpp"

namespace ring_statement {

inline std::optional<std::string> fault(std::string_view text, const std::vector<problems::limit>& limits)
{
    return statement_check::check(text, limits, [&](strict_lines::reader& in, statement_check::quantities& q) {
        q.line_of(in, {"n"});
        const strict_lines::line& s = in.next("the ring word s");
        s.expect(1, "the ring word alone");
        q.hold(static_cast<std::int64_t>(s.token(0).size()), s.number(), 1, "|s|");
        q.characters(s, 0, "the characters of s and t");
        const strict_lines::line& t = in.next("the query word t");
        t.expect(1, "the query word alone");
        q.hold(static_cast<std::int64_t>(t.token(0).size()), t.number(), 1, "|t|");
        q.characters(t, 0, "the characters of s and t");
    });
}

}  // namespace ring_statement
