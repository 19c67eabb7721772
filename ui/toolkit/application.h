#pragma once

class QApplication;

namespace kuravel::ui {

// Sets up the toolkit for the program's windows: style, Japanese font and Qt's
// own Japanese texts, the program's icon, Shift-JIS file names for the run.
// The program ends when its main window closes, not when its last window does.
void initToolkit(QApplication& app);

}  // namespace kuravel::ui
