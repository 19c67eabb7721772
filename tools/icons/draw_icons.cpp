// kuravel-draw-icons: draws the program's icon at the sizes a desktop theme
// asks for and writes them as OUTDIR/kuravel-N.png. Two terminals joined by
// a cable above the name. The PNGs are kept in the sources
// (ui/resources/icons/); run this after changing the drawing and look at
// every size before committing them.
//
// 32 px is the hand-drawn mainicon.xpm. 16 px has no room for the name and is
// drawn pixel by pixel below. From 48 px the picture is drawn on a 64-unit
// grid whose edges are rounded to whole pixels, so that lines stay sharp at
// 48 px too, with the name set in a font.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>

namespace {

const QColor kFrame(0x20, 0x20, 0x28);
const QColor kScreen(0x00, 0x00, 0x80);
const QColor kScreenLit(0x10, 0x28, 0xB0);
const QColor kText(0x00, 0xFF, 0xFF);
const QColor kCase(0xC0, 0xC0, 0xC0);
const QColor kCaseShade(0x80, 0x80, 0x80);
const QColor kLed(0x00, 0xFF, 0x00);
const QColor kCable(0xE0, 0x00, 0x00);
const QColor kCableShade(0x80, 0x00, 0x00);
const QColor kSpark(0xFF, 0xFF, 0x00);
const QColor kBanner(0x00, 0x00, 0x80);
const QColor kName(0xFF, 0xFF, 0xFF);

// 16 px, one character a pixel: the two terminals and the cable.
constexpr const char* kSixteen[16] = {
    "................",  //
    "................",  //
    "#######..#######",  //
    "#nnnnn#..#nnnnn#",  //
    "#nttnn#..#nttnn#",  //
    "#nnnnn#..#nnnnn#",  //
    "#ntttn#..#ntttn#",  //
    "#nnnnn#..#nnnnn#",  //
    "#nnnnn#..#nnnnn#",  //
    "#######..#######",  //
    "..###..yy..###..",  //
    "cgccccrrrrcgcccc",  //
    "ccccccRRRRcccccc",  //
    "ssssss....ssssss",  //
    "................",  //
    "................",  //
};

QColor sixteenColour(char c) {
    switch (c) {
        case '#':
            return kFrame;
        case 'n':
            return kScreen;
        case 't':
            return kText;
        case 'c':
            return kCase;
        case 's':
            return kCaseShade;
        case 'g':
            return kLed;
        case 'r':
            return kCable;
        case 'R':
            return kCableShade;
        case 'y':
            return kSpark;
        case 'b':
            return kBanner;
        case 'w':
            return kName;
        default:
            return Qt::transparent;
    }
}

QImage drawSixteen() {
    QImage image(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixelColor(x, y, sixteenColour(kSixteen[y][x]));
    return image;
}

// The 64-unit grid of the larger sizes, in device pixels.
class Grid {
  public:
    explicit Grid(int pixels) : scale_(pixels / 64.0) {}

    // A rectangle of the grid with its edges on whole pixels, and never less
    // than a pixel wide or high.
    QRectF rect(qreal x, qreal y, qreal w, qreal h) const {
        const qreal left = snap(x), top = snap(y);
        return QRectF(left, top, std::max(1.0, snap(x + w) - left),
                      std::max(1.0, snap(y + h) - top));
    }
    qreal length(qreal units) const { return units * scale_; }
    QPointF point(qreal x, qreal y) const { return QPointF(x * scale_, y * scale_); }

  private:
    qreal snap(qreal units) const { return std::round(units * scale_); }
    qreal scale_;
};

// One terminal, the left edge of its monitor at x.
void drawTerminal(QPainter& p, const Grid& g, qreal x) {
    // Monitor: frame, screen, two lines of text.
    p.setPen(Qt::NoPen);
    p.setBrush(kFrame);
    p.drawRoundedRect(g.rect(x, 4, 22, 18), g.length(2.5), g.length(2.5));
    const QRectF screen = g.rect(x + 2.5, 6.5, 17, 13);
    QLinearGradient glow(screen.topLeft(), screen.bottomRight());
    glow.setColorAt(0, kScreenLit);
    glow.setColorAt(1, kScreen);
    p.setBrush(glow);
    p.drawRoundedRect(screen, g.length(1.5), g.length(1.5));
    p.setBrush(kText);
    p.drawRect(g.rect(x + 5, 9.5, 8, 2));
    p.drawRect(g.rect(x + 5, 14, 11, 2));
    // Stand and keyboard case with its lamp.
    p.setBrush(kFrame);
    p.drawRect(g.rect(x + 7, 22, 8, 3));
    p.setBrush(kCaseShade);
    p.drawRoundedRect(g.rect(x - 2, 25, 26, 6), g.length(1.5), g.length(1.5));
    p.setBrush(kCase);
    p.drawRoundedRect(g.rect(x - 2, 25, 26, 4.5), g.length(1.5), g.length(1.5));
    p.setBrush(kLed);
    p.drawRect(g.rect(x + 1, 26.5, 3, 1.5));
}

void drawName(QPainter& p, const QRectF& banner) {
    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setStretch(QFont::SemiCondensed);
    // The largest whole pixel size at which the name fits the banner with a margin.
    for (int size = static_cast<int>(banner.height()); size > 1; --size) {
        font.setPixelSize(size);
        const QFontMetricsF metrics(font);
        if (metrics.horizontalAdvance("Kuravel") <= banner.width() * 0.86 &&
            metrics.capHeight() <= banner.height() * 0.56)
            break;
    }
    p.setFont(font);
    p.setPen(kName);
    p.drawText(banner, Qt::AlignCenter, "Kuravel");
}

QImage drawScaled(int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const Grid g(pixels);

    drawTerminal(p, g, 5);
    drawTerminal(p, g, 37);

    // The cable between the two keyboards, and the signal on it.
    p.setPen(Qt::NoPen);
    p.setBrush(kCableShade);
    p.drawRect(g.rect(27, 27, 10, 3));
    p.setBrush(kCable);
    p.drawRect(g.rect(27, 26, 10, 2.5));
    p.setBrush(kSpark);
    p.drawEllipse(g.point(32, 24), g.length(2.2), g.length(2.2));

    // The banner with the name.
    const QRectF banner = g.rect(2, 37, 60, 24);
    p.setBrush(kBanner);
    p.drawRoundedRect(banner, g.length(3), g.length(3));
    drawName(p, banner);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: kuravel-draw-icons MAINICON.XPM OUTDIR\n", stderr);
        return 64;
    }
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(outDir);
    const auto save = [&](const QImage& image, int pixels) {
        const QString file = outDir + QString("/kuravel-%1.png").arg(pixels);
        if (image.isNull() || image.width() != pixels || !image.save(file)) {
            std::fprintf(stderr, "kuravel-draw-icons: cannot write %s\n", qPrintable(file));
            return false;
        }
        return true;
    };
    bool ok = save(drawSixteen(), 16);
    ok = save(QImage(QString::fromLocal8Bit(argv[1])), 32) && ok;
    for (int pixels : {48, 64, 128, 256})
        ok = save(drawScaled(pixels), pixels) && ok;
    return ok ? 0 : 1;
}
