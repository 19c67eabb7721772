#include "cp932.h"

#include <algorithm>

#include <QFile>
#include <QStringConverter>

#include "sjis.h"

namespace kuravel::codec {

namespace {

constexpr const char* kCodecName = "windows-31j";

// Decodes one character's bytes on their own; false when they are not one
// CP932 character.
bool decodeOne(QByteArrayView bytes, QString& out) {
    QStringDecoder decoder(kCodecName, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.isEmpty())
        return false;
    out += text;
    return true;
}

}  // namespace

QString fromCp932(std::string_view bytes) {
    // CP932's printable bytes below 0x80 are ASCII's characters (its control
    // bytes are not all). Opening a converter costs several times what
    // decoding a field takes, and most of the fields a report and its window
    // show (sender, date, board) are printable ASCII.
    if (std::ranges::all_of(bytes, [](char c) { return c >= 0x20 && c < 0x7F; }))
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QStringDecoder decoder(kCodecName, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(view);
    if (!decoder.hasError())
        return text;

    // Some bytes are no character: decode character by character so that
    // each bad one becomes one replacement character and the rest is kept.
    text.clear();
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t width = IsLeadByte(lead) && i + 1 < bytes.size() ? 2 : 1;
        if (width == 2 && decodeOne(view.sliced(static_cast<qsizetype>(i), 2), text)) {
            i += 2;
        } else if (width == 1 && decodeOne(view.sliced(static_cast<qsizetype>(i), 1), text)) {
            i += 1;
        } else {
            text += QChar::ReplacementCharacter;
            i += 1;
        }
    }
    return text;
}

std::optional<std::string> toCp932(const QString& text) {
    QStringEncoder encoder(kCodecName, QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes.toStdString();
}

std::string utf8FromCp932(std::string_view bytes) {
    return fromCp932(bytes).toStdString();
}

std::optional<std::string> cp932FromUtf8(std::string_view utf8) {
    return toCp932(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::filesystem::path pathFromCp932(std::string_view sjisPath) {
    return pathFromText(fromCp932(sjisPath));
}

std::filesystem::path pathFromText(const QString& text) {
#if defined(_WIN32)
    return std::filesystem::path(text.toStdWString());
#else
    // The file system's own encoding of the name, as Qt opens files by it.
    const QByteArray name = QFile::encodeName(text);
    return std::filesystem::path(
        std::string(name.constData(), static_cast<std::size_t>(name.size())));
#endif
}

QString textOfPath(const std::filesystem::path& path) {
#if defined(_WIN32)
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

}  // namespace kuravel::codec
