#include "folder_chooser.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

#include "../toolkit/fonts.h"
#include "../toolkit/form_geometry.h"
#include "../toolkit/glyphs.h"
#include "../toolkit/handlers.h"
#include "../toolkit/item_height.h"
#include "../ui_texts.h"
#include "cp932.h"

namespace kuravel::ui {

namespace {

QString shown(std::string_view bytes) {
    return codec::fromCp932(bytes);
}

}  // namespace

FolderChooser::FolderChooser(QWidget* parent) : QDialog(parent) {
    setWindowTitle(shown(texts::kDirCaption));
    setFont(systemFont(17));
    setOuterGeometry(this, 352, 245, 323, 280);

    folderLabel = new QLabel(shown(texts::kFolder), this);
    folderLabel->setGeometry(10, 9, 80, 24);
    folderList = new FolderListBox(this);
    folderList->setGeometry(8, 41, 193, 128);
    folderList->setItemDelegate(new FixedItemHeight(22, folderList));
    driveLabel = new QLabel(shown(texts::kDrive), this);
    driveLabel->setGeometry(14, 181, 80, 24);
    driveCombo = new DriveComboBox(this);
    driveCombo->setGeometry(13, 210, 184, 28);

    okButton = new QPushButton(glyphs::ok(), shown(texts::kOk), this);
    okButton->setGeometry(217, 157, 89, 33);
    okButton->setDefault(true);
    cancelButton = new QPushButton(glyphs::cancel(), shown(texts::kCancelLatin), this);
    cancelButton->setGeometry(217, 205, 89, 33);
    cancelButton->setAutoDefault(false);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(driveCombo, okButton);
    setTabOrder(okButton, cancelButton);
    setTabOrder(cancelButton, folderList);

    const QString start = QDir::currentPath();
    const QString drive = driveOf(start, availableDrives());
    driveCombo->setDrive(drive);
    folderList->setDirectory(start, drive);

    bindHandler(driveCombo, &DriveComboBox::driveChanged, this, &FolderChooser::openChosenDrive);
}

void FolderChooser::openChosenDrive() {
    folderList->setDrive(driveCombo->drive());
}

}  // namespace kuravel::ui
