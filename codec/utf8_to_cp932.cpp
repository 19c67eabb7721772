#include "utf8_to_cp932.h"

#include <algorithm>
#include <optional>

#include <QStringDecoder>
#include <QStringEncoder>

namespace kuravel::codec {

namespace {

constexpr const char* kCodecName = "windows-31j";

void appendBytes(const QByteArray& bytes, std::string& out) {
    out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

struct Utf8ToCp932::State {
    State() { encoder.emplace(kCodecName, QStringConverter::Flag::Stateless); }

    // Encodes the text whole; nothing when a character of it has no CP932 form.
    std::optional<QByteArray> encodeWhole(const QString& text) {
        QByteArray bytes = encoder->encode(text);
        if (!encoder->hasError())
            return bytes;
        encoder.emplace(kCodecName, QStringConverter::Flag::Stateless);
        return std::nullopt;
    }

    // Kept from line to line while it has met no character it cannot encode
    // (an encoder that has, stays in that state). Made anew in place: a
    // moved Qt encoder backed by ICU does not keep its converter.
    std::optional<QStringEncoder> encoder;
};

Utf8ToCp932::Utf8ToCp932() : state_(std::make_unique<State>()) {}

Utf8ToCp932::~Utf8ToCp932() = default;

std::size_t Utf8ToCp932::append(std::string_view utf8, std::string& out) {
    // ASCII is the same in both, and most lines of a log are ASCII.
    if (std::all_of(utf8.begin(), utf8.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        out.append(utf8);
        return 0;
    }

    // A byte sequence that is no UTF-8 becomes U+FFFD here, which CP932
    // cannot hold either. A U+FEFF at the start of a line is a character
    // like any other: the file's byte-order mark is the reader's business.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    const QString text =
        decoder.decode(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
    if (const std::optional<QByteArray> whole = state_->encodeWhole(text)) {
        appendBytes(*whole, out);
        return 0;
    }

    // Some character has no CP932 form: character by character, so that
    // each such one becomes one mark and the rest is kept.
    std::size_t replaced = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        if (const std::optional<QByteArray> one = state_->encodeWhole(text.sliced(i, width))) {
            appendBytes(*one, out);
        } else {
            out.append(kReplacementMark);
            ++replaced;
        }
        i += width;
    }
    return replaced;
}

}  // namespace kuravel::codec
