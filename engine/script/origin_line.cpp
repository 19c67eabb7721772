#include "script/origin_line.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "script/script_guards.h"

namespace kuravel {

namespace {

// What each byte of a field becomes: a byte that breaks a line or a string a
// blank, and in an ID field ">" the "_" that keeps the line's first ">" in
// its column.
constexpr std::array<char, 256> fieldBytes(bool replaceArrow) {
    std::array<char, 256> bytes{};
    for (int c = 0; c < 256; ++c)
        bytes[c] = IsBreakingByte(static_cast<unsigned char>(c)) ? ' ' : static_cast<char>(c);
    if (replaceArrow)
        bytes['>'] = '_';
    return bytes;
}
constexpr std::array<char, 256> kIdBytes = fieldBytes(true);
constexpr std::array<char, 256> kFieldBytes = fieldBytes(false);

// The field cut to `width` columns without a lone lead byte, then filled
// with blanks. replaceArrow: a ">" in it becomes "_".
void putField(FixedString<80>& line, std::string_view text, std::size_t width, bool replaceArrow) {
    const std::string_view cut = CutWhole(text, width);
    const std::array<char, 256>& bytes = replaceArrow ? kIdBytes : kFieldBytes;
    for (char c : cut)
        line.push_back(bytes[static_cast<unsigned char>(c)]);
    for (std::size_t n = cut.size(); n < width; ++n)
        line.push_back(' ');
}

}  // namespace

FixedString<80> BuildOriginLine(const OriginFields& fields) {
    return OriginLines(fields.sourceId, fields.destId)
        .of(fields.sender, fields.board, fields.messageNo, fields.date);
}

OriginLines::OriginLines(std::string_view sourceId, std::string_view destId) : head_("%%%%% ") {
    putField(head_, sourceId, kOriginIdWidth, true);
    middle_.append(" > ");
    putField(middle_, destId, kOriginIdWidth, false);
    middle_.append(" [");
}

FixedString<80> OriginLines::of(std::string_view sender, std::int16_t board, std::int16_t messageNo,
                                std::string_view date) const {
    FixedString<80> line = head_;
    putField(line, sender, kOriginIdWidth, true);
    line.append(middle_);
    line.append(ZeroPad(board, 2));
    line.append(" ");
    line.append(ZeroPad(messageNo, 4));
    line.append(" ");
    putField(line, date, std::max(kOriginDateWidth, date.size()), false);
    line.append("]");
    return line;
}

FixedString<4> ZeroPad(std::int16_t value, int width) {
    // value + 10000, right-aligned in six places; the last `width` of them.
    const int sum = static_cast<int>(value) + 10000;
    const auto w = static_cast<std::size_t>(std::clamp(width, 0, 4));
    if (sum >= 1000) {
        // Four digits or more (every value from -9000 up): the last four
        // places are its last four digits.
        FixedString<4> last;
        for (std::size_t i = w, rest = static_cast<std::size_t>(sum); i > 0; --i, rest /= 10)
            last[i - 1] = static_cast<char>('0' + rest % 10);
        last.setSize(w);
        return last;
    }
    constexpr std::size_t kField = 6;
    char field[kField];
    std::fill(field, field + kField, ' ');
    char digits[kField];
    const auto result = std::to_chars(digits, digits + kField, sum);
    const auto length = static_cast<std::size_t>(result.ptr - digits);
    std::copy(digits, digits + length, field + kField - length);
    return FixedString<4>(std::string_view(field + kField - w, w));
}

}  // namespace kuravel
