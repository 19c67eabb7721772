#include "wide_text.h"

#include "cp932_wide.h"

namespace kuravel::win32ui {

std::wstring wide(std::string_view utf8) {
    return codec::wideFromUtf8(utf8);
}

std::string utf8(std::wstring_view text) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), length, nullptr, nullptr);
    return out;
}

std::wstring wideOfSjis(std::string_view sjis) {
    return codec::wideFromCp932(sjis);
}

std::optional<std::string> sjisOf(std::wstring_view text) {
    return codec::cp932FromWide(text);
}

std::wstring windowText(HWND window) {
    const int length = ::GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = ::GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

void setWindowText(HWND window, std::wstring_view text) {
    const std::wstring terminated(text);
    ::SetWindowTextW(window, terminated.c_str());
}

}  // namespace kuravel::win32ui
