#pragma once

#include <array>
#include <string>
#include <string_view>

#include <QDialog>

#include "forms.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kuravel::ui {

class TEdit;

// The texts of Edit1 to Edit4 as Shift-JIS: net name, data file, output
// directory and PAD file name.
using SetFormFields = std::array<std::string, 4>;

// The destination dialog: the five settings of one destination. It checks
// nothing of what is typed, except that Shift-JIS can hold it.
class TSetForm : public QDialog {
    Q_OBJECT

  public:
    TSetForm(const Forms& forms, QWidget* parent);

    // ---- controls, by their designer names
    QLabel* Label2;
    TEdit* Edit1;
    QLabel* Label3;
    QPushButton* Button5;
    TEdit* Edit2;
    QLabel* Label1;
    QPushButton* Button1;
    TEdit* Edit3;
    QLabel* Label4;
    TEdit* Edit4;
    QGroupBox* RadioGroup1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // ---- event handlers
    void Button5Click();  // browse for the data file
    void Button1Click();  // choose the output directory

    // ---- what the main window sets and reads
    void clearEdits();
    void setFields(const std::array<std::string_view, 4>& fields);
    // The four texts; valid after the dialog ended with OK.
    SetFormFields fields() const;
    // The list's format name of the checked radio button ("KTap", "KTXKTBBS",
    // "WTERM" or "XTERM"); empty when none is checked.
    std::string_view checkedFormatName() const;
    // Checks the radio button of a format name; any other text leaves the
    // radio buttons as they are.
    void checkFormat(std::string_view formatName);

    // Ends the dialog; OK is refused while an edit box holds a character that
    // Shift-JIS cannot hold.
    void done(int result) override;

  private:
    std::array<QRadioButton*, 4> radioButtons() const;
    std::array<TEdit*, 4> edits() const;

    const Forms& forms_;
};

}  // namespace kuravel::ui
