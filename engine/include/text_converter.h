#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kuravel {

// Turns UTF-8 text into the Shift-JIS (CP932) that the run works on. The
// engine knows no character tables; the program gives it one of these
// (codec/utf8_to_cp932.h) for the files it finds to be UTF-8.
class Utf8ToShiftJis {
  public:
    virtual ~Utf8ToShiftJis() = default;

    // Appends the Shift-JIS form of utf8 to out. A character that CP932
    // cannot hold, and a byte sequence that is no UTF-8 character, becomes
    // the mark 〓 (0x81 0xAC); returns how many did.
    virtual std::size_t append(std::string_view utf8, std::string& out) = 0;
};

// The mark for a character that Shift-JIS cannot hold: 〓 (U+3013).
inline constexpr std::string_view kReplacementMark = "\x81\xAC";

}  // namespace kuravel
