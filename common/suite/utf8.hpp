// One character of UTF-8 text, for the code that shows untrusted bytes as text where they
// are well-formed characters and as escapes where they are not (tube-check's quoted
// tokens, the report pages).
#pragma once

#include <cstddef>
#include <string_view>

namespace suite {

struct utf8_char {
    std::size_t length = 0;   // its bytes; 0: no well-formed character starts there
    char32_t code = 0;
};

// The character whose UTF-8 sequence starts at text[i], when the sequence is well formed
// (no overlong form, no surrogate, nothing above U+10FFFF, not cut off by the text's
// end); length 0 otherwise. ASCII is left to the caller: a byte below 0x80 gives 0 too.
inline utf8_char utf8_at(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, code = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, code = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, code = lead & 0x07u;
    } else {
        return {};
    }
    if (i + length > text.size()) {
        return {};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0u) != 0x80u) {
            return {};
        }
        code = (code << 6) | (byte(i + k) & 0x3fu);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
        return {};
    }
    return {length, code};
}

}  // namespace suite
