#pragma once

#include <QFont>

namespace kuravel::ui {

// The proportional Japanese font the windows are laid out for, at a pixel size.
QFont systemFont(int pixelSize);

// The fixed-pitch Japanese font of the destination dialog's browse buttons.
QFont gothicFont(int pixelSize);

}  // namespace kuravel::ui
