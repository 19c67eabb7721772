#pragma once

#include <QDialog>

#include "../toolkit/drive_list.h"

class QLabel;
class QPushButton;

namespace kuravel::ui {

// The folder chooser: a folder list and a drive list, linked by
// openChosenDrive. It opens on the folder it showed last, at first the
// program's current folder; browsing does not change the current folder.
class FolderChooser : public QDialog {
    Q_OBJECT

  public:
    explicit FolderChooser(QWidget* parent);

    // ---- controls, by their designer names
    QLabel* folderLabel;
    FolderListBox* folderList;
    QLabel* driveLabel;
    DriveComboBox* driveCombo;
    QPushButton* okButton;
    QPushButton* cancelButton;

    // ---- event handlers
    void openChosenDrive();
};

}  // namespace kuravel::ui
