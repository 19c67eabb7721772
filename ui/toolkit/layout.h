#pragma once

#include <span>

#include <QRect>
#include <QString>

class QWidget;

namespace kuravel::ui {

// Where one control of a window lies: the control's object name and its
// rectangle within its parent, in pixels.
struct ControlPlace {
    const char* name;
    int left, top, width, height;
};

// Gives a new control the object name that layout tables and tests know it by.
template <typename T>
T* named(T* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// The control of window (not of a window it owns) with this object name, or
// null.
QWidget* findControl(const QWidget* window, const QString& name);

// Puts every control the table names where the table says. Each window keeps
// its fixed layout as one such table; a name that no control of the window
// carries is a fault of the table and throws std::logic_error.
void placeControls(QWidget* window, std::span<const ControlPlace> places);

// Keeps a control at least width by height, and never smaller than its text
// and icon ask for (a fixed least size would cut a longer caption).
void keepAtLeast(QWidget* control, int width, int height);

// Where a top-level window opens: the position of its frame's top left corner
// and the size of its client area.
struct WindowPlace {
    int left, top, clientWidth, clientHeight;
};

// Places the window and keeps it on the screen that shows it (keepOnScreen).
void placeWindow(QWidget* window, const WindowPlace& place);

// From the next showing on, moves the window (and shrinks it, when it is
// larger than the screen and may be resized) so that its frame lies inside
// the available area of its screen. Windows are placed for a 1280-pixel
// screen; a smaller screen, or a scale factor, would put them partly off it.
void keepOnScreen(QWidget* window);

// The frame rectangle moved, and cut where it is larger, to lie inside area.
QRect fittedInto(const QRect& frame, const QRect& area);

}  // namespace kuravel::ui
