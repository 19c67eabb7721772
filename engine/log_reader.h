#pragma once

#include <cstddef>
#include <string_view>

#include "fixed_string.h"
#include "run_state.h"

namespace kuravel {

// Reads the next line of LogFile into line: counts it in LineNo and
// BytesRead, moves the gauge, drops a separator block (a line of exactly 60
// '=' and the few lines after it) and trims the line's end.
void ReadLogLine(RunState& s, LineBuf& line);

// A line of exactly 60 equals signs and nothing else.
bool IsSeparatorLine(std::string_view line);

// Removes trailing blanks, tabs and full-width spaces (0x81 0x40).
template <std::size_t N>
void TrimLineEnd(FixedString<N>& s) {
    std::size_t n = s.size();
    for (;;) {
        if (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t')) {
            --n;
        } else if (n >= 2 && s[n - 2] == '\x81' && s[n - 1] == '\x40') {
            n -= 2;
        } else {
            break;
        }
    }
    s.truncate(n);
}

// Replaces 'a' to 'z' with 'A' to 'Z', byte by byte (second bytes of
// double-byte characters included).
template <std::size_t N>
void UpperCaseLine(FixedString<N>& s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] >= 'a' && s[i] <= 'z')
            s[i] = static_cast<char>(s[i] - 0x20);
    }
}

// The word scanner. Works on the first 80 bytes of s: from the 1-based
// position pos it skips blanks and tabs, takes bytes up to the next blank,
// tab or ':' and leaves pos on that byte. A colon is not skipped, so nothing
// behind it is reached.
inline constexpr std::size_t kWordScanLimit = 80;
using Word = FixedString<80>;
Word NextWord(std::string_view s, int& pos);

}  // namespace kuravel
