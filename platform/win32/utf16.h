#pragma once

#include <string>
#include <string_view>

// UTF-16, the Win32 API's texts, and UTF-8, the program's, for the Win32 side.
namespace kuravel::platform {

std::string utf8FromUtf16(std::wstring_view text);

}  // namespace kuravel::platform
