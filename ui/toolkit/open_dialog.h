#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace kuravel::ui {

// The file-open dialog: a list of filters, each a description with its
// pattern in brackets, of which one is chosen by its 1-based index before the
// dialog is shown. It keeps the last chosen file between uses.
class OpenFileDialog {
  public:
    OpenFileDialog(QWidget* parent, QStringList filters);

    void setFilterIndex(int index) { filterIndex_ = index; }
    // Shows the dialog modally; true when the user chose a file.
    bool Execute();
    // The full path of the chosen file.
    const QString& FileName() const { return fileName_; }

    QFileDialog* dialog() const { return dialog_; }

  private:
    QFileDialog* dialog_;
    QStringList filters_;
    int filterIndex_ = 1;
    QString fileName_;
};

}  // namespace kuravel::ui
