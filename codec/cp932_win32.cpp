// The Win32 side of cp932.h: the system's own converters for code page 932
// and UTF-8 (MultiByteToWideChar, WideCharToMultiByte), without Qt.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "cp932.h"
#include "cp932_wide.h"
#include "sjis.h"

namespace kuravel::codec {

namespace {

constexpr UINT kCp932 = 932;

// Decodes bytes of the code page, refusing any that are no character:
// nothing then.
std::optional<std::wstring> decodeStrict(UINT codePage, std::string_view bytes) {
    // The converter reports failure for a length of zero, so an empty text has to succeed here,
    // before the test on length.
    if (bytes.empty())
        return std::wstring();
    const int size = static_cast<int>(bytes.size());
    // Called twice: without a buffer it only measures and validates, then the second call fills a
    // string of exactly that length.
    const int length =
        ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, text.data(), length);
    return text;
}

std::string utf8FromWide(std::wstring_view text) {
    // Answered early for the same reason as in decodeStrict: the converter takes no zero length.
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

}  // namespace

std::wstring wideFromCp932(std::string_view bytes) {
    // The whole text in one go is the usual case; the loop below runs only when some byte was
    // refused.
    if (std::optional<std::wstring> text = decodeStrict(kCp932, bytes))
        return *std::move(text);

    // Some bytes are no character: decode character by character so that
    // each bad one becomes one replacement character and the rest is kept.
    std::wstring text;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // A lead byte that ends the text has no partner and is tried alone.
        const std::size_t width = IsLeadByte(lead) && i + 1 < bytes.size() ? 2 : 1;
        const std::optional<std::wstring> one = decodeStrict(kCp932, bytes.substr(i, width));
        if (one && !one->empty()) {
            text += *one;
            i += width;
        } else {
            // Only one byte is given up, even when a pair was refused: if 0x82 0x20 is no
            // character, the 0x82 is replaced and the space is decoded on the next turn.
            text += L'\xFFFD';
            i += 1;
        }
    }
    return text;
}

std::optional<std::string> cp932FromWide(std::wstring_view text) {
    // An empty text encodes to an empty string; nullopt is kept for texts that cannot be encoded.
    if (text.empty())
        return std::string();
    const int size = static_cast<int>(text.size());
    BOOL defaulted = FALSE;
    // A character outside the code page does not make the call fail: the converter puts in a
    // default character and sets defaulted. That flag is therefore what tells a lossy result from
    // an exact one.
    const int length = ::WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, text.data(), size,
                                             nullptr, 0, nullptr, &defaulted);
    if (length <= 0 || defaulted)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, text.data(), size, bytes.data(), length,
                          nullptr, &defaulted);
    if (defaulted)
        return std::nullopt;
    return bytes;
}

std::wstring wideFromUtf8(std::string_view utf8) {
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    // Without MB_ERR_INVALID_CHARS bad sequences are replaced rather than refused, unlike in
    // decodeStrict.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), length);
    return text;
}

std::string utf8FromCp932(std::string_view bytes) {
    return utf8FromWide(wideFromCp932(bytes));
}

std::optional<std::string> cp932FromUtf8(std::string_view utf8) {
    // Strict, so that malformed input ends here instead of going on as replacement characters.
    const std::optional<std::wstring> text = decodeStrict(CP_UTF8, utf8);
    if (!text)
        return std::nullopt;  // no UTF-8: no character to hold
    return cp932FromWide(*text);
}

std::filesystem::path pathFromCp932(std::string_view sjisPath) {
    // Built from UTF-16, the native form of Windows names, so the ANSI code page plays no part.
    return std::filesystem::path(wideFromCp932(sjisPath));
}

}  // namespace kuravel::codec
