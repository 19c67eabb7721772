#include "open_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>

namespace kuravel::ui {

OpenFileDialog::OpenFileDialog(QWidget* parent, QStringList filters)
    : dialog_(new QFileDialog(parent)), filters_(std::move(filters)) {
    // The program's own dialog, so the filter texts read as the program gives them.
    dialog_->setOption(QFileDialog::DontUseNativeDialog);
    dialog_->setFileMode(QFileDialog::ExistingFile);
    dialog_->setAcceptMode(QFileDialog::AcceptOpen);
    dialog_->setNameFilters(filters_);
    // Sized before the window exists, so showing it changes no size.
    if (dialog_->layout())
        dialog_->layout()->activate();
    dialog_->resize(dialog_->sizeHint());
}

bool OpenFileDialog::Execute() {
    if (filterIndex_ >= 1 && filterIndex_ <= filters_.size())
        dialog_->selectNameFilter(filters_.at(filterIndex_ - 1));
    if (!fileName_.isEmpty()) {
        dialog_->setDirectory(QFileInfo(fileName_).absolutePath());
        dialog_->selectFile(fileName_);
    }
    if (dialog_->exec() != QDialog::Accepted || dialog_->selectedFiles().isEmpty())
        return false;
    fileName_ = QDir::toNativeSeparators(
        QFileInfo(dialog_->selectedFiles().constFirst()).absoluteFilePath());
    return true;
}

}  // namespace kuravel::ui
