#pragma once

#include <QFont>

namespace kuravel::ui {

// The proportional Japanese font the windows are laid out for, at a pixel
// size, grown as far as the desktop's font is larger than usual.
QFont systemFont(int pixelSize);

// The fixed-pitch Japanese font of the destination dialog's browse buttons.
QFont gothicFont(int pixelSize);

// Takes the desktop's font, before the program sets its own: a desktop
// font larger than the usual 10 points grows the windows' fonts by as much
// (up to three times); a smaller one leaves them as they are laid out.
void followDesktopFont(const QFont& desktop);

}  // namespace kuravel::ui
