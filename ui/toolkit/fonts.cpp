/*
 * Builds both fonts the same way; the style hint guides Qt's substitute when the family is not
 * installed, and pixel sizes do not vary with the screen's resolution.
 */
#include "fonts.h"

namespace kuravel::ui {

namespace {

QFont japaneseFont(const QString& family, QFont::StyleHint hint, int pixelSize) {
    QFont font(family);
    font.setStyleHint(hint);
    font.setPixelSize(pixelSize);
    return font;
}

}  // namespace

QFont systemFont(int pixelSize) {
    return japaneseFont(QStringLiteral("Noto Sans CJK JP"), QFont::SansSerif, pixelSize);
}

QFont gothicFont(int pixelSize) {
    return japaneseFont(QStringLiteral("Noto Sans Mono CJK JP"), QFont::Monospace, pixelSize);
}

}  // namespace kuravel::ui
