/*
 * Lets the user edit one row of the destination list in a modal dialog and hands back the
 * confirmed entry, or nothing on Cancel. edit() fills the fields, runs the dialog and reads the
 * fields again once it is accepted. OK and Cancel both end in done(), which on OK checks the texts
 * and keeps the dialog open while one is refused. The browse buttons put a chosen path through the
 * byte checks before it reaches its field. Fields, their rules and the format radios are matched
 * by array position, so those orders must stay in step.
 */
#include "destination_dialog.h"

#include <string>

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "../folder/folder_chooser.h"
#include "../open_file_chooser.h"
#include "../toolkit/fonts.h"
#include "../toolkit/glyphs.h"
#include "../toolkit/layout.h"
#include "../toolkit/message_box.h"
#include "../toolkit/sjis_line_edit.h"
#include "../toolkit/sjis_text.h"
#include "../ui_texts.h"
#include "cp932.h"
#include "destination_checks.h"
#include "run.h"

namespace kuravel::ui {

namespace {

// Where it opens and in what size; it grows from there.
constexpr WindowPlace kWindow = {345, 134, 512, 284};

// The format each radio button stands for, in the order of the table above.
constexpr std::array<ScriptFormat, 4> kRadioFormats = {ScriptFormat::kKtap, ScriptFormat::kKtxktbbs,
                                                       ScriptFormat::kWterm, ScriptFormat::kXterm};

}  // namespace

DestinationDialog::DestinationDialog(QWidget* parent)
    : QDialog(parent),
      dataFileChooser_(std::make_unique<OpenFileChooser>(this)),
      folderChooser_(new FolderChooser(this)) {
    setWindowTitle(shown(texts::kRunSettings));
    setFont(systemFont(17));

    auto label = [this](std::string_view text, const char* name) {
        return named(new QLabel(shown(text), this), name);
    };
    auto edit = [this](const char* name) { return named(new SjisLineEdit(this), name); };
    auto browse = [this](const char* name) {
        auto* button = named(new QPushButton(shown(texts::kBrowse), this), name);
        button->setFont(gothicFont(17));
        // A push button in a dialog is an auto default and would take Enter from OK while it has
        // the focus.
        button->setAutoDefault(false);
        return button;
    };
    netNameLabel_ = label(texts::kNetName, "netNameLabel");
    netNameEdit_ = edit("netNameEdit");
    dataFileLabel_ = label(texts::kDataFile, "dataFileLabel");
    browseDataFileButton_ = browse("browseDataFileButton");
    dataFileEdit_ = edit("dataFileEdit");
    outputFolderLabel_ = label(texts::kDirectory, "outputFolderLabel");
    browseFolderButton_ = browse("browseFolderButton");
    outputFolderEdit_ = edit("outputFolderEdit");
    padFileLabel_ = label(texts::kFileName, "padFileLabel");
    padFileEdit_ = edit("padFileEdit");
    // The order is that of window_logic::kFieldRules and of the texts array in done(); fieldOf()
    // and refuse() find a field's column by its index here.
    edits_ = {netNameEdit_, dataFileEdit_, outputFolderEdit_, padFileEdit_};

    formatFrame_ = named(new QGroupBox(shown(texts::kOutputFormat), this), "formatFrame");
    formatFrame_->setFocusPolicy(Qt::NoFocus);
    auto radio = [this](std::string_view text, const char* name) {
        return named(new QRadioButton(shown(text), this), name);
    };
    // Same order as kRadioFormats, which gives each button its format by index.
    formatRadios_ = {
        radio(texts::kRadioKtap, "ktapRadio"), radio(texts::kRadioKtxktbbs, "ktxktbbsRadio"),
        radio(texts::kRadioWterm, "wtermRadio"), radio(texts::kRadioXterm, "xtermRadio")};
    // One format is checked from the start. The buttons share a parent and so exclude each other,
    // which keeps exactly one checked from here on.
    formatRadios_[0]->setChecked(true);

    okButton_ = named(new QPushButton(glyphs::ok(), shown(texts::kOk), this), "okButton");
    okButton_->setDefault(true);
    cancelButton_ =
        named(new QPushButton(glyphs::cancel(), shown(texts::kCancel), this), "cancelButton");
    cancelButton_->setAutoDefault(false);
    // accept() and reject() both call the virtual done(), so the checks there run before OK can
    // close the dialog.
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    layOut();
    placeWindow(this, kWindow);

    // Each browse button comes just before the field it fills. The loop links neighbours, so it
    // stops one short of the end.
    QWidget* order[] = {
        netNameEdit_,      browseDataFileButton_, dataFileEdit_,    browseFolderButton_,
        outputFolderEdit_, padFileEdit_,          formatRadios_[0], formatRadios_[1],
        formatRadios_[2],  formatRadios_[3],      okButton_,        cancelButton_};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(browseDataFileButton_, &QPushButton::clicked, this,
            &DestinationDialog::browseForDataFile);
    connect(browseFolderButton_, &QPushButton::clicked, this,
            &DestinationDialog::browseForOutputFolder);
}

// Defined here because destroying the unique_ptr needs OpenFileChooser as a complete type.
DestinationDialog::~DestinationDialog() = default;

void DestinationDialog::layOut() {
    // On the left each field under its name, a browse button beside the
    // names of the two paths; the fields take the width.
    auto* fields = new QGridLayout;
    fields->addWidget(netNameLabel_, 0, 0);
    fields->addWidget(netNameEdit_, 1, 0, 1, 2);
    fields->addWidget(dataFileLabel_, 2, 0);
    fields->addWidget(browseDataFileButton_, 2, 1);
    fields->addWidget(dataFileEdit_, 3, 0, 1, 2);
    fields->addWidget(outputFolderLabel_, 4, 0);
    fields->addWidget(browseFolderButton_, 4, 1);
    fields->addWidget(outputFolderEdit_, 5, 0, 1, 2);
    fields->addWidget(padFileLabel_, 6, 0);
    fields->addWidget(padFileEdit_, 7, 0, 1, 2);
    // The empty row below the last field takes the spare height, so names and fields stay close
    // together when the window grows.
    fields->setRowStretch(8, 1);
    fields->setColumnStretch(0, 1);
    for (QPushButton* button : {browseDataFileButton_, browseFolderButton_})
        keepAtLeast(button, 80, 0);
    for (SjisLineEdit* edit : edits_)
        edit->setMinimumWidth(236);

    // On the right the formats in two columns, OK and Cancel at the bottom.
    auto* formats = new QGridLayout(formatFrame_);
    // Filled column by column: formats 0 and 1 on the left, 2 and 3 on the right.
    formats->addWidget(formatRadios_[0], 0, 0);
    formats->addWidget(formatRadios_[1], 1, 0);
    formats->addWidget(formatRadios_[2], 0, 1);
    formats->addWidget(formatRadios_[3], 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {okButton_, cancelButton_}) {
        keepAtLeast(button, 89, 33);
        buttons->addWidget(button);
    }
    auto* right = new QVBoxLayout;
    right->addWidget(formatFrame_);
    right->addStretch(1);
    right->addLayout(buttons);

    auto* window = new QHBoxLayout(this);
    window->addLayout(fields, 1);
    window->addLayout(right, 0);
    // The window cannot be made smaller than the layout needs, including the minimum sizes set
    // above.
    setMinimumSize(window->minimumSize());
}

// Runs the dialog for one entry and returns what was confirmed, or nullopt on Cancel. The list is
// borrowed for the time of exec(), during which done() checks the texts against it, and editedRow
// goes to the same check. The caller's entry is not changed.
std::optional<DestinationEntry> DestinationDialog::edit(const DestinationEntry& entry,
                                                        const DestinationList& list,
                                                        int editedRow) {
    list_ = &list;
    editedRow_ = editedRow;
    netNameEdit_->setSjisText(entry.netName);
    dataFileEdit_->setSjisText(entry.dataFile);
    outputFolderEdit_->setSjisText(entry.outputFolder);
    padFileEdit_->setSjisText(entry.padFile);
    checkFormat(entry.formatName);
    netNameEdit_->setFocus();
    const int result = exec();
    // The list belongs to the caller and may be gone after this call, so no pointer to it is kept.
    list_ = nullptr;
    if (result != QDialog::Accepted)
        return std::nullopt;
    // done() let OK through only with texts that Shift-JIS holds.
    DestinationEntry confirmed;
    confirmed.netName = netNameEdit_->sjisText().value_or("");
    confirmed.dataFile = dataFileEdit_->sjisText().value_or("");
    // Read after done(), so this includes a separator that completeOutputFolder() added.
    confirmed.outputFolder = outputFolderEdit_->sjisText().value_or("");
    confirmed.padFile = padFileEdit_->sjisText().value_or("");
    confirmed.formatName = std::string(checkedFormatName());
    return confirmed;
}

void DestinationDialog::browseForDataFile() {
    // Without a chosen file, or with one that fits() refuses, the field keeps its text.
    const std::optional<QString> file = dataFileChooser_->choose(OpenFileChooser::Filter::kData);
    if (file && fits(dataFileEdit_, *file))
        dataFileEdit_->setText(*file);
}

void DestinationDialog::browseForOutputFolder() {
    // The chooser is given the folder now in the field.
    const std::optional<QString> folder = folderChooser_->choose(outputFolderEdit_->text());
    if (folder && fits(outputFolderEdit_, *folder))
        outputFolderEdit_->setText(*folder);
}

// Cancel goes straight to the base class, so unfinished texts never hold it back. On OK each early
// return skips QDialog::done(), which leaves the dialog open and exec() running.
void DestinationDialog::done(int result) {
    if (result == QDialog::Accepted) {
        // Comes before the texts are read, so that the checks see the same folder text that edit()
        // returns.
        completeOutputFolder();
        DestinationEntry entry;
        // Pointers in the order of edits_, so that index i reads a field into its own member. The
        // format name stays empty in this entry; edit() takes it from the radios later.
        std::array<std::string*, 4> texts = {&entry.netName, &entry.dataFile, &entry.outputFolder,
                                             &entry.padFile};
        for (std::size_t i = 0; i < edits_.size(); ++i) {
            const std::optional<std::string> text = fieldText(edits_[i]);
            if (!text)
                return;
            *texts[i] = *text;
        }
        // Stands in for the list when the dialog is accepted outside edit(), where list_ is null.
        static const DestinationList kNoList;
        const std::optional<window_logic::Refusal> refusal =
            window_logic::CheckEntry(entry, list_ ? *list_ : kNoList, editedRow_);
        if (refusal) {
            refuse(refusal->field, refusal->message);
            return;
        }
    }
    QDialog::done(result);
}

// Finds the column by the field's index in edits_, which is also its index in kFieldRules. A field
// that is not in edits_ gives kNetName.
DestColumn DestinationDialog::fieldOf(const SjisLineEdit* edit) const {
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        if (edits_[i] == edit)
            return window_logic::kFieldRules[i].column;
    }
    return kNetName;
}

// Gives the field's Shift-JIS bytes. When the text has no such form, the user has already been
// told and the field selected by the time nullopt comes back, so the caller just stops.
std::optional<std::string> DestinationDialog::fieldText(SjisLineEdit* edit) {
    std::optional<std::string> bytes = edit->sjisText();
    if (!bytes)
        refuse(fieldOf(edit), window_logic::NotShiftJis(fieldOf(edit)).message);
    return bytes;
}

void DestinationDialog::refuse(DestColumn field, const std::string& message) {
    showMessage(this, QString::fromStdString(message));
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        if (window_logic::kFieldRules[i].column == field) {
            edits_[i]->setFocus();
            // The refused text is selected, so typing replaces it.
            edits_[i]->selectAll();
        }
    }
}

// Tests a chosen path before it is put in the field, first for characters outside Shift-JIS, then
// by the field's own rule on the encoded bytes. A refusal shows its message and leaves the field's
// text and the focus alone, unlike refuse().
bool DestinationDialog::fits(const SjisLineEdit* edit, const QString& text) {
    // A chosen file or folder: encoded to see what the field would hold.
    const DestColumn field = fieldOf(edit);
    const std::optional<std::string> bytes = codec::toCp932(text);
    if (!bytes) {
        showMessage(this, QString::fromStdString(window_logic::NotShiftJis(field).message));
        return false;
    }
    if (const auto refusal = window_logic::CheckFieldBytes(field, *bytes)) {
        showMessage(this, QString::fromStdString(refusal->message));
        return false;
    }
    return true;
}

void DestinationDialog::completeOutputFolder() {
    const QString folder = outputFolderEdit_->text();
    // A separator already there is not doubled. The slash is tested apart from QDir::separator(),
    // since Windows paths may end in either.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator()))
        return;
    // Completed just when the folder exists: "/home/u/pad" becomes "/home/u/pad/" if it is a
    // directory, and otherwise stays as typed.
    if (QFileInfo(folder).isDir())
        outputFolderEdit_->setText(folder + QDir::separator());
}

// Maps the checked radio to its name through kRadioFormats, and gives an empty name if none is
// checked.
std::string_view DestinationDialog::checkedFormatName() const {
    for (std::size_t i = 0; i < formatRadios_.size(); ++i) {
        if (formatRadios_[i]->isChecked())
            return ScriptFormatName(kRadioFormats[i]);
    }
    return {};
}

void DestinationDialog::checkFormat(std::string_view formatName) {
    // An unknown name gives nullopt, which equals no entry of kRadioFormats, so the radio checked
    // before stays checked.
    const std::optional<ScriptFormat> format = ScriptFormatNamed(formatName);
    for (std::size_t i = 0; i < formatRadios_.size(); ++i) {
        if (kRadioFormats[i] == format)
            formatRadios_[i]->setChecked(true);
    }
}

}  // namespace kuravel::ui
