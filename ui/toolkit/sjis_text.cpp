/*
 * Decodes CP932 for display and keeps the last bytes beside their decoded form; a text equal to
 * that form returns the kept bytes without re-encoding.
 */
#include "sjis_text.h"

#include "cp932.h"

namespace kuravel::ui {

QString shown(std::string_view sjis) {
    return codec::fromCp932(sjis);
}

QString SjisText::show(std::string_view bytes) {
    bytes_ = std::string(bytes);
    shown_ = codec::fromCp932(bytes);
    return shown_;
}

std::optional<std::string> SjisText::bytesOf(const QString& shown) const {
    if (shown == shown_)
        return bytes_;
    return codec::toCp932(shown);
}

}  // namespace kuravel::ui
