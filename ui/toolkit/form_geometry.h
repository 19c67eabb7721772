#pragma once

class QWidget;

namespace kuravel::ui {

// Places a top-level window by its outer rectangle, frame included. Until the
// window system tells the frame's size (at the first showing) the client area
// takes the whole size; then it shrinks by the frame.
void setOuterGeometry(QWidget* window, int left, int top, int width, int height);

// Places a top-level window by its frame's position and its client area's size.
void setClientGeometry(QWidget* window, int left, int top, int clientWidth, int clientHeight);

}  // namespace kuravel::ui
