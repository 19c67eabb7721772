/*
 * Lets the user enter or change one destination: four texts and a script format picked by radio
 * button. setFields or clearEdits and checkFormat fill the dialog; once it has been accepted,
 * fields and checkedFormatName read it. Between them stands done, which refuses an OK while a text
 * cannot be written in Shift-JIS, and fields relies on that. The boxes, kFieldNames, the radio
 * buttons and kRadioFormats are matched by index, so their orders have to stay in step.
 */
#include "set_form.h"

#include <stdexcept>

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "../dirsel/dir_form.h"
#include "../main/main_form.h"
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
// The left column starts at 272 or 273 and the right one at 376, so the buttons just clear each
// other: 273 + 102 = 375.
constexpr int kRadioWidth = 102;

// The format code each radio button stands for, RadioButton1 to RadioButton4.
constexpr std::array<ScriptFormat, 4> kRadioFormats = {ScriptFormat::kKtap, ScriptFormat::kKtxktbbs,
                                                      ScriptFormat::kWterm, ScriptFormat::kXterm};

// The names of the fields, as the refusal of a text names them.
constexpr std::array<std::string_view, 4> kFieldNames = {texts::kNetName, texts::kDataFile,
                                                         texts::kDirectory, texts::kFileName};

}  // namespace

TSetForm::TSetForm(const Forms& forms, QWidget* parent)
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
        auto* e = new TEdit(this);
        e->setGeometry(left, top, width, 31);
        return e;
    };
    auto browse = [this](int left, int top) {
        auto* b = new QPushButton(shown(texts::kBrowse), this);
        b->setFont(gothicFont(17));
        b->setGeometry(left, top, 80, 24);
        // Otherwise the button would become the default while it has the focus, and Enter would
        // open a browse dialog instead of pressing OK.
        b->setAutoDefault(false);
        return b;
    };

    Label2 = label(texts::kNetName, 9, 11, 80);
    Edit1 = edit(8, 37, 237);
    Label3 = label(texts::kDataFile, 9, 79, 140);
    Button5 = browse(165, 79);
    Edit2 = edit(9, 105, 236);
    Label1 = label(texts::kDirectory, 9, 147, 120);
    Button1 = browse(165, 147);
    Edit3 = edit(9, 173, 236);
    Label4 = label(texts::kFileName, 10, 215, 100);
    Edit4 = edit(10, 241, 235);

    // The radio buttons lie over the frame without belonging to it; being
    // siblings, they form one group.
    RadioGroup1 = new QGroupBox(shown(texts::kOutputFormat), this);
    RadioGroup1->setGeometry(257, 12, 236, 109);
    RadioGroup1->setFocusPolicy(Qt::NoFocus);
    auto radio = [this](std::string_view text, int left, int top) {
        auto* r = new QRadioButton(shown(text), this);
        // Wide enough for "KTXKtbbs" in the Japanese font; the next column
        // starts 104 pixels on.
        r->setGeometry(left, top, kRadioWidth, 24);
        return r;
    };
    RadioButton1 = radio(texts::kRadioKtap, 273, 44);
    RadioButton2 = radio(texts::kRadioKtxktbbs, 272, 80);
    RadioButton3 = radio(texts::kRadioWterm, 376, 44);
    RadioButton4 = radio(texts::kRadioXterm, 376, 80);
    // One button is checked from the start and the group is exclusive, so checkedFormatName has a
    // format to return even if the user touches none.
    RadioButton1->setChecked(true);

    BitBtn1 = new QPushButton(glyphs::ok(), shown(texts::kOk), this);
    BitBtn1->setGeometry(304, 241, 89, 33);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(glyphs::cancel(), shown(texts::kCancel), this);
    BitBtn2->setGeometry(398, 241, 89, 33);
    BitBtn2->setAutoDefault(false);
    // accept and reject both end in done, so the check of the texts applies to OK and to Enter
    // alike, while Cancel passes it by.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(Edit1, Button5);
    setTabOrder(Button5, Edit2);
    setTabOrder(Edit2, Button1);
    setTabOrder(Button1, Edit3);
    setTabOrder(Edit3, Edit4);
    setTabOrder(Edit4, RadioButton1);
    setTabOrder(RadioButton1, RadioButton2);
    setTabOrder(RadioButton2, RadioButton3);
    setTabOrder(RadioButton3, RadioButton4);
    setTabOrder(RadioButton4, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);

    bindHandler(Button5, &QPushButton::clicked, this, &TSetForm::Button5Click);
    bindHandler(Button1, &QPushButton::clicked, this, &TSetForm::Button1Click);
}

// The open dialog belongs to the main window and is shared, so the filter is set before each use.
// Cancelling leaves the box as it was.
void TSetForm::Button5Click() {
    TOpenDialog* open = forms_.MainForm->OpenDialog1;
    open->setFilterIndex(kDataFileFilter);
    if (open->Execute())
        Edit2->setText(open->FileName());
}

void TSetForm::Button1Click() {
    TDirForm* dirForm = forms_.DirForm;
    if (dirForm->exec() != QDialog::Accepted)
        return;
    QString folder = QDir::toNativeSeparators(dirForm->DirectoryListBox1->Directory());
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    Edit3->setText(folder);
}

// The radio buttons are left alone, so an entry begun with empty boxes starts with the format
// checked last.
void TSetForm::clearEdits() {
    for (TEdit* e : edits())
        e->setSjisText("");
}

// The texts come in the order of edits: net name, data file, folder, file name.
void TSetForm::setFields(const std::array<std::string_view, 4>& fields) {
    const std::array<TEdit*, 4> boxes = edits();
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setSjisText(fields[i]);
}

SetFormFields TSetForm::fields() const {
    SetFormFields result;
    const std::array<TEdit*, 4> boxes = edits();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const std::optional<std::string> text = boxes[i]->sjisText();
        // An accepted dialog has passed the same test in done, so a missing text here means the
        // caller read the fields too early. That is an error in the program, not in the user's
        // input.
        if (!text)
            throw std::logic_error("destination dialog read before its OK was accepted");
        result[i] = *text;
    }
    return result;
}

// Gives an empty view when no button is checked.
std::string_view TSetForm::checkedFormatName() const {
    const std::array<QRadioButton*, 4> radios = radioButtons();
    for (std::size_t i = 0; i < radios.size(); ++i) {
        if (radios[i]->isChecked())
            return ScriptFormatName(kRadioFormats[i]);
    }
    return {};
}

// A name that ScriptFormatNamed does not know gives an empty optional, which equals none of the
// four formats, so the button checked before stays checked. On a match, checking one button
// unchecks the others through the group.
void TSetForm::checkFormat(std::string_view formatName) {
    const std::optional<ScriptFormat> format = ScriptFormatNamed(formatName);
    const std::array<QRadioButton*, 4> radios = radioButtons();
    for (std::size_t i = 0; i < radios.size(); ++i) {
        if (kRadioFormats[i] == format)
            radios[i]->setChecked(true);
    }
}

// Returning without QDialog::done keeps the dialog open. The first box that fails is named and
// gets the focus; a later one is found at the next OK. If the net name passes and the data file
// does not, the message names the data file and the cursor goes to Edit2.
void TSetForm::done(int result) {
    if (result == QDialog::Accepted) {
        const std::array<TEdit*, 4> boxes = edits();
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

std::array<QRadioButton*, 4> TSetForm::radioButtons() const {
    return {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
}

std::array<TEdit*, 4> TSetForm::edits() const {
    return {Edit1, Edit2, Edit3, Edit4};
}

}  // namespace kuravel::ui
