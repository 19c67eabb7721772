/*
 * Drives the program's real windows in tests: it looks up child windows and controls below a main
 * window and sends them synthetic mouse events. Clicks on grid cells share one helper that brings
 * the cell into view and picks the widget lying at that point. A test program sets up the
 * environment before it creates the application object, then shows the main window, and only then
 * clicks.
 */
#include "ui_test_support.h"

#include <sys/stat.h>

#include <algorithm>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include "about/about_box.h"
#include "destination/destination_dialog.h"
#include "folder/folder_chooser.h"
#include "help/help_window.h"
#include "main/main_window.h"
#include "status/status_window.h"
#include "toolkit/sjis_combo_box.h"

namespace kuravel::test {

Windows windowsOf(ui::MainWindow* main) {
    Windows w;
    w.main = main;
    w.dialog = main->findChild<ui::DestinationDialog*>();
    // The chooser is looked up below the dialog, not below the main window, so without a dialog it
    // stays null.
    w.folder = w.dialog ? w.dialog->findChild<ui::FolderChooser*>() : nullptr;
    w.status = main->findChild<ui::StatusWindow*>();
    w.about = main->findChild<ui::AboutBox*>();
    w.help = main->findChild<ui::HelpWindow*>();
    return w;
}

QStringList comboItems(const ui::SjisComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

namespace {

// The widget under a grid point and the point in its coordinates.
std::pair<QWidget*, QPoint> target(ui::TextGrid* grid, ui::GridCell cell) {
    // cell.row is one more than the model row: row 3 scrolls to model row 2, and row 0 is clamped
    // to the first model row. A negative column has no model index, so nothing scrolls.
    if (cell.col >= 0)
        grid->scrollTo(grid->model()->index(std::max(cell.row - 1, 0), cell.col));
    const QPoint pos = grid->cellCentre(cell);
    QWidget* under = grid->childAt(pos);
    if (!under)
        under = grid;
    // QTest takes the position in the receiving widget's own coordinates, so the grid's point must
    // be mapped to the child.
    return {under, under->mapFrom(grid, pos)};
}

}  // namespace

void clickCell(ui::TextGrid* grid, ui::GridCell cell) {
    const auto [widget, pos] = target(grid, cell);
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
}

void doubleClick(QWidget* widget, QPoint pos) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

void pressStart(const ui::MainWindow* main) {
    control<QPushButton>(main, "startButton")->click();
    QCoreApplication::processEvents();
}

void doubleClickCell(ui::TextGrid* grid, ui::GridCell cell) {
    const auto [widget, pos] = target(grid, cell);
    doubleClick(widget, pos);
}

void prepareTestEnvironment() {
    // An empty value counts like an unset one, since qgetenv gives an empty array for both.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const char* folder = "/tmp/kuravel-ui-test-runtime";
        ::mkdir(folder, 0700);
        ::chmod(folder, 0700);
        qputenv("XDG_RUNTIME_DIR", folder);
    }
}

bool showMainWindow(ui::MainWindow* form) {
    form->show();
    // False means the window was not exposed within Qt's default timeout, so callers must check
    // the result.
    return QTest::qWaitForWindowExposed(form);
}

}  // namespace kuravel::test
