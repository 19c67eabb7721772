#pragma once

#include <string>
#include <string_view>

#include <QString>
#include <QStringList>

#include "cp932.h"
#include "toolkit/layout.h"
#include "toolkit/text_grid.h"

namespace kuravel::ui {
class AboutBox;
class DestinationDialog;
class FolderChooser;
class HelpWindow;
class MainWindow;
class SjisComboBox;
class StatusWindow;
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

// The program's windows, which the main window owns.
struct Windows {
    ui::MainWindow* main = nullptr;
    ui::DestinationDialog* dialog = nullptr;
    ui::FolderChooser* folder = nullptr;
    ui::StatusWindow* status = nullptr;
    ui::AboutBox* about = nullptr;
    ui::HelpWindow* help = nullptr;
};
Windows windowsOf(ui::MainWindow* main);

// A window's control by its object name; the test program stops when the
// window has no such control.
template <typename T>
T* control(const QWidget* window, const char* name) {
    T* found = qobject_cast<T*>(ui::findControl(window, QString::fromLatin1(name)));
    if (!found)
        qFatal("%s has no control %s", window->metaObject()->className(), name);
    return found;
}

QStringList comboItems(const ui::SjisComboBox* box);

// Brings a grid cell into view and releases the left mouse button over it,
// or double-clicks it, as a user would.
void clickCell(ui::TextGrid* grid, ui::GridCell cell);
void doubleClickCell(ui::TextGrid* grid, ui::GridCell cell);

// A double-click as the window system delivers it: press, release,
// double-click, release.
void doubleClick(QWidget* widget, QPoint pos);

// Presses 開始 and lets the run it starts go (the run begins once the click
// is handled) until it has ended and its messages were answered.
void pressStart(const ui::MainWindow* main);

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
