#pragma once

class QWidget;

namespace kuravel::ui {

// Shows a window without waiting for it and brings it to the front. Before it
// returns, the window is on the screen and painted: the caller may then hold
// the thread (a run does), and every repaint() inside reaches the screen.
void showModeless(QWidget* window);

}  // namespace kuravel::ui
