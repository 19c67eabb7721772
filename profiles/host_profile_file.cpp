/*
 * Turns the bytes of a host profile file into Shift-JIS text and hands it to the parser. The whole
 * file is read into memory first, because the choice between UTF-8 and Shift-JIS rests on all its
 * bytes. Text not taken as UTF-8 passes through unchanged, and the rest is converted line by line.
 * A failed read leaves as RunError, a character that cannot be converted as HostProfileError.
 */
#include "host_profile_file.h"

#include "cp932.h"
#include "errors.h"
#include "log_encoding.h"
#include "platform_file.h"

namespace kuravel::profiles {

namespace {

// The rule of the forwarding data files (log_encoding.h).
bool isUtf8(std::string_view bytes) {
    EncodingEvidence evidence;
    evidence.add(bytes);
    evidence.end();
    return DataFileEncodingOf(evidence) == TextEncoding::kUtf8;
}

}  // namespace

std::string HostProfileTextAsSjis(std::string_view bytes, const std::string& fileName) {
    if (!isUtf8(bytes))
        return std::string(bytes);
    if (bytes.starts_with(kUtf8ByteOrderMark))
        bytes.remove_prefix(kUtf8ByteOrderMark.size());
    // Line by line, so that a character Shift-JIS cannot hold is reported
    // with its line. Line ends are kept as they are (ASCII in both).
    std::string sjis;
    int lineNo = 1;
    while (!bytes.empty()) {
        std::size_t end = bytes.find('\n');
        // Counts the LF in: "ab\ncd" gives 3 bytes, then the last 2 without an LF. It is at least
        // 1, so each pass shortens bytes.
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
        // No error and no bytes is the end of the file; a short read just goes round again.
        if (read.bytes == 0)
            break;
        bytes.append(buffer, read.bytes);
    }
    const std::string fileName = codec::utf8OfPath(path);
    return ParseHostProfile(HostProfileTextAsSjis(bytes, fileName), fileName,
                            codec::utf8OfPath(path.stem()));
}

}  // namespace kuravel::profiles
