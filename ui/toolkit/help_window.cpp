/*
 * Shows a local HTML file in a browser widget that fills its own top-level window. The window is
 * built once and openContents can be called repeatedly, each call loading the given file anew.
 */
#include "help_window.h"

#include <filesystem>
#include <string>
#include <system_error>

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "cp932.h"
#include "message_box.h"
#include "texts.h"
#include "ui_texts.h"

namespace kuravel::ui {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout gives the browser this window as its parent, which then deletes it.
    layout->addWidget(browser_);
    browser_->setOpenExternalLinks(true);
    // Sized before the window exists, so showing it changes no size.
    layout->activate();
    resize(640, 560);
}

void HelpWindow::openContents(std::string_view sjisPath) {
    const std::filesystem::path path = codec::platformPath(sjisPath);
    std::error_code error;
    // With the error code, a failed lookup counts as a missing file instead of throwing.
    if (!std::filesystem::is_regular_file(path, error)) {
        std::string message(ui::texts::kHelpFile);
        message += sjisPath;
        message += kuravel::texts::kNotFound;
        showMessage(parentWidget(), codec::fromCp932(message));
        return;
    }
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path.string()));
    browser_->setSource(url, QTextDocument::HtmlResource);
    // The title comes from the document, so it is read after loading.
    setWindowTitle(browser_->documentTitle());
    show();
    activateWindow();
}

}  // namespace kuravel::ui
