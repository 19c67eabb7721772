#include "layout.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace kuravel::ui {

namespace {

// How long after a showing the window system may still frame and place the
// window; a move by the user after that stays as the user made it.
constexpr int kSettlingMs = 1000;

// What a window manager's frame may add around a window whose frame the
// window system has not told yet: a border and a caption.
constexpr QMargins kFrameGuess(8, 32, 8, 8);

// Fits the window into its screen when it is shown, and again while the
// window system frames and places it.
class OnScreenKeeper : public QObject {
  public:
    explicit OnScreenKeeper(QWidget* window) : QObject(window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_)
            return false;
        switch (event->type()) {
            case QEvent::Show:
                settling_ = true;
                fit();
                QTimer::singleShot(kSettlingMs, this, [this] { settling_ = false; });
                break;
            case QEvent::Move:
            case QEvent::Resize:
                if (settling_)
                    QTimer::singleShot(0, this, [this] { fit(); });
                break;
            default:
                break;
        }
        return false;
    }

  private:
    void fit() {
        QWidget* window = window_;
        if (!window || !window->isVisible())
            return;
        QRect frame = window->frameGeometry();
        if (frame == window->geometry())
            frame = frame.marginsAdded(kFrameGuess);
        QScreen* screen = QGuiApplication::screenAt(frame.center());
        if (!screen)
            screen = window->screen();
        if (!screen)
            return;
        const QRect target = fittedInto(frame, screen->availableGeometry());
        if (target.size() != frame.size()) {
            const QSize border = frame.size() - window->size();
            window->resize(window->size().boundedTo(target.size() - border));
        }
        if (target.topLeft() != frame.topLeft())
            window->move(window->pos() + (target.topLeft() - frame.topLeft()));
    }

    QPointer<QWidget> window_;
    bool settling_ = false;
};

}  // namespace

QWidget* findControl(const QWidget* window, const QString& name) {
    for (QObject* child : window->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow())
            continue;
        if (widget->objectName() == name)
            return widget;
        if (QWidget* inside = findControl(widget, name))
            return inside;
    }
    return nullptr;
}

void placeControls(QWidget* window, std::span<const ControlPlace> places) {
    for (const ControlPlace& place : places) {
        QWidget* control = findControl(window, QString::fromLatin1(place.name));
        if (!control)
            throw std::logic_error(std::string("layout names no control: ") + place.name);
        control->setGeometry(place.left, place.top, place.width, place.height);
    }
}

void keepAtLeast(QWidget* control, int width, int height) {
    control->setMinimumSize(control->minimumSizeHint().expandedTo(QSize(width, height)));
}

void placeWindow(QWidget* window, const WindowPlace& place) {
    window->move(place.left, place.top);
    window->resize(place.clientWidth, place.clientHeight);
    keepOnScreen(window);
}

void keepOnScreen(QWidget* window) {
    window->installEventFilter(new OnScreenKeeper(window));
}

QRect fittedInto(const QRect& frame, const QRect& area) {
    QRect fitted(frame.topLeft(), frame.size().boundedTo(area.size()));
    fitted.moveLeft(std::clamp(fitted.left(), area.left(), area.right() + 1 - fitted.width()));
    fitted.moveTop(std::clamp(fitted.top(), area.top(), area.bottom() + 1 - fitted.height()));
    return fitted;
}

}  // namespace kuravel::ui
