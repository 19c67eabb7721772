#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#ifdef QT_CORE_LIB
#include <QString>
#endif

// The one place where the program's Shift-JIS (CP932) texts meet Unicode: for
// showing them, for text typed by the user and for file names. Two sides,
// chosen by CMake: Qt's converters, and on Windows the Win32 API's. The
// QString functions are there wherever Qt is.
namespace kuravel::codec {

// Decodes CP932 to UTF-8. A byte sequence that is no CP932 character becomes
// U+FFFD.
std::string utf8FromCp932(std::string_view bytes);

// Encodes UTF-8 to CP932, or nothing when the text holds a character CP932
// cannot hold or is no UTF-8 (the caller tells the user instead of changing
// the text silently).
std::optional<std::string> cp932FromUtf8(std::string_view utf8);

// The platform's file name for a path held in CP932, as the destination list
// file holds them.
std::filesystem::path pathFromCp932(std::string_view sjisPath);

// A file name as UTF-8, for the program's texts: path::string() gives the
// ANSI code page on Windows, and fails for a name outside it.
inline std::string utf8OfPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

#ifdef QT_CORE_LIB
// The same for Qt's texts.
QString fromCp932(std::string_view bytes);
std::optional<std::string> toCp932(const QString& text);

// The platform's file name for a path as the user typed or chose it, and back.
std::filesystem::path pathFromText(const QString& text);
QString textOfPath(const std::filesystem::path& path);
#endif

}  // namespace kuravel::codec
