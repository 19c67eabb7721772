#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QMap>
#include <QString>
#include <QStringList>

namespace kuravel::ui {

// The drives of this machine: the file system root first, then the root
// folders of the mounted volumes that hold files.
QStringList availableDrives();

// The drive among drives that holds folder: the one with the longest root
// that folder lies under.
QString driveOf(const QString& folder, const QStringList& drives);

// A list of the drives; changing the choice emits driveChanged.
class DriveComboBox : public QComboBox {
    Q_OBJECT

  public:
    explicit DriveComboBox(QWidget* parent = nullptr);

    QString drive() const;
    void setDrive(const QString& drive);

  signals:
    void driveChanged();
};

// A folder list: the folders from the drive's root down to the open folder,
// then the open folder's subfolders. A double-click opens a folder. Each
// drive keeps the folder last open on it, its current folder.
class FolderListBox : public QListWidget {
    Q_OBJECT

  public:
    explicit FolderListBox(QWidget* parent = nullptr);

    // The open folder, an absolute path with '/' separators.
    QString directory() const { return directory_; }
    // The highlighted folder (a click highlights one, a double-click opens
    // it), or the open folder when none is.
    QString highlightedFolder() const;
    void setDirectory(const QString& folder, const QString& drive);
    QString drive() const { return drive_; }
    // Opens the current folder of another drive; the shown drive changes nothing.
    void setDrive(const QString& drive);

  private:
    void fill();
    void openItem(QListWidgetItem* item);

    QString drive_;
    QString directory_;
    QMap<QString, QString> currentFolders_;
};

}  // namespace kuravel::ui
