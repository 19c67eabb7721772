// The Win32 side of utf8_to_cp932.h: the system's converters, which keep
// nothing from line to line.

#include <algorithm>
#include <optional>

#include "cp932_wide.h"
#include "utf8_to_cp932.h"

namespace kuravel::codec {

struct Utf8ToCp932::State {};

Utf8ToCp932::Utf8ToCp932() = default;

Utf8ToCp932::~Utf8ToCp932() = default;

std::size_t Utf8ToCp932::append(std::string_view utf8, std::string& out) {
    // ASCII is the same in both, and most lines of a log are ASCII.
    if (std::all_of(utf8.begin(), utf8.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        out.append(utf8);
        return 0;
    }

    // A byte sequence that is no UTF-8 becomes U+FFFD here, which CP932
    // cannot hold either. A U+FEFF at the start of a line is a character
    // like any other: the file's byte-order mark is the reader's business.
    const std::wstring text = wideFromUtf8(utf8);
    if (const std::optional<std::string> whole = cp932FromWide(text)) {
        out += *whole;
        return 0;
    }

    // Some character has no CP932 form: character by character, so that
    // each such one becomes one mark and the rest is kept.
    auto isHigh = [](wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; };
    auto isLow = [](wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
    std::size_t replaced = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t width =
            isHigh(text[i]) && i + 1 < text.size() && isLow(text[i + 1]) ? 2 : 1;
        if (const std::optional<std::string> one =
                cp932FromWide(std::wstring_view(text).substr(i, width))) {
            out += *one;
        } else {
            out.append(kReplacementMark);
            ++replaced;
        }
        i += width;
    }
    return replaced;
}

}  // namespace kuravel::codec
