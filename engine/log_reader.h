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

// ReadLogLine without the copy: the same line, with the same counting,
// progress and separator handling, as a view that stays valid until the next
// line is read from LogFile (the end-of-log test leaves it alone). For the
// loops that look at every line of a message body.
std::string_view ReadLogLineView(RunState& s);

// Reads on over the lines whose first byte is none of firstBytes, as calls of
// ReadLogLine whose lines nobody looks at would: each counts in LineNo and
// BytesRead and moves the gauge. None of them is a separator line as long as
// firstBytes holds '='. Stops before a line that begins with one of
// firstBytes, before the last line of the log and wherever the read block
// ends; the caller goes on with ReadLogLine, which reads the next line
// whatever it is. So the result is the same as reading line by line, only
// faster.
void SkipLogLinesNotStartingWith(RunState& s, std::string_view firstBytes);

// A line of exactly 60 equals signs and nothing else.
bool IsSeparatorLine(std::string_view line);

// The line without its trailing blanks, tabs and full-width spaces (0x81 0x40).
inline std::string_view TrimmedLineEnd(std::string_view s) {
    std::size_t n = s.size();
    for (;;) {
        if (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t')) {
            --n;
        } else if (n >= 2 && s[n - 2] == '\x81' && s[n - 1] == '\x40') {
            n -= 2;
        } else {
            return s.substr(0, n);
        }
    }
}

// Removes trailing blanks, tabs and full-width spaces (0x81 0x40).
template <std::size_t N>
void TrimLineEnd(FixedString<N>& s) {
    s.truncate(TrimmedLineEnd(s).size());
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
// behind it is reached. The word is a view into s.
inline constexpr std::size_t kWordScanLimit = 80;
using Word = FixedString<kWordScanLimit>;  // a word kept beyond its line
std::string_view NextWord(std::string_view s, int& pos);

}  // namespace kuravel
