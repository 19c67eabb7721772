#include "modeless.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QWidget>
#include <QWindow>

namespace kuravel::ui {

namespace {

// How long the window system may take to put a new window on the screen.
constexpr int kExposeTimeoutMs = 1000;

}  // namespace

void showModeless(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
    // A window that has just been shown paints only once the window system
    // has exposed it, which it reports through the event loop. Only that is
    // waited for; the user's input waits until the caller is done.
    const QDeadlineTimer deadline(kExposeTimeoutMs);
    while (window->windowHandle() && !window->windowHandle()->isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    window->repaint();
}

}  // namespace kuravel::ui
