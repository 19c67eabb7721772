#include "host_profile_file.h"

#include <QStringDecoder>

#include "cp932.h"
#include "errors.h"
#include "platform_file.h"

namespace kuravel::profiles {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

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
        end = end == std::string_view::npos ? bytes.size() : end + 1;
        const std::string_view line = bytes.substr(0, end);
        const std::optional<std::string> converted = codec::cp932FromUtf8(line);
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
    platform::File file;
    if (const int error = file.open(path, platform::OpenMode::kRead))
        throw RunError(Failure::kInputOutput, path, 0, error);
    std::string bytes;
    char buffer[16 << 10];
    for (;;) {
        const platform::ReadResult read = file.read(buffer, sizeof buffer);
        if (read.error != 0)
            throw RunError(Failure::kInputOutput, path, 0, read.error);
        if (read.bytes == 0)
            break;
        bytes.append(buffer, read.bytes);
    }
    const std::string fileName = codec::utf8OfPath(path);
    return ParseHostProfile(HostProfileTextAsSjis(bytes, fileName), fileName,
                            codec::utf8OfPath(path.stem()));
}

}  // namespace kuravel::profiles
