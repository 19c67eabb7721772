// The QString part of cp932.h on Windows, for the window program: the Win32
// side's converters (Qt on Windows has no CP932 converter of its own).

#include "cp932.h"
#include "cp932_wide.h"

namespace kuravel::codec {

QString fromCp932(std::string_view bytes) {
    return QString::fromStdWString(wideFromCp932(bytes));
}

std::optional<std::string> toCp932(const QString& text) {
    return cp932FromWide(text.toStdWString());
}

std::filesystem::path pathFromText(const QString& text) {
    return std::filesystem::path(text.toStdWString());
}

QString textOfPath(const std::filesystem::path& path) {
    return QString::fromStdWString(path.native());
}

}  // namespace kuravel::codec
