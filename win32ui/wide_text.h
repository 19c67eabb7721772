#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "win32.h"

// The program's texts as the W functions of the Win32 API take them: UTF-8
// (the windows' messages, file names) and Shift-JIS (the destination list's
// cells, the report's texts) to UTF-16 and back, through the codec's Win32 side.
namespace kuravel::win32ui {

std::wstring wide(std::string_view utf8);
std::string utf8(std::wstring_view text);
std::wstring wideOfSjis(std::string_view sjis);
// Nothing when the text holds a character Shift-JIS cannot hold.
std::optional<std::string> sjisOf(std::wstring_view text);

std::wstring windowText(HWND window);
void setWindowText(HWND window, std::wstring_view text);

}  // namespace kuravel::win32ui
