// Untrusted text as HTML or SVG character data: the escaping of the report pages
// (html_report.hpp), kept apart in one header of its own so that a program shipped as one
// self-contained source (the tube-sort package's output visualizer) carries it along.
// Markup characters are escaped, and any byte that is not part of a well-formed,
// printable UTF-8 character is shown as \xHH, so nothing a candidate prints reaches a
// page as markup or as a raw byte.
// GTest-free.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "suite/utf8.hpp"

namespace html_report {

namespace detail {

// The length of the well-formed UTF-8 sequence of a printable character at text[i], or 0.
inline std::size_t printable_utf8_at(std::string_view text, std::size_t i)
{
    const suite::utf8_char c = suite::utf8_at(text, i);
    // C1 controls and the line and paragraph separators are shown as bytes as well.
    return c.code > 0x9f && c.code != 0x2028 && c.code != 0x2029 ? c.length : 0;
}

}  // namespace detail

// Text as HTML character data or an attribute value (see above).
inline std::string html(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default:
            if ((c >= 0x20 && c < 0x7f) || c == '\n' || c == '\t') {
                out += static_cast<char>(c);
            } else if (const std::size_t length = detail::printable_utf8_at(text, i); length > 0) {
                out.append(text.substr(i, length));
                i += length;
                continue;
            } else {
                const char* const hex = "0123456789abcdef";
                out += "<span class=\"byte\">\\x";
                out += hex[c >> 4];
                out += hex[c & 0xfu];
                out += "</span>";
            }
        }
        ++i;
    }
    return out;
}

}  // namespace html_report
