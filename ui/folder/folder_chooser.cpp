#include "folder_chooser.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "../toolkit/drive_list.h"
#include "../toolkit/elided_label.h"
#include "../toolkit/fonts.h"
#include "../toolkit/glyphs.h"
#include "../toolkit/item_height.h"
#include "../toolkit/layout.h"
#include "../toolkit/sjis_text.h"
#include "../ui_texts.h"
#include "cp932.h"

namespace kuravel::ui {

namespace {

// Where it opens and in what size; it grows from there.
constexpr WindowPlace kWindow = {352, 245, 315, 246};

}  // namespace

FolderChooser::FolderChooser(QWidget* parent) : QDialog(parent) {
    setWindowTitle(shown(texts::kDirCaption));
    setFont(systemFont(17));

    folderLabel_ = named(new QLabel(shown(texts::kFolder), this), "folderLabel");
    folderList_ = named(new FolderListBox(this), "folderList");
    folderList_->setItemDelegate(new FixedItemHeight(22, folderList_));
    chosenLabel_ = named(new ElidedLabel(this), "chosenFolderLabel");
    connect(folderList_, &QListWidget::currentItemChanged, this, &FolderChooser::showChosenFolder);
    driveLabel_ = named(new QLabel(shown(texts::kDrive), this), "driveLabel");
    driveCombo_ = named(new DriveComboBox(this), "driveCombo");
    okButton_ = named(new QPushButton(glyphs::ok(), shown(texts::kOk), this), "okButton");
    okButton_->setDefault(true);
    cancelButton_ =
        named(new QPushButton(glyphs::cancel(), shown(texts::kCancel), this), "cancelButton");
    cancelButton_->setAutoDefault(false);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    layOut();
    placeWindow(this, kWindow);

    setTabOrder(driveCombo_, okButton_);
    setTabOrder(okButton_, cancelButton_);
    setTabOrder(cancelButton_, folderList_);

    openFolder(QDir::currentPath());
    connect(driveCombo_, &DriveComboBox::driveChanged, this, &FolderChooser::openChosenDrive);
}

void FolderChooser::layOut() {
    folderList_->setMinimumSize(193, 128);
    driveCombo_->setMinimumWidth(184);
    auto* left = new QVBoxLayout;
    left->addWidget(folderLabel_);
    left->addWidget(folderList_, 1);
    left->addWidget(chosenLabel_);
    left->addWidget(driveLabel_);
    left->addWidget(driveCombo_);
    auto* right = new QVBoxLayout;
    right->addStretch(1);
    for (QPushButton* button : {okButton_, cancelButton_}) {
        keepAtLeast(button, 89, 33);
        right->addWidget(button);
    }
    auto* window = new QHBoxLayout(this);
    window->addLayout(left, 1);
    window->addLayout(right, 0);
    setMinimumSize(window->minimumSize());
}

std::optional<QString> FolderChooser::choose(const QString& startFolder) {
    if (!startFolder.isEmpty() && QFileInfo(startFolder).isDir())
        openFolder(QDir::fromNativeSeparators(startFolder));
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return chosenFolder();
}

QString FolderChooser::chosenFolder() const {
    QString folder = QDir::toNativeSeparators(folderList_->highlightedFolder());
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

void FolderChooser::showChosenFolder() {
    chosenLabel_->setPath(chosenFolder());
}

void FolderChooser::openChosenDrive() {
    folderList_->setDrive(driveCombo_->drive());
}

void FolderChooser::openFolder(const QString& folder) {
    // absolutePath() may keep ".." parts and cleanPath() resolves them, so "/a/../b" is looked up
    // as "/b".
    const QString absolute = QDir::cleanPath(QDir(folder).absolutePath());
    const QString drive = driveOf(absolute, availableDrives());
    driveCombo_->setDrive(drive);
    // Comes after the drive: should setting the drive run openChosenDrive(), this call still
    // leaves the list on the requested folder.
    folderList_->setDirectory(absolute, drive);
}

}  // namespace kuravel::ui
