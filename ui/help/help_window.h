#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <QWidget>

class QTextBrowser;

namespace kuravel::ui {

// The help window: shows a help file (HTML) at its contents page, its first
// page, and follows its links.
class HelpWindow : public QWidget {
    Q_OBJECT

  public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Opens the file (a Shift-JIS path) at its start and brings the window to
    // the front. A missing file shows a message naming it and opens nothing.
    void openContents(const std::filesystem::path& path);

    QTextBrowser* browser() const { return browser_; }

  private:
    QTextBrowser* browser_;
};

}  // namespace kuravel::ui
