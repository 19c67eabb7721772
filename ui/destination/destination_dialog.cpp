#include "destination_dialog.h"

#include <stdexcept>

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "../folder/folder_chooser.h"
#include "../main/main_window.h"
#include "../toolkit/edit_box.h"
#include "../toolkit/fonts.h"
#include "../toolkit/form_geometry.h"
#include "../toolkit/glyphs.h"
#include "../toolkit/handlers.h"
#include "../toolkit/message_box.h"
#include "../toolkit/open_dialog.h"
#include "../ui_texts.h"
#include "cp932.h"
#include "run.h"

namespace kuravel::ui {

namespace {

QString shown(std::string_view bytes) {
    return codec::fromCp932(bytes);
}

constexpr int kDataFileFilter = 3;
constexpr int kRadioWidth = 102;

// The format code each radio button stands for, ktapRadio to xtermRadio.
constexpr std::array<ScriptFormat, 4> kRadioFormats = {ScriptFormat::kKtap, ScriptFormat::kKtxktbbs,
                                                       ScriptFormat::kWterm, ScriptFormat::kXterm};

// The names of the fields, as the refusal of a text names them.
constexpr std::array<std::string_view, 4> kFieldNames = {texts::kNetName, texts::kDataFile,
                                                         texts::kDirectory, texts::kFileName};

}  // namespace

DestinationDialog::DestinationDialog(const Forms& forms, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), forms_(forms) {
    setWindowTitle(shown(texts::kRunSettings));
    setFont(systemFont(17));
    setClientGeometry(this, 345, 134, 512, 284);
    setFixedSize(512, 284);

    auto label = [this](std::string_view text, int left, int top, int width) {
        auto* l = new QLabel(shown(text), this);
        l->setGeometry(left, top, width, 24);
        return l;
    };
    auto edit = [this](int left, int top, int width) {
        auto* e = new SjisLineEdit(this);
        e->setGeometry(left, top, width, 31);
        return e;
    };
    auto browse = [this](int left, int top) {
        auto* b = new QPushButton(shown(texts::kBrowse), this);
        b->setFont(gothicFont(17));
        b->setGeometry(left, top, 80, 24);
        b->setAutoDefault(false);
        return b;
    };

    netNameLabel = label(texts::kNetName, 9, 11, 80);
    netNameEdit = edit(8, 37, 237);
    dataFileLabel = label(texts::kDataFile, 9, 79, 140);
    browseDataFileButton = browse(165, 79);
    dataFileEdit = edit(9, 105, 236);
    outputFolderLabel = label(texts::kDirectory, 9, 147, 120);
    browseFolderButton = browse(165, 147);
    outputFolderEdit = edit(9, 173, 236);
    padFileLabel = label(texts::kFileName, 10, 215, 100);
    padFileEdit = edit(10, 241, 235);

    // The radio buttons lie over the frame without belonging to it; being
    // siblings, they form one group.
    formatFrame = new QGroupBox(shown(texts::kOutputFormat), this);
    formatFrame->setGeometry(257, 12, 236, 109);
    formatFrame->setFocusPolicy(Qt::NoFocus);
    auto radio = [this](std::string_view text, int left, int top) {
        auto* r = new QRadioButton(shown(text), this);
        // Wide enough for "KTXKtbbs" in the Japanese font; the next column
        // starts 104 pixels on.
        r->setGeometry(left, top, kRadioWidth, 24);
        return r;
    };
    ktapRadio = radio(texts::kRadioKtap, 273, 44);
    ktxktbbsRadio = radio(texts::kRadioKtxktbbs, 272, 80);
    wtermRadio = radio(texts::kRadioWterm, 376, 44);
    xtermRadio = radio(texts::kRadioXterm, 376, 80);
    ktapRadio->setChecked(true);

    okButton = new QPushButton(glyphs::ok(), shown(texts::kOk), this);
    okButton->setGeometry(304, 241, 89, 33);
    okButton->setDefault(true);
    cancelButton = new QPushButton(glyphs::cancel(), shown(texts::kCancel), this);
    cancelButton->setGeometry(398, 241, 89, 33);
    cancelButton->setAutoDefault(false);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(netNameEdit, browseDataFileButton);
    setTabOrder(browseDataFileButton, dataFileEdit);
    setTabOrder(dataFileEdit, browseFolderButton);
    setTabOrder(browseFolderButton, outputFolderEdit);
    setTabOrder(outputFolderEdit, padFileEdit);
    setTabOrder(padFileEdit, ktapRadio);
    setTabOrder(ktapRadio, ktxktbbsRadio);
    setTabOrder(ktxktbbsRadio, wtermRadio);
    setTabOrder(wtermRadio, xtermRadio);
    setTabOrder(xtermRadio, okButton);
    setTabOrder(okButton, cancelButton);

    bindHandler(browseDataFileButton, &QPushButton::clicked, this,
                &DestinationDialog::browseForDataFile);
    bindHandler(browseFolderButton, &QPushButton::clicked, this,
                &DestinationDialog::browseForOutputFolder);
}

void DestinationDialog::browseForDataFile() {
    OpenFileDialog* open = forms_.mainWindow->logFileDialog;
    open->setFilterIndex(kDataFileFilter);
    if (open->Execute())
        dataFileEdit->setText(open->FileName());
}

void DestinationDialog::browseForOutputFolder() {
    FolderChooser* dirForm = forms_.folderChooser;
    if (dirForm->exec() != QDialog::Accepted)
        return;
    QString folder = QDir::toNativeSeparators(dirForm->folderList->directory());
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    outputFolderEdit->setText(folder);
}

void DestinationDialog::clearEdits() {
    for (SjisLineEdit* e : edits())
        e->setSjisText("");
}

void DestinationDialog::setFields(const std::array<std::string_view, 4>& fields) {
    const std::array<SjisLineEdit*, 4> boxes = edits();
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setSjisText(fields[i]);
}

DestinationFields DestinationDialog::fields() const {
    DestinationFields result;
    const std::array<SjisLineEdit*, 4> boxes = edits();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const std::optional<std::string> text = boxes[i]->sjisText();
        if (!text)
            throw std::logic_error("destination dialog read before its OK was accepted");
        result[i] = *text;
    }
    return result;
}

std::string_view DestinationDialog::checkedFormatName() const {
    const std::array<QRadioButton*, 4> radios = radioButtons();
    for (std::size_t i = 0; i < radios.size(); ++i) {
        if (radios[i]->isChecked())
            return ScriptFormatName(kRadioFormats[i]);
    }
    return {};
}

void DestinationDialog::checkFormat(std::string_view formatName) {
    const std::optional<ScriptFormat> format = ScriptFormatNamed(formatName);
    const std::array<QRadioButton*, 4> radios = radioButtons();
    for (std::size_t i = 0; i < radios.size(); ++i) {
        if (kRadioFormats[i] == format)
            radios[i]->setChecked(true);
    }
}

void DestinationDialog::done(int result) {
    if (result == QDialog::Accepted) {
        const std::array<SjisLineEdit*, 4> boxes = edits();
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (!boxes[i]->sjisText()) {
                refuseNotShiftJis(this, kFieldNames[i]);
                boxes[i]->setFocus();
                return;
            }
        }
    }
    QDialog::done(result);
}

std::array<QRadioButton*, 4> DestinationDialog::radioButtons() const {
    return {ktapRadio, ktxktbbsRadio, wtermRadio, xtermRadio};
}

std::array<SjisLineEdit*, 4> DestinationDialog::edits() const {
    return {netNameEdit, dataFileEdit, outputFolderEdit, padFileEdit};
}

}  // namespace kuravel::ui
