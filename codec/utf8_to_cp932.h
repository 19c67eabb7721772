#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QStringEncoder>

#include "text_converter.h"

namespace kuravel::codec {

// UTF-8 to CP932 line by line, for the logs and data files that are UTF-8:
// Qt's converters, with 〓 for each character that CP932 cannot hold.
class Utf8ToCp932 : public Utf8ToShiftJis {
  public:
    Utf8ToCp932();

    std::size_t append(std::string_view utf8, std::string& out) override;

  private:
    // Encodes the text whole; nothing when a character of it has no CP932 form.
    std::optional<QByteArray> encodeWhole(const QString& text);

    // Kept from line to line while it has met no character it cannot encode
    // (an encoder that has, stays in that state). Made anew in place: a
    // moved Qt encoder backed by ICU does not keep its converter.
    std::optional<QStringEncoder> encoder_;
};

}  // namespace kuravel::codec
