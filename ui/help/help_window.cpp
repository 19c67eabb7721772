/*
 * Shows an HTML help file in a text browser that fills a window of its own. The constructor builds
 * the window once; openContents() checks and loads the file, takes the title from the document and
 * brings the window forward, and can be called again on the same window.
 */
#include "help_window.h"

#include <filesystem>
#include <string>
#include <system_error>

#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "../toolkit/layout.h"
#include "../toolkit/message_box.h"
#include "cp932.h"
#include "message_texts.h"
#include "ui_texts.h"

namespace kuravel::ui {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the browser to the window's layout also makes it a child of the window, which then
    // deletes it.
    layout->addWidget(browser_);
    browser_->setOpenExternalLinks(true);
    // Sized before the window exists, so showing it changes no size.
    layout->activate();
    resize(640, 560);
    keepOnScreen(this);
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

void HelpWindow::openContents(const std::filesystem::path& path) {
    // With an error code the check does not throw; a path that cannot be examined counts as
    // missing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        showMessage(parentWidget(), codec::fromCp932(ui::texts::kHelpFile) +
                                        codec::textOfPath(path) +
                                        codec::fromCp932(kuravel::texts::kNotFound));
        return;
    }
    const QUrl url = QUrl::fromLocalFile(codec::textOfPath(path));
    browser_->setSource(url, QTextDocument::HtmlResource);
    setWindowTitle(browser_->documentTitle());
    // A window already on the screen stays where the user put it.
    if (!isVisible() && parentWidget()) {
        // Opens over the window it was asked from; keepOnScreen() then
        // moves it wholly onto that screen.
        QRect frame(QPoint(), frameGeometry().size());
        frame.moveCenter(parentWidget()->frameGeometry().center());
        move(frame.topLeft());
    }
    show();
    activateWindow();
}

}  // namespace kuravel::ui
