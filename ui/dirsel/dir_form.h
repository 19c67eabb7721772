#pragma once

#include <QDialog>

#include "../toolkit/drive_list.h"

class QLabel;
class QPushButton;

namespace kuravel::ui {

// The folder chooser: a folder list and a drive list, linked by
// DriveComboBox1Change. It opens on the folder it showed last, at first the
// program's current folder; browsing does not change the current folder.
class TDirForm : public QDialog {
    Q_OBJECT

  public:
    explicit TDirForm(QWidget* parent);

    // ---- controls, by their designer names
    QLabel* Label1;
    TDirectoryListBox* DirectoryListBox1;
    QLabel* Label2;
    TDriveComboBox* DriveComboBox1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // ---- event handlers
    void DriveComboBox1Change();
};

}  // namespace kuravel::ui
