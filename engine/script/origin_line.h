#pragma once

#include <cstdint>
#include <string_view>

#include "fixed_string.h"

// The origin line that every forwarded message gets: where it came from and
// where it went, in fixed columns. The run on the next net checks that a line
// has its first ">" in column 24 and at least 61 characters before it reads
// the IDs in it, and stops on a line that fails; so the line is built to
// pass whatever the fields hold.

namespace kuravel {

struct OriginFields {
    std::string_view sourceId;
    std::string_view sender;
    std::string_view destId;
    std::int16_t board = 0;  // the board on the source net
    std::int16_t messageNo = 0;
    std::string_view date;
};

inline constexpr std::size_t kOriginIdWidth = 8;
inline constexpr std::size_t kOriginDateWidth = 17;  // "96/05/12 21:34:56"

// "%%%%% ", source ID and sender (8 columns each, no blank between them),
// " > ", destination ID (8 columns), " [", board (2 places), " ", message
// number (4 places), " ", date (at least 17 columns), "]". A ">" in the
// source ID or the sender becomes "_", so the first ">" is the one in column
// 24; each field is cut to its columns without splitting a double-byte
// character and filled with blanks; bytes that end a line or a string become
// blanks. The numbers are the last places of value + 10000 in decimal,
// right-aligned in six places: their last digits, with leading zeros, for
// every value from 0 up.
FixedString<80> BuildOriginLine(const OriginFields& fields);

// The origin lines of one run, whose net IDs are the same in every line:
// their columns are made once, and each line is the message's fields put
// between them. of() gives what BuildOriginLine gives for these fields.
class OriginLines {
  public:
    OriginLines(std::string_view sourceId, std::string_view destId);
    FixedString<80> of(std::string_view sender, std::int16_t board, std::int16_t messageNo,
                       std::string_view date) const;

  private:
    FixedString<80> head_;    // "%%%%% " and the source ID's columns
    FixedString<80> middle_;  // " > ", the destination ID's columns and " ["
};

// The last `width` (0 to 4) places of value + 10000, right-aligned in six.
FixedString<4> ZeroPad(std::int16_t value, int width);

}  // namespace kuravel
