#pragma once

#include <optional>

#include <QString>

class QFileDialog;
class QLineEdit;
class QWidget;

namespace kuravel::ui {

// A file-open dialog with the program's four filters (log files, text files,
// data files, all files). Qt's own dialog rather than the desktop's, so that
// its texts are those of Qt's Japanese translation and the filter texts read
// as the program gives them. It offers the file chosen with it last, its name
// selected, and leaves no completion list behind.
class OpenFileChooser {
  public:
    enum class Filter { kLog, kText, kData, kAll };

    explicit OpenFileChooser(QWidget* parent);

    // Shows the dialog modally with the filter chosen; the chosen file's full
    // path, or nothing when the user cancelled.
    std::optional<QString> choose(Filter filter);

    // The dialog's box for the file's name.
    QLineEdit* fileNameEdit() const;

  private:
    QFileDialog* dialog_;
    QString lastChosen_;
};

}  // namespace kuravel::ui
