/*
 * Finds the mounted volumes that serve as drives and shows them in two widgets, a choice of drives
 * and a folder list. Neither widget refers to the other: the code that uses them carries a drive
 * from one to the other as its root path, the string availableDrives returns. In the folder list
 * each change of folder passes through setDirectory, which records the folder for its drive and
 * has fill rebuild the items.
 */
#include "drive_list.h"

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStyle>

namespace kuravel::ui {

namespace {

// Holds an item's full path; its text is only an indented name.
constexpr int kFolderRole = Qt::UserRole;

// Volumes of the system's own bookkeeping, which hold no user's files.
bool isSystemMount(const QString& root) {
    for (const char* prefix : {"/proc", "/sys", "/dev", "/run"}) {
        const QString p = QString::fromLatin1(prefix);
        // Compares whole path parts: "/dev/shm" matches "/dev", "/developer" does not.
        if (root == p || root.startsWith(p + QLatin1Char('/')))
            return true;
    }
    return false;
}

bool liesUnder(const QString& folder, const QString& root) {
    if (!folder.startsWith(root))
        return false;
    // "/homework" starts with "/home" but does not lie under it, as the next character is no
    // slash. A root that ends in a slash, such as "/", needs no such test. The size is compared
    // first so that at() stays within the string.
    return root.endsWith(QLatin1Char('/')) || folder.size() == root.size() ||
           folder.at(root.size()) == QLatin1Char('/');
}

}  // namespace

QStringList availableDrives() {
    QStringList drives;
    const QString root = QDir::rootPath();
    drives << root;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString path = volume.rootPath();
        if (!volume.isValid() || !volume.isReady() || volume.bytesTotal() <= 0 ||
            isSystemMount(path) || drives.contains(path))
            continue;
        drives << path;
    }
    // The file system root keeps the first place. It was added before the loop, so begin() + 1 is
    // valid even when no volume follows.
    std::sort(drives.begin() + 1, drives.end());
    return drives;
}

QString driveOf(const QString& folder, const QStringList& drives) {
    QString best;
    for (const QString& drive : drives) {
        // For "/mnt/data/x", both "/" and "/mnt/data" match, and the longer one wins.
        if (liesUnder(folder, drive) && drive.size() > best.size())
            best = drive;
    }
    return best.isEmpty() ? QDir::rootPath() : best;
}

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent) {
    for (const QString& drive : availableDrives())
        addItem(QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon),
                QDir::toNativeSeparators(drive), drive);
    // Qt emits activated for the user's choice and not for setCurrentIndex, so setDrive does not
    // emit driveChanged.
    connect(this, &QComboBox::activated, this, [this] { emit driveChanged(); });
}

QString DriveComboBox::drive() const {
    return currentData().toString();
}

void DriveComboBox::setDrive(const QString& drive) {
    const int index = findData(drive);
    // A drive that is not in the list leaves the choice as it is.
    if (index >= 0)
        setCurrentIndex(index);
}

FolderListBox::FolderListBox(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemDoubleClicked, this, &FolderListBox::openItem);
}

void FolderListBox::setDirectory(const QString& folder, const QString& drive) {
    drive_ = drive;
    // The cleaned form has no ".." and no trailing slash, which the comparisons in fill rely on.
    directory_ = QDir::cleanPath(QDir(folder).absolutePath());
    currentFolders_[drive_] = directory_;
    fill();
}

QString FolderListBox::highlightedFolder() const {
    const QListWidgetItem* item = currentItem();
    return item ? item->data(kFolderRole).toString() : directory_;
}

void FolderListBox::setDrive(const QString& drive) {
    if (drive == drive_)
        return;
    // A drive not opened before has no entry yet and opens at its root.
    setDirectory(currentFolders_.value(drive, drive), drive);
}

void FolderListBox::openItem(QListWidgetItem* item) {
    // data() returns the path by value, so it outlives the item, which fill deletes. The item must
    // not be used after this call.
    setDirectory(item->data(kFolderRole).toString(), drive_);
}

void FolderListBox::fill() {
    clear();
    const QIcon openIcon = QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The drive's root, then one item for each folder down to the open one.
    QStringList chain;
    // Walks upwards and prepends: "/home/a" on drive "/" gives "/", "/home", "/home/a". The parent
    // test ends the walk where a folder is its own parent. A folder outside the drive leaves the
    // chain empty.
    for (QString folder = directory_; liesUnder(folder, drive_);) {
        chain.prepend(folder);
        if (folder == QDir::cleanPath(drive_))
            break;
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            break;
        folder = parent;
    }
    const QString indentUnit = QStringLiteral("  ");
    int depth = 0;
    for (const QString& folder : chain) {
        const QString name =
            depth == 0 ? QDir::toNativeSeparators(folder) : QFileInfo(folder).fileName();
        auto* item = new QListWidgetItem(openIcon, indentUnit.repeated(depth) + name, this);
        item->setData(kFolderRole, folder);
        ++depth;
    }
    // The last item is the open folder only until the subfolders are added below. With an empty
    // chain item(-1) is null and nothing gets highlighted.
    if (QListWidgetItem* open = this->item(count() - 1))
        setCurrentItem(open);

    const QDir dir(directory_);
    for (const QFileInfo& sub :
         dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item =
            new QListWidgetItem(closedIcon, indentUnit.repeated(depth) + sub.fileName(), this);
        item->setData(kFolderRole, sub.absoluteFilePath());
    }
}

}  // namespace kuravel::ui
