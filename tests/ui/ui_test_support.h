#pragma once

#include <string>
#include <string_view>

#include <QString>
#include <QStringList>

#include "cp932.h"
#include "toolkit/string_grid.h"

namespace kuravel::ui {
class SjisComboBox;
class MainWindow;
}  // namespace kuravel::ui

namespace kuravel::test {

// Text as the windows show it, from UTF-8.
inline QString shownText(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Shift-JIS bytes as the windows show them.
inline QString shownBytes(std::string_view bytes) {
    return codec::fromCp932(bytes);
}

QStringList comboItems(const ui::SjisComboBox* box);

// Brings a grid cell into view and releases the left mouse button over it,
// or double-clicks it, as a user would.
void clickCell(ui::TextGrid* grid, ui::GridCell cell);
void doubleClickCell(ui::TextGrid* grid, ui::GridCell cell);

// A double-click as the window system delivers it: press, release,
// double-click, release.
void doubleClick(QWidget* widget, QPoint pos);

// Shows the main window and waits until it can take input.
bool showMainWindow(ui::MainWindow* form);

}  // namespace kuravel::test

namespace kuravel::test {

// Readies the process for the windows before the application object exists:
// the offscreen platform unless another is asked for, and a runtime folder
// of its own where the environment gives none.
void prepareTestEnvironment();

}  // namespace kuravel::test

// The main() of a window test program.
#define KURAVEL_UI_TEST_MAIN(TestObject)         \
    int main(int argc, char** argv) {            \
        kuravel::test::prepareTestEnvironment(); \
        QApplication app(argc, argv);            \
        TestObject test;                         \
        return QTest::qExec(&test, argc, argv);  \
    }
