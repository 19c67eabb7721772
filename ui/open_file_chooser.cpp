#include "open_file_chooser.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QLineEdit>
#include <QStringList>
#include <QTimer>

#include "cp932.h"
#include "ui_texts.h"

namespace kuravel::ui {

namespace {

// The order has to follow the Filter enumerators, since choose uses their value as an index: kData
// is 2 and picks the third text.
QStringList fileFilters() {
    using namespace texts;
    return {codec::fromCp932(kFilterLogDescription), codec::fromCp932(kFilterTextDescription),
            codec::fromCp932(kFilterDataDescription), codec::fromCp932(kFilterAllDescription)};
}

}  // namespace

OpenFileChooser::OpenFileChooser(QWidget* parent) : dialog_(new QFileDialog(parent)) {
    dialog_->setOption(QFileDialog::DontUseNativeDialog);
    dialog_->setFileMode(QFileDialog::ExistingFile);
    dialog_->setAcceptMode(QFileDialog::AcceptOpen);
    dialog_->setNameFilters(fileFilters());
    // Sized before the window exists, so showing it changes no size.
    if (dialog_->layout())
        dialog_->layout()->activate();
    dialog_->resize(dialog_->sizeHint());
}

std::optional<QString> OpenFileChooser::choose(Filter filter) {
    dialog_->selectNameFilter(fileFilters().at(static_cast<int>(filter)));
    if (!lastChosen_.isEmpty()) {
        dialog_->setDirectory(QFileInfo(lastChosen_).absolutePath());
        dialog_->selectFile(lastChosen_);
    }
    // The last name stands selected, so that what is typed replaces it.
    QLineEdit* name = fileNameEdit();
    if (name)
        QTimer::singleShot(0, name, [name] { name->selectAll(); });
    const int result = dialog_->exec();
    // The name's completion list would stay on the screen and take the
    // next click and keys.
    if (name && name->completer() && name->completer()->popup())
        name->completer()->popup()->hide();
    if (result != QDialog::Accepted || dialog_->selectedFiles().isEmpty())
        return std::nullopt;
    lastChosen_ = QDir::toNativeSeparators(
        QFileInfo(dialog_->selectedFiles().constFirst()).absoluteFilePath());
    return lastChosen_;
}

QLineEdit* OpenFileChooser::fileNameEdit() const {
    return dialog_->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

}  // namespace kuravel::ui
