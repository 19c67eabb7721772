/*
 * Draws a percentage bar entirely from progress_, which setProgress clamps and stores before it
 * repaints.
 */
#include "gauge.h"

#include <algorithm>

#include <QPainter>

namespace kuravel::ui {

Gauge::Gauge(QWidget* parent) : QWidget(parent) {
    // Qt no longer clears the background, so paintEvent has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Gauge::setProgress(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (percent == progress_)
        return;
    progress_ = percent;
    repaint();
}

void Gauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, hence the
    // smaller rectangle.
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(frame);

    const QRect inner = rect().adjusted(1, 1, -1, -1);
    QRect bar = inner;
    // Multiplying before the integer division keeps the precision: 198 pixels at 33 percent give
    // 65.
    bar.setWidth(inner.width() * progress_ / 100);
    painter.fillRect(bar, Qt::black);

    // The percentage reads black on the white part and white on the bar.
    const QString text = QString::number(progress_) + QLatin1Char('%');
    painter.save();
    painter.setClipRegion(QRegion(inner).subtracted(bar));
    painter.setPen(Qt::black);
    painter.drawText(inner, Qt::AlignCenter, text);
    painter.setClipRect(bar);
    painter.setPen(Qt::white);
    painter.drawText(inner, Qt::AlignCenter, text);
    painter.restore();
}

}  // namespace kuravel::ui
