#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include <QDialog>

#include "destination_entry.h"
#include "destination_list.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kuravel::ui {

class FolderChooser;
class OpenFileChooser;
class SjisLineEdit;
using window_logic::DestinationEntry;

// The destination dialog: the five settings of one destination, with a browse
// button for the data file and one for the output folder. OK is refused, with
// the reason, while the net name is empty or another destination's, or a
// field holds a character Shift-JIS cannot hold or more bytes than the
// destination list file keeps of it (destination_checks.h).
class DestinationDialog : public QDialog {
    Q_OBJECT

  public:
    explicit DestinationDialog(QWidget* parent);
    ~DestinationDialog() override;

    // Shows the dialog modally with the texts of shown and the radio button of
    // its format checked (the radio buttons keep their state for any other
    // format name), the focus on the net name. What the user confirmed with
    // OK, or nothing when the dialog was cancelled. The entry is for row
    // editedRow of list (0 for a new destination).
    std::optional<DestinationEntry> edit(const DestinationEntry& shown, const DestinationList& list,
                                         int editedRow);

    // Ends the dialog; OK only while every field can be kept.
    void done(int result) override;

  private slots:
    void browseForDataFile();
    void browseForOutputFolder();

  private:
    void layOut();
    // Shows why text cannot go into the field, or gives true when it can.
    bool fits(const SjisLineEdit* edit, const QString& text);
    // The field's text, or nothing after telling the user why it cannot be
    // kept; the focus is on the field then.
    std::optional<std::string> fieldText(SjisLineEdit* edit);
    void refuse(DestColumn field, const std::string& message);
    DestColumn fieldOf(const SjisLineEdit* edit) const;
    // The typed folder with a separator after it, when it names an existing
    // folder and the user typed none.
    void completeOutputFolder();
    std::string_view checkedFormatName() const;
    void checkFormat(std::string_view formatName);

    std::array<SjisLineEdit*, 4> edits_{};
    QLabel* netNameLabel_;
    SjisLineEdit* netNameEdit_;
    QLabel* dataFileLabel_;
    QPushButton* browseDataFileButton_;
    SjisLineEdit* dataFileEdit_;
    QLabel* outputFolderLabel_;
    QPushButton* browseFolderButton_;
    SjisLineEdit* outputFolderEdit_;
    QLabel* padFileLabel_;
    SjisLineEdit* padFileEdit_;
    QGroupBox* formatFrame_;
    std::array<QRadioButton*, 4> formatRadios_{};
    QPushButton* okButton_;
    QPushButton* cancelButton_;

    // What done() checks the entry against.
    const DestinationList* list_ = nullptr;
    int editedRow_ = 0;

    std::unique_ptr<OpenFileChooser> dataFileChooser_;
    FolderChooser* folderChooser_;
};

}  // namespace kuravel::ui
