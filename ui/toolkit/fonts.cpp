/*
 * Builds the Japanese fonts, scaled by one shared growth factor that followDesktopFont sets; fonts
 * made before that call keep their size.
 */
#include "fonts.h"

#include <algorithm>
#include <cmath>

namespace kuravel::ui {

namespace {

constexpr double kUsualDesktopPoints = 10.0;
constexpr double kLargestGrowth = 3.0;

double desktopGrowth = 1.0;

QFont japaneseFont(const QString& family, QFont::StyleHint hint, int pixelSize) {
    QFont font(family);
    font.setStyleHint(hint);
    // A 15 point desktop font gives a growth of 1.5, so 17 becomes 25.5 and rounds to 26.
    font.setPixelSize(static_cast<int>(std::lround(pixelSize * desktopGrowth)));
    return font;
}

}  // namespace

QFont systemFont(int pixelSize) {
    return japaneseFont(QStringLiteral("Noto Sans CJK JP"), QFont::SansSerif, pixelSize);
}

QFont gothicFont(int pixelSize) {
    return japaneseFont(QStringLiteral("Noto Sans Mono CJK JP"), QFont::Monospace, pixelSize);
}

void followDesktopFont(const QFont& desktop) {
    const double points = desktop.pointSizeF();
    // pointSizeF is -1 for a font sized in pixels.
    desktopGrowth =
        points > 0 ? std::clamp(points / kUsualDesktopPoints, 1.0, kLargestGrowth) : 1.0;
}

}  // namespace kuravel::ui
