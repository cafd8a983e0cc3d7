// The JSON reports of the tools (solver-stress --json, solver-judge --json), written with
// nlohmann-json so that every report is valid JSON whatever bytes it carries.
//
// A report quotes texts that are bytes, not Unicode: a candidate's command, its output
// and its standard error, an instance with bytes above 127 or NUL in it. Each such text
// is written with bytes(): every byte becomes the code point of the same number
// (U+0000 .. U+00FF), and the document is written in ASCII with \u escapes. So the
// report is valid on any bytes (NUL, ESC, \377, invalid UTF-8), and a reader gets the
// bytes back exactly (in Python: value.encode("latin-1")). Plain ASCII text reads as
// itself.
#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace json_report {

// Keys stay in the order they are set, as a reader expects to find them.
using value = nlohmann::ordered_json;

// `text`'s bytes as a JSON string, one code point per byte (see above).
inline value bytes(std::string_view text)
{
    std::string utf8;
    utf8.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xc0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return value(std::move(utf8));
}

// A number of seconds (or a ratio) rounded to `decimals` places, as a report shows it.
inline value rounded(double v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return value(std::round(v * scale) / scale);
}

// The document: one line (indent < 0) or indented, in ASCII, with a final newline. A
// string set without bytes() that is not UTF-8 is written with U+FFFD in place of its
// bad bytes rather than refused.
inline std::string text(const value& document, int indent = -1)
{
    return document.dump(indent, ' ', true, value::error_handler_t::replace) + "\n";
}

}  // namespace json_report
