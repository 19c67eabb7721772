/*
 * Loads a host profile file and hands its text to the parser as Shift-JIS, whichever of the two
 * encodings it was saved in. The file is read whole, judged UTF-8 or not from its bytes alone,
 * converted if need be, and then parsed.
 */
#include "host_profile_file.h"

#include <cerrno>
#include <fstream>
#include <iterator>

#include <QStringDecoder>

#include "cp932.h"
#include "errors.h"

namespace kuravel::codec {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// A byte-order mark settles it without a look at the rest. Pure ASCII answers false, as it needs
// no conversion.
bool isUtf8(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Bom))
        return true;
    bool wide = false;
    for (char c : bytes)
        wide = wide || static_cast<unsigned char>(c) >= 0x80;
    if (!wide)
        return false;
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text =
        decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // Shift-JIS text normally fails here: the bytes 82 A0, one kana, start with a byte that cannot
    // begin a UTF-8 character.
    return !text.isEmpty() && !decoder.hasError();
}

}  // namespace

std::string HostProfileTextAsSjis(std::string_view bytes, const std::string& fileName) {
    if (!isUtf8(bytes))
        return std::string(bytes);
    if (bytes.starts_with(kUtf8Bom))
        bytes.remove_prefix(kUtf8Bom.size());
    // Line by line, so that a character Shift-JIS cannot hold is reported
    // with its line. Line ends are kept as they are (ASCII in both).
    std::string sjis;
    int lineNo = 1;
    while (!bytes.empty()) {
        std::size_t end = bytes.find('\n');
        // The line keeps its '\n'; a last line without one runs to the end. For "ab\ncd" the cuts
        // are 3 and 2 bytes.
        end = end == std::string_view::npos ? bytes.size() : end + 1;
        const std::string_view line = bytes.substr(0, end);
        const std::optional<std::string> converted = cp932FromUtf8(line);
        if (!converted)
            throw HostProfileError(fileName, lineNo,
                                   "a character that Shift-JIS cannot hold; host texts are "
                                   "Shift-JIS");
        sjis += *converted;
        bytes.remove_prefix(end);
        ++lineNo;
    }
    return sjis;
}

HostProfile LoadHostProfileFile(const std::filesystem::path& path) {
    // Binary, so that line ends arrive unchanged on Windows too.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw RunError(Failure::kInputOutput, path, 0, errno);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        throw RunError(Failure::kInputOutput, path, 0, errno);
    const std::string fileName = path.string();
    return ParseHostProfile(HostProfileTextAsSjis(bytes, fileName), fileName, path.stem().string());
}

}  // namespace kuravel::codec
