/*
 * Decorative widgets that draw bevelled edges; the frame lets mouse events through, so it can lie
 * over other controls without blocking them.
 */
#include "frames.h"

#include <qdrawutil.h>
#include <QPainter>

namespace kuravel::ui {

SunkenFrame::SunkenFrame(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Sunken);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

BevelPanel::BevelPanel(QWidget* parent) : QWidget(parent) {}

void BevelPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect outer = rect();
    qDrawShadeRect(&painter, outer, palette(), /*sunken=*/true, 1);
    // One pixel further in on each side, directly inside the sunken line.
    qDrawShadeRect(&painter, outer.adjusted(1, 1, -1, -1), palette(), /*sunken=*/false, 1);
}

}  // namespace kuravel::ui
