/*
 * Lays out the folder dialog at fixed pixel positions and ties its two lists together. The
 * constructor creates the controls, sets the tab order and puts both lists on the program's
 * current folder. After that a change of drive passes through DriveComboBox1Change to the folder
 * list.
 */
#include "dir_form.h"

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

TDirForm::TDirForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(shown(texts::kDirCaption));
    setFont(systemFont(17));
    setOuterGeometry(this, 352, 245, 323, 280);

    Label1 = new QLabel(shown(texts::kFolder), this);
    Label1->setGeometry(10, 9, 80, 24);
    DirectoryListBox1 = new TDirectoryListBox(this);
    DirectoryListBox1->setGeometry(8, 41, 193, 128);
    DirectoryListBox1->setItemDelegate(new FixedItemHeight(22, DirectoryListBox1));
    Label2 = new QLabel(shown(texts::kDrive), this);
    Label2->setGeometry(14, 181, 80, 24);
    DriveComboBox1 = new TDriveComboBox(this);
    DriveComboBox1->setGeometry(13, 210, 184, 28);

    BitBtn1 = new QPushButton(glyphs::ok(), shown(texts::kOk), this);
    BitBtn1->setGeometry(217, 157, 89, 33);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(glyphs::cancel(), shown(texts::kCancelLatin), this);
    BitBtn2->setGeometry(217, 205, 89, 33);
    // A push button in a QDialog is auto-default unless told otherwise and would take Enter while
    // it has the focus; this leaves Enter to the OK button.
    BitBtn2->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(DriveComboBox1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, DirectoryListBox1);

    const QString start = QDir::currentPath();
    // The drive is derived from the start folder, so both lists open on the same one.
    const QString drive = driveOf(start, availableDrives());
    DriveComboBox1->setDrive(drive);
    DirectoryListBox1->setDirectory(start, drive);

    // Bound only now, so that setting the start drive above cannot run the handler.
    bindHandler(DriveComboBox1, &TDriveComboBox::driveChanged, this,
                &TDirForm::DriveComboBox1Change);
}

void TDirForm::DriveComboBox1Change() {
    DirectoryListBox1->setDrive(DriveComboBox1->Drive());
}

}  // namespace kuravel::ui
