#include "log_encoding.h"

#include <algorithm>
#include <memory>
#include <system_error>

#include "errors.h"
#include "platform_file.h"

namespace kuravel {

std::string_view TextEncodingName(TextEncoding encoding) {
    return encoding == TextEncoding::kUtf8 ? "utf-8" : "sjis";
}

std::optional<TextEncoding> TextEncodingNamed(std::string_view name) {
    if (name == "sjis")
        return TextEncoding::kShiftJis;
    if (name == "utf-8")
        return TextEncoding::kUtf8;
    return std::nullopt;
}

void EncodingEvidence::add(std::string_view bytes) {
    std::size_t i = 0;
    for (; markMatched_ >= 0 && !byteOrderMark_ && i < bytes.size(); ++i) {
        if (bytes[i] != kUtf8ByteOrderMark[static_cast<std::size_t>(markMatched_)]) {
            markMatched_ = -1;
            break;
        }
        byteOrderMark_ = ++markMatched_ == static_cast<int>(kUtf8ByteOrderMark.size());
    }
    // The bytes of the mark count as evidence too, as the text's first bytes.
    i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i++]);
        if (c < 0x80 && utf8Pending_ == 0 && !sjisLeadPending_)
            continue;  // ASCII between characters: nothing to learn
        if (c >= 0x80)
            ++nonAscii_;
        if (validUtf8_)
            addUtf8(c);
        if (validShiftJis_)
            addShiftJis(c);
    }
}

void EncodingEvidence::end() {
    if (utf8Pending_ != 0)
        validUtf8_ = false;
    if (sjisLeadPending_)
        validShiftJis_ = false;
    utf8Pending_ = 0;
    sjisLeadPending_ = false;
}

void EncodingEvidence::addUtf8(unsigned char c) {
    if (utf8Pending_ > 0) {
        if (c < nextLow_ || c > nextHigh_) {
            validUtf8_ = false;
            utf8Pending_ = 0;
            return;
        }
        --utf8Pending_;
        nextLow_ = 0x80;
        nextHigh_ = 0xBF;
        return;
    }
    if (c < 0x80)
        return;
    // The lead byte says how many continuation bytes follow and, for the
    // first of them, the range that keeps the character well formed.
    nextLow_ = 0x80;
    nextHigh_ = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        utf8Pending_ = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        utf8Pending_ = 2;
        if (c == 0xE0)
            nextLow_ = 0xA0;  // no overlong form
        if (c == 0xED)
            nextHigh_ = 0x9F;  // no surrogate
    } else if (c >= 0xF0 && c <= 0xF4) {
        utf8Pending_ = 3;
        if (c == 0xF0)
            nextLow_ = 0x90;  // no overlong form
        if (c == 0xF4)
            nextHigh_ = 0x8F;  // nothing above U+10FFFF
    } else {
        validUtf8_ = false;  // a continuation byte, C0, C1 or F5 to FF
    }
}

void EncodingEvidence::addShiftJis(unsigned char c) {
    if (sjisLeadPending_) {
        sjisLeadPending_ = false;
        if (!((c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC)))
            validShiftJis_ = false;
        return;
    }
    if (c < 0x80 || (c >= 0xA1 && c <= 0xDF))
        return;  // ASCII or a half-width katakana
    if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
        sjisLeadPending_ = true;
        return;
    }
    validShiftJis_ = false;  // 0x80, 0xA0, 0xFD to 0xFF
}

TextEncoding LogEncodingOf(const EncodingEvidence& evidence) {
    if (evidence.byteOrderMark())
        return TextEncoding::kUtf8;
    if (evidence.nonAsciiBytes() > 0 && evidence.validUtf8() && !evidence.validShiftJis())
        return TextEncoding::kUtf8;
    return TextEncoding::kShiftJis;
}

TextEncoding DataFileEncodingOf(const EncodingEvidence& evidence) {
    if (evidence.byteOrderMark())
        return TextEncoding::kUtf8;
    if (evidence.nonAsciiBytes() > 0 && evidence.validUtf8())
        return TextEncoding::kUtf8;
    return TextEncoding::kShiftJis;
}

TextEncoding LogEncodingOfFile(const std::filesystem::path& log, const EncodingSample& sample) {
    // A pipe or device would be opened and read here before the run could
    // refuse it (opening a pipe waits for its writer): such a log is left to
    // the run's own checks, as Shift-JIS.
    std::error_code statusError;
    const std::filesystem::file_status status = std::filesystem::status(log, statusError);
    if (!statusError && std::filesystem::exists(status) &&
        !std::filesystem::is_regular_file(status))
        return TextEncoding::kShiftJis;

    platform::File file;
    if (const int error = file.open(log, platform::OpenMode::kRead); error != 0)
        throw RunError(Failure::kInputOutput, log, 0, error);

    constexpr std::size_t kChunk = 64 << 10;
    const auto buffer = std::make_unique<char[]>(kChunk);
    EncodingEvidence evidence;
    std::uint64_t looked = 0;
    for (;;) {
        const auto wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, sample.fileBytes - looked));
        const platform::ReadResult read = file.read(buffer.get(), wanted);
        if (read.error != 0)
            throw RunError(Failure::kInputOutput, log, 0, read.error);
        // A Ctrl-Z is a byte of the text like any other: as an end mark
        // only line ends and Ctrl-Z bytes, no evidence, follow it.
        const std::string_view bytes(buffer.get(), read.bytes);
        evidence.add(bytes);
        if (read.bytes == 0) {
            evidence.end();
            break;
        }
        looked += bytes.size();
        // Nothing further can make a text with a byte-order mark, or with a
        // byte that is no UTF-8, anything else.
        if (evidence.byteOrderMark() || !evidence.validUtf8())
            break;
        if (evidence.nonAsciiBytes() >= sample.nonAsciiBytes || looked >= sample.fileBytes)
            break;
    }
    return LogEncodingOf(evidence);
}

}  // namespace kuravel
