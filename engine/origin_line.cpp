/*
 * Assembles the origin line from left to right in one 80-byte buffer, through two helpers that
 * give each part a set width. The columns up to the date are therefore the same whatever the field
 * values.
 */
#include "origin_line.h"

#include <algorithm>
#include <charconv>

#include "script_guards.h"

namespace kuravel {

namespace {

// The field cut to `width` columns without a lone lead byte, then filled
// with blanks. replaceArrow: a ">" in it becomes "_".
void putField(FixedString<80>& line, std::string_view text, std::size_t width, bool replaceArrow) {
    const std::string_view cut = CutWhole(text, width);
    for (char c : cut) {
        // One byte replaces one byte, so the width counted from the cut text still holds.
        if (IsBreakingByte(static_cast<unsigned char>(c)) || (replaceArrow && c == '>'))
            c = (c == '>') ? '_' : ' ';
        line.push_back(c);
    }
    for (std::size_t n = cut.size(); n < width; ++n)
        line.push_back(' ');
}

// Adding 10000 supplies the leading zeros, and the last digits are kept: 7 at width 2 gives 10007,
// then "07"; 123 gives "23".
FixedString<4> zeroPad(std::int16_t value, int width) {
    const int sum = static_cast<int>(value) + 10000;
    const auto w = static_cast<std::size_t>(std::clamp(width, 0, 4));
    // Six places hold the longest sum, -22768 for the lowest 16-bit value.
    constexpr std::size_t kField = 6;
    char field[kField];
    std::fill(field, field + kField, ' ');
    char digits[kField];
    const auto result = std::to_chars(digits, digits + kField, sum);
    const auto length = static_cast<std::size_t>(result.ptr - digits);
    std::copy(digits, digits + length, field + kField - length);
    return FixedString<4>(std::string_view(field + kField - w, w));
}

}  // namespace

FixedString<80> BuildOriginLine(const OriginFields& fields) {
    FixedString<80> line("%%%%% ");
    // With ">" replaced in both fields before it, the first ">" of the line is the separator.
    putField(line, fields.sourceId, kOriginIdWidth, true);
    putField(line, fields.sender, kOriginIdWidth, true);
    line.append(" > ");
    putField(line, fields.destId, kOriginIdWidth, false);
    line.append(" [");
    line.append(zeroPad(fields.board, 2));
    line.append(" ");
    line.append(zeroPad(fields.messageNo, 4));
    line.append(" ");
    // A date longer than its column widens the field instead of being cut.
    putField(line, fields.date, std::max(kOriginDateWidth, fields.date.size()), false);
    line.append("]");
    return line;
}

}  // namespace kuravel
