#pragma once

#include <optional>
#include <string>
#include <string_view>

// The Win32 side of cp932.h works on the Win32 API's UTF-16 texts.
namespace kuravel::codec {

// Decodes CP932 (code page 932); a byte sequence that is no CP932 character
// becomes U+FFFD, one for each byte that cannot begin a character.
std::wstring wideFromCp932(std::string_view bytes);

// Encodes to CP932, or nothing when the text holds a character CP932 cannot
// hold (no "best fit" look-alike is put in its place).
std::optional<std::string> cp932FromWide(std::wstring_view text);

// Decodes UTF-8; a byte sequence that is no UTF-8 character becomes U+FFFD.
std::wstring wideFromUtf8(std::string_view utf8);

}  // namespace kuravel::codec
