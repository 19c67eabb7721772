/*
 * Converts UTF-16 text to UTF-8 with two calls of one system function: the first measures, the
 * second fills.
 */
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "utf16.h"

namespace kuravel::platform {

std::string utf8FromUtf16(std::wstring_view text) {
    // WideCharToMultiByte fails on a length of 0, so empty text returns early.
    if (text.empty())
        return {};
    const int wide = static_cast<int>(text.size());
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, out.data(), size, nullptr, nullptr);
    return out;
}

}  // namespace kuravel::platform
