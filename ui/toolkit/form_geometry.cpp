/*
 * Positions windows and sizes them with or without their frame. For an outer size, an event filter
 * owned by the window waits for a showing at which the frame is known, corrects the size once and
 * removes itself.
 */
#include "form_geometry.h"

#include <QEvent>
#include <QObject>
#include <QSize>
#include <QWidget>

namespace kuravel::ui {

namespace {

// Fits the client area into the outer size once the frame is known.
class OuterSizeKeeper : public QObject {
  public:
    OuterSizeKeeper(QWidget* window, QSize outer) : QObject(window), outer_(outer) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* window = static_cast<QWidget*>(watched);
            const QSize frame = window->frameGeometry().size() - window->geometry().size();
            // A frame without width or height is not known yet, so the filter stays for the next
            // showing. An outer size of 400x300 with a frame of 8x30 leaves a client area of
            // 392x270.
            if (!frame.isEmpty()) {
                window->resize(outer_ - frame);
                window->removeEventFilter(this);
                // Deletion is deferred because this object's own method is still running.
                deleteLater();
            }
        }
        return false;
    }

  private:
    QSize outer_;
};

}  // namespace

void setOuterGeometry(QWidget* window, int left, int top, int width, int height) {
    window->move(left, top);
    window->resize(width, height);
    window->installEventFilter(new OuterSizeKeeper(window, QSize(width, height)));
}

void setClientGeometry(QWidget* window, int left, int top, int clientWidth, int clientHeight) {
    window->move(left, top);
    window->resize(clientWidth, clientHeight);
}

}  // namespace kuravel::ui
