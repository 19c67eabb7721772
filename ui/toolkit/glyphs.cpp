/*
 * Draws the button icons in code instead of loading image files. Each function passes its drawing
 * steps to drawn, which supplies a transparent antialiased pixmap of kSize pixels square and wraps
 * the result as an icon. Coordinates therefore run from 0 to 18, and shapes painted later cover
 * earlier ones.
 */
#include "glyphs.h"

#include <functional>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kuravel::ui::glyphs {

namespace {

QIcon drawn(const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    // The painter must let go of the pixmap before the icon is made from it.
    painter.end();
    return QIcon(pixmap);
}

void drawDoorFrame(QPainter& p) {
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(QColor(0x20, 0x20, 0x20));
    // Half-pixel coordinates centre the one-pixel pen on whole pixels; whole coordinates would
    // blur the line over two.
    p.drawRect(QRectF(4.5, 1.5, 10, 15));
}

}  // namespace

QIcon ok() {
    return drawn([](QPainter& p) {
        // One path for both strokes, so the round join applies at the corner.
        QPainterPath path;
        path.moveTo(2.5, 9.5);
        path.lineTo(7, 14);
        path.lineTo(15.5, 3.5);
        p.setPen(QPen(QColor(0x00, 0x80, 0x00), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    });
}

QIcon cancel() {
    return drawn([](QPainter& p) {
        p.setPen(QPen(QColor(0xc0, 0x00, 0x00), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(14, 14));
        p.drawLine(QPointF(14, 4), QPointF(4, 14));
    });
}

QIcon openDoor() {
    return drawn([](QPainter& p) {
        // The frame comes first; its dark filling stays visible where the leaf does not cover it.
        drawDoorFrame(p);
        // The leaf swung towards the viewer, its edge on the hinge side.
        QPainterPath leaf;
        leaf.moveTo(4.5, 1.5);
        leaf.lineTo(10.5, 3.5);
        leaf.lineTo(10.5, 17.0);
        leaf.lineTo(4.5, 16.5);
        leaf.closeSubpath();
        p.setPen(QPen(QColor(0x60, 0x30, 0x00), 1));
        p.setBrush(QColor(0xc0, 0x80, 0x30));
        p.drawPath(leaf);
        p.setBrush(QColor(0xff, 0xe0, 0x40));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(9.0, 10.0), 0.9, 0.9);
    });
}

QIcon closedDoor() {
    return drawn([](QPainter& p) {
        drawDoorFrame(p);
        p.setPen(QPen(QColor(0x60, 0x30, 0x00), 1));
        p.setBrush(QColor(0xc0, 0x80, 0x30));
        // Inset by one pixel on each side of the 10 by 15 frame, which leaves the frame's outline
        // visible.
        p.drawRect(QRectF(5.5, 2.5, 8, 13));
        p.setBrush(QColor(0xff, 0xe0, 0x40));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(11.5, 9.5), 0.9, 0.9);
    });
}

QIcon question() {
    return drawn([](QPainter& p) {
        QFont font = p.font();
        // A pixel size keeps the character within the 18-pixel square at any screen resolution.
        font.setPixelSize(17);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(0x00, 0x00, 0xa0));
        p.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, QStringLiteral("?"));
    });
}

}  // namespace kuravel::ui::glyphs
