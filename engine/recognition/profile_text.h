#pragma once

#include <cstddef>
#include <string_view>

#include "sjis.h"

// Byte tests on Shift-JIS text that the host profiles' parser and their
// text matching share.

namespace kuravel::profiletext {

inline constexpr std::string_view kFullWidthSpace = "\x81\x40";

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The length of the character that begins at line[at]: 2 for a lead byte
// with a byte behind it, else 1.
inline std::size_t CharLength(std::string_view line, std::size_t at) {
    return IsLeadByte(static_cast<unsigned char>(line[at])) && at + 1 < line.size() ? 2 : 1;
}

// Blanks, tabs and full-width spaces only (also none).
inline bool OnlyBlanks(std::string_view text) {
    while (!text.empty()) {
        if (IsBlank(text.front()))
            text.remove_prefix(1);
        else if (text.starts_with(kFullWidthSpace))
            text.remove_prefix(kFullWidthSpace.size());
        else
            return false;
    }
    return true;
}

}  // namespace kuravel::profiletext
