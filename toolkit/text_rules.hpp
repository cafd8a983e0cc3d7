// The text rules of the files of a problem package (.in, .ans, .desc): UTF-8 without a
// byte-order mark, LF line ends, a final newline when the file is not empty, and no
// control bytes but the line end and the tab. Data of the statement domain keeps a
// stricter layout too: tokens separated by one space, no blank at either end of a line,
// and so no tab. Each fault is one line naming where it is: "line 2, byte 5: a carriage
// return (a CRLF line end)".
//
// GTest-free and standard library only: instance-gen checks every file it writes with it,
// and the tests check the data with the same rules.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace text_rules {

enum class layout {
    text,     // the rules every file keeps
    tokens,   // and tokens separated by one space, no blank at a line's ends
};

// The length of the UTF-8 sequence at the start of `s` (1 to 4), or 0 when it is none
// (a stray continuation byte, a cut sequence, an overlong form, a surrogate, beyond U+10FFFF).
inline std::size_t utf8_length(std::string_view s)
{
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    if (lead < 0x80) {
        return 1;
    }
    const std::size_t length = lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3
                               : lead >= 0xf0 && lead <= 0xf4                                 ? 4
                                                                                              : 0;
    if (length == 0 || s.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((b(i) & 0xc0) != 0x80) {
            return 0;
        }
    }
    // The second byte's range that rules out overlong forms, surrogates and code points
    // beyond U+10FFFF.
    if ((lead == 0xe0 && b(1) < 0xa0) || (lead == 0xed && b(1) > 0x9f) || (lead == 0xf0 && b(1) < 0x90) ||
        (lead == 0xf4 && b(1) > 0x8f)) {
        return 0;
    }
    return length;
}

// Why `bytes` breaks the rules of `l`; nothing when it keeps them.
inline std::optional<std::string> fault(std::string_view bytes, layout l)
{
    if (bytes.substr(0, 3) == "\xef\xbb\xbf") {
        return "line 1: a byte-order mark";
    }
    std::size_t line = 1, column = 1;
    const auto at = [&](const std::string& what) {
        return "line " + std::to_string(line) + ", byte " + std::to_string(column) + ": " + what;
    };
    for (std::size_t i = 0; i < bytes.size(); ++column) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const bool line_start = column == 1;
        if (c == '\n') {
            if (l == layout::tokens && !line_start && bytes[i - 1] == ' ') {
                --column;
                return at("a space at the end of the line");
            }
            ++line;
            column = 0;
            ++i;
            continue;
        }
        if (c == '\r') {
            return at(i + 1 < bytes.size() && bytes[i + 1] == '\n' ? "a carriage return (a CRLF line end)"
                                                                    : "a carriage return");
        }
        if (c == '\t' && l == layout::tokens) {
            return at("a tab (tokens are separated by one space)");
        }
        if ((c < 0x20 && c != '\t') || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02x", c);
            return at(std::string(c == 0 ? "a NUL byte" : "the control byte ") + (c == 0 ? "" : hex));
        }
        if (c == ' ' && l == layout::tokens) {
            if (line_start) {
                return at("a space at the start of the line");
            }
            if (i + 1 < bytes.size() && bytes[i + 1] == ' ') {
                return at("two spaces in a row");
            }
        }
        const std::size_t length = utf8_length(bytes.substr(i));
        if (length == 0) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02x", c);
            return at(std::string("the byte ") + hex + " is not UTF-8");
        }
        i += length;
    }
    if (!bytes.empty() && bytes.back() != '\n') {
        return "line " + std::to_string(line) + ": no newline at the end of the file";
    }
    return std::nullopt;
}

// `bytes` as text that keeps the rules on one line: every byte that is a control byte or
// not part of a UTF-8 sequence written as \xNN (a reason quoting a token of the data, put
// into a .desc).
inline std::string printable(std::string_view bytes)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = utf8_length(bytes.substr(i));
        if (length == 0 || c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
            ++i;
        } else {
            out.append(bytes.substr(i, length));
            i += length;
        }
    }
    return out;
}

// `bytes` with each line's tokens separated by one space and no blank at its ends (spaces
// and tabs only; the lines, their tokens and every other byte kept): how an answer whose
// program writes other spacing (min-subsets' space after every subset) is written as
// statement-domain data. A judge comparing tokens reads it as it reads `bytes`.
inline std::string single_spaced(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    bool gap = false;   // blanks seen since the last token on this line
    for (const char c : bytes) {
        if (c == ' ' || c == '\t') {
            gap = true;
            continue;
        }
        if (c == '\n') {
            gap = false;
        } else if (gap) {
            if (!out.empty() && out.back() != '\n') {
                out += ' ';
            }
            gap = false;
        }
        out += c;
    }
    return out;
}

}  // namespace text_rules
