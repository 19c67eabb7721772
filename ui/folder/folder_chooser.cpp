/*
 * Lets the user pick a folder from a folder list and a drive list. The dialog is built once and
 * can be shown repeatedly through choose(), its lists keeping their place in between. openFolder()
 * sets both lists together, while openChosenDrive() carries a drive change to the folder list.
 */
#include "folder_chooser.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "../toolkit/drive_list.h"
#include "../toolkit/fonts.h"
#include "../toolkit/glyphs.h"
#include "../toolkit/item_height.h"
#include "../toolkit/layout.h"
#include "../toolkit/sjis_text.h"
#include "../ui_texts.h"
#include "cp932.h"

namespace kuravel::ui {

namespace {

// Laid out for a frame 323 by 280 pixels: the client area is that less the
// frame of 4 pixels on each side and a caption of 26.
constexpr WindowPlace kWindow = {352, 245, 315, 246};

// The names repeat those given through named() in the constructor; change both together.
constexpr ControlPlace kControls[] = {
    {"folderLabel", 10, 9, 80, 24},  {"folderList", 8, 41, 193, 128},
    {"driveLabel", 14, 181, 80, 24}, {"driveCombo", 13, 210, 184, 28},
    {"okButton", 217, 157, 89, 33},  {"cancelButton", 217, 205, 89, 33},
};

}  // namespace

FolderChooser::FolderChooser(QWidget* parent) : QDialog(parent) {
    setWindowTitle(shown(texts::kDirCaption));
    setFont(systemFont(17));

    folderLabel_ = named(new QLabel(shown(texts::kFolder), this), "folderLabel");
    folderList_ = named(new FolderListBox(this), "folderList");
    folderList_->setItemDelegate(new FixedItemHeight(22, folderList_));
    driveLabel_ = named(new QLabel(shown(texts::kDrive), this), "driveLabel");
    driveCombo_ = named(new DriveComboBox(this), "driveCombo");
    okButton_ = named(new QPushButton(glyphs::ok(), shown(texts::kOk), this), "okButton");
    okButton_->setDefault(true);
    cancelButton_ =
        named(new QPushButton(glyphs::cancel(), shown(texts::kCancel), this), "cancelButton");
    cancelButton_->setAutoDefault(false);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    placeControls(this, kControls);
    placeWindow(this, kWindow);

    setTabOrder(driveCombo_, okButton_);
    setTabOrder(okButton_, cancelButton_);
    setTabOrder(cancelButton_, folderList_);

    openFolder(QDir::currentPath());
    // Connected after the first openFolder(), so that building the dialog does not run
    // openChosenDrive().
    connect(driveCombo_, &DriveComboBox::driveChanged, this, &FolderChooser::openChosenDrive);
}

std::optional<QString> FolderChooser::choose(const QString& startFolder) {
    // An empty or vanished start folder leaves the lists as the last showing left them.
    if (!startFolder.isEmpty() && QFileInfo(startFolder).isDir())
        openFolder(QDir::fromNativeSeparators(startFolder));
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    QString folder = QDir::toNativeSeparators(folderList_->directory());
    // A root such as "/" already ends in a separator and must not get a second; "/home/a" becomes
    // "/home/a/".
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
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
