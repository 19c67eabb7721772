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

class SjisLineEdit;

// The texts of netNameEdit to padFileEdit as Shift-JIS: net name, data file, output
// directory and PAD file name.
using DestinationFields = std::array<std::string, 4>;

// The destination dialog: the five settings of one destination. It checks
// nothing of what is typed, except that Shift-JIS can hold it.
class DestinationDialog : public QDialog {
    Q_OBJECT

  public:
    DestinationDialog(const Forms& forms, QWidget* parent);

    // ---- controls, by their designer names
    QLabel* netNameLabel;
    SjisLineEdit* netNameEdit;
    QLabel* dataFileLabel;
    QPushButton* browseDataFileButton;
    SjisLineEdit* dataFileEdit;
    QLabel* outputFolderLabel;
    QPushButton* browseFolderButton;
    SjisLineEdit* outputFolderEdit;
    QLabel* padFileLabel;
    SjisLineEdit* padFileEdit;
    QGroupBox* formatFrame;
    QRadioButton* ktapRadio;
    QRadioButton* ktxktbbsRadio;
    QRadioButton* wtermRadio;
    QRadioButton* xtermRadio;
    QPushButton* okButton;
    QPushButton* cancelButton;

    // ---- event handlers
    void browseForDataFile();      // browse for the data file
    void browseForOutputFolder();  // choose the output directory

    // ---- what the main window sets and reads
    void clearEdits();
    void setFields(const std::array<std::string_view, 4>& fields);
    // The four texts; valid after the dialog ended with OK.
    DestinationFields fields() const;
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
    std::array<SjisLineEdit*, 4> edits() const;

    const Forms& forms_;
};

}  // namespace kuravel::ui
