#pragma once

#include <optional>

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace kuravel::ui {

class DriveComboBox;
class ElidedLabel;
class FolderListBox;

// The folder chooser: a folder list and a drive list; choosing a drive opens
// that drive's current folder. OK gives the highlighted folder, whose path
// the chooser shows under the list. Browsing does not change the program's
// current folder.
class FolderChooser : public QDialog {
    Q_OBJECT

  public:
    explicit FolderChooser(QWidget* parent);

    // Shows the chooser modally, open on startFolder when that is a folder,
    // else on the folder it showed last (at first the program's current
    // folder). The chosen folder ending in one separator, or nothing when the
    // user cancelled; a cancelled chooser keeps the folder browsed to.
    std::optional<QString> choose(const QString& startFolder);

  private slots:
    void openChosenDrive();

  private:
    void layOut();
    // The highlighted folder ending in one separator.
    QString chosenFolder() const;
    void showChosenFolder();
    void openFolder(const QString& folder);

    QLabel* folderLabel_;
    FolderListBox* folderList_;
    ElidedLabel* chosenLabel_;
    QLabel* driveLabel_;
    DriveComboBox* driveCombo_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

}  // namespace kuravel::ui
