/*
 * Runs the main window: it keeps the destination list, lets the user add, edit and delete entries,
 * and starts a run for a log file and a destination. grid_ holds the list, while ComboBox1 repeats
 * its net names and Label1 its count, so handlers that change the list refresh these as needed and
 * write it out through SaveBBS(). StringGrid1MouseUp() records the clicked cell in SelCol and
 * SelRow for edit, delete and double click. The list's texts are Shift-JIS bytes, converted to
 * QString for display.
 */
#include "main_form.h"

#include <exception>
#include <string>

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "../about/about_box.h"
#include "../result/result_form.h"
#include "../setup/set_form.h"
#include "../toolkit/combo_box.h"
#include "../toolkit/edit_box.h"
#include "../toolkit/fonts.h"
#include "../toolkit/form_geometry.h"
#include "../toolkit/gauge.h"
#include "../toolkit/glyphs.h"
#include "../toolkit/handlers.h"
#include "../toolkit/help_window.h"
#include "../toolkit/item_height.h"
#include "../toolkit/message_box.h"
#include "../toolkit/modeless.h"
#include "../toolkit/open_dialog.h"
#include "../toolkit/string_grid.h"
#include "../ui_texts.h"
#include "cp932.h"
#include "errors.h"
#include "run_driver.h"

namespace kuravel::ui {

namespace {

QString shown(std::string_view bytes) {
    return codec::fromCp932(bytes);
}

QStringList logFileFilters() {
    using namespace texts;
    return {shown(kFilterLogDescription), shown(kFilterTextDescription),
            shown(kFilterDataDescription), shown(kFilterAllDescription)};
}

constexpr int kLogFilter = 1;
constexpr int kGridColumnWidth = 240;
constexpr int kGridRowHeight = 24;

}  // namespace

// The order of the three steps matters: bindHandlers() needs the controls to exist, and
// FormCreate() fills the grid, the combo box and the count label. The other windows are reached
// through forms_ in click handlers only, so they need not exist yet.
TMainForm::TMainForm(const Forms& forms, const std::filesystem::path& executablePath)
    : forms_(forms),
      listFile_(pathBesideExecutable(executablePath, ".DAT")),
      helpFilePath_(pathBesideExecutable(executablePath, ".HLP")),
      help_(new HelpWindow(this)) {
    createControls();
    bindHandlers();
    runHandler(this, [this] { FormCreate(); });
}

TMainForm::~TMainForm() {
    // No widget: its QFileDialog goes with the window's children, the rest here.
    delete OpenDialog1;
}

void TMainForm::createControls() {
    setWindowTitle(shown(texts::kMainCaption));
    setFont(systemFont(17));
    setOuterGeometry(this, 275, 202, 656, 338);

    GroupBox1 = new QGroupBox(shown(texts::kRunSettings), this);
    GroupBox1->setGeometry(9, 15, 344, 280);
    Label2 = new QLabel(shown(texts::kLogFile), GroupBox1);
    Label2->setGeometry(9, 30, 120, 24);
    Edit1 = new TEdit(GroupBox1);
    Edit1->setGeometry(12, 56, 237, 32);
    Button5 = new QPushButton(shown(texts::kBrowse), GroupBox1);
    Button5->setGeometry(249, 56, 80, 32);
    Label3 = new QLabel(shown(texts::kDestination), GroupBox1);
    Label3->setGeometry(9, 99, 60, 24);
    ComboBox1 = new TComboBox(GroupBox1);
    ComboBox1->setGeometry(12, 125, 259, 30);
    ComboBox1->setMaxVisibleItems(16);
    ComboBox1->setItemDelegate(new FixedItemHeight(22, ComboBox1));
    BitBtn1 = new QPushButton(glyphs::ok(), shown(texts::kStart), GroupBox1);
    BitBtn1->setGeometry(14, 234, 90, 33);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(glyphs::openDoor(), shown(texts::kQuit), GroupBox1);
    BitBtn2->setGeometry(106, 234, 90, 33);
    BitBtn3 = new QPushButton(shown(texts::kAbout), GroupBox1);
    BitBtn3->setGeometry(204, 234, 60, 33);
    BitBtn4 = new QPushButton(glyphs::question(), shown(texts::kHelp), GroupBox1);
    BitBtn4->setGeometry(268, 234, 60, 33);

    GroupBox2 = new QGroupBox(shown(texts::kDestinationSettings), this);
    GroupBox2->setGeometry(365, 15, 268, 280);
    Label1 = new QLabel(shown(texts::kDestinationList), GroupBox2);
    Label1->setGeometry(15, 30, 120, 24);
    StringGrid1 = new TStringGrid(GroupBox2);
    StringGrid1->setGeometry(15, 56, 240, 173);
    // A Qt view does not take ownership of its model; grid_ remains the form's.
    StringGrid1->setModel(&grid_);
    StringGrid1->setDefaultRowHeight(kGridRowHeight);
    Button2 = new QPushButton(shown(texts::kNew), GroupBox2);
    Button2->setGeometry(15, 234, 80, 33);
    Button3 = new QPushButton(shown(texts::kEdit), GroupBox2);
    Button3->setGeometry(95, 234, 80, 33);
    Button4 = new QPushButton(shown(texts::kDelete), GroupBox2);
    Button4->setGeometry(175, 234, 80, 33);

    OpenDialog1 = new TOpenDialog(this, logFileFilters());

    for (QPushButton* button :
         {Button5, BitBtn1, BitBtn2, BitBtn3, BitBtn4, Button2, Button3, Button4})
        button->setAutoDefault(false);
    setTabOrder(Edit1, Button5);
    setTabOrder(Button5, ComboBox1);
    setTabOrder(ComboBox1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);
    setTabOrder(BitBtn3, BitBtn4);
    setTabOrder(BitBtn4, StringGrid1);
    setTabOrder(StringGrid1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Button4);
}

void TMainForm::bindHandlers() {
    bindHandler(Button5, &QPushButton::clicked, this, &TMainForm::Button5Click);
    bindHandler(Button2, &QPushButton::clicked, this, &TMainForm::Button2Click);
    bindHandler(Button3, &QPushButton::clicked, this, &TMainForm::Button3Click);
    bindHandler(Button4, &QPushButton::clicked, this, &TMainForm::Button4Click);
    bindHandler(BitBtn1, &QPushButton::clicked, this, &TMainForm::BitBtn1Click);
    bindHandler(BitBtn2, &QPushButton::clicked, this, &TMainForm::BitBtn2Click);
    bindHandler(BitBtn3, &QPushButton::clicked, this, &TMainForm::BitBtn3Click);
    bindHandler(BitBtn4, &QPushButton::clicked, this, &TMainForm::BitBtn4Click);
    bindHandler(StringGrid1, &TStringGrid::dblClick, this, &TMainForm::StringGrid1DblClick);
    // Connected by hand because the handler takes the signal's button and position; runHandler()
    // still wraps the call.
    connect(StringGrid1, &TStringGrid::mouseUp, this, [this](Qt::MouseButton button, QPoint pos) {
        runHandler(this, [&] { StringGrid1MouseUp(button, pos); });
    });
}

// Sets the headings, loads the list file and brings the combo box and the count in line with it. A
// load failure is held back until the window shows whatever could be read.
void TMainForm::FormCreate() {
    for (int col = 0; col < kDestColumns; ++col)
        StringGrid1->setColWidth(col, kGridColumnWidth);

    grid_.setCell(kNetName, 0, texts::kHeadingNetName);
    grid_.setCell(kDataFile, 0, texts::kHeadingDataFile);
    grid_.setCell(kOutDir, 0, texts::kHeadingOutDir);
    grid_.setCell(kPadFile, 0, texts::kHeadingPadFile);
    grid_.setCell(kFormatName, 0, texts::kHeadingFormat);

    // A list file that cannot be read still shows what was read of it before
    // the failure is reported.
    std::exception_ptr loadFailure;
    try {
        grid_.changeWhole([this](DestinationList& list) { listFile_.load(list); });
    } catch (const RunError&) {
        loadFailure = std::current_exception();
    }
    // Grid rows count from 1 and combo box items from 0, so row 1 becomes item 0.
    for (int row = 1; row <= grid_.DestCount(); ++row)
        ComboBox1->setItem(row - 1, grid_.Cell(kNetName, row));
    showCount(texts::kCountOpen);
    if (loadFailure)
        std::rethrow_exception(loadFailure);
}

void TMainForm::Button5Click() {
    // Set before each showing, so a filter chosen last time does not carry over.
    OpenDialog1->setFilterIndex(kLogFilter);
    if (!OpenDialog1->Execute())
        return;
    const std::optional<std::string> path =
        typedText(codec::toCp932(OpenDialog1->FileName()), texts::kLogFile);
    // The name could not be written in Shift-JIS; typedText() has told the user, and Edit1 keeps
    // its former text.
    if (!path)
        return;
    Edit1->setSjisText(*path);
}

// Appends a destination: with 4 in the list the new one goes to row 5, and the count then becomes
// 5. Nothing is changed before the dialog is accepted.
void TMainForm::Button2Click() {
    TSetForm* setForm = forms_.SetForm;
    setForm->clearEdits();
    if (setForm->exec() != QDialog::Accepted)
        return;

    const int row = grid_.DestCount() + 1;
    if (const std::string_view format = setForm->checkedFormatName(); !format.empty())
        grid_.setCell(kFormatName, row, format);
    const SetFormFields fields = setForm->fields();
    // The column number is also the index into fields, so kNetName to kPadFile must keep the order
    // in which Button3Click() hands them to setFields().
    for (int col = kNetName; col <= kPadFile; ++col)
        grid_.setCell(col, row, fields[static_cast<std::size_t>(col)]);
    // Raised before saving, so that the list is written with its new count; the combo box and the
    // label read the count afterwards too.
    grid_.setDestCount(row);
    SaveBBS();

    rebuildComboBoxList();
    showCount(texts::kRegisteredCountOpen);
}

void TMainForm::Button3Click() {
    // Row 0 is the heading and is not editable. The test looks at the clicked cell itself, so
    // clicking an empty cell of a filled row opens nothing.
    if (SelRow <= 0 || grid_.Cell(SelCol, SelRow).empty())
        return;
    TSetForm* setForm = forms_.SetForm;
    setForm->setFields({grid_.Cell(kNetName, SelRow), grid_.Cell(kDataFile, SelRow),
                        grid_.Cell(kOutDir, SelRow), grid_.Cell(kPadFile, SelRow)});
    setForm->checkFormat(grid_.Cell(kFormatName, SelRow));

    const bool accepted = setForm->exec() == QDialog::Accepted;
    if (accepted) {
        const SetFormFields fields = setForm->fields();
        for (int col = kNetName; col <= kPadFile; ++col)
            grid_.setCell(col, SelRow, fields[static_cast<std::size_t>(col)]);
        // With no format checked, the row keeps the one it had.
        if (const std::string_view format = setForm->checkedFormatName(); !format.empty())
            grid_.setCell(kFormatName, SelRow, format);
    }
    // The list is written after a cancel as well; the combo box needs new names only after an
    // accept.
    SaveBBS();
    if (accepted)
        rebuildComboBoxList();
}

// Deletes the selected row by moving the later ones up. Deleting row 2 of 4 copies row 3 to 2 and
// row 4 to 3, clears row 4 and sets the count to 3. SelRow stays 2 and now names the former row 3.
void TMainForm::Button4Click() {
    if (SelRow <= 0 || grid_.Cell(SelCol, SelRow).empty())
        return;
    std::string question(grid_.Cell(kNetName, SelRow));
    question += texts::kDeleteQuestionAfter;
    if (!confirmWarning(this, shown(question)))
        return;

    // Kept as the old count: the loops below need it before the list is shortened.
    const int count = grid_.DestCount();
    for (int row = SelRow; row <= count - 1; ++row) {
        // Each text is copied into a string first, because Cell() gives a view into the very list
        // that setCell() changes.
        for (int col = 0; col < kDestColumns; ++col)
            grid_.setCell(col, row, std::string(grid_.Cell(col, row + 1)));
    }
    // Button2Click() writes no format when none is checked, so a format left here could turn up in
    // the next destination added.
    for (int col = 0; col < kDestColumns; ++col)
        grid_.setCell(col, count, "");

    // Emptied and refilled, since rebuildComboBoxList() only overwrites items and would leave the
    // last name behind.
    ComboBox1->clearItems();
    for (int row = 1; row <= count - 1; ++row)
        ComboBox1->addSjisItem(grid_.Cell(kNetName, row));
    grid_.setDestCount(count - 1);
    StringGrid1->viewport()->repaint();
    showCount(texts::kRegisteredCountOpen);
    SaveBBS();
}

// Remembers the cell under the released mouse button, whichever button it was. Later handlers act
// on this stored position, not on the grid's current one.
void TMainForm::StringGrid1MouseUp(Qt::MouseButton, QPoint pos) {
    const GridCell cell = StringGrid1->cellAt(pos);
    SelCol = cell.col;
    SelRow = cell.row;
}

// Relies on StringGrid1MouseUp(): Qt delivers the release of the first click before the double
// click, so SelRow already names the row.
void TMainForm::StringGrid1DblClick() {
    ComboBox1->setSjisText(grid_.Cell(kNetName, SelRow));
}

// Checks both inputs, prepares the result window and starts the run there. An empty field simply
// ends the call, while text that does not fit Shift-JIS is reported by typedText().
void TMainForm::BitBtn1Click() {
    if (Edit1->text().isEmpty() || ComboBox1->currentText().isEmpty())
        return;
    const std::optional<std::string> logFile = typedText(Edit1->sjisText(), texts::kLogFile);
    if (!logFile)
        return;
    const std::optional<std::string> netName =
        typedText(ComboBox1->sjisText(), texts::kDestination);
    if (!netName)
        return;

    TResultForm* result = forms_.ResultForm;
    result->Gauge1->setProgress(0);
    result->Label2->setText(shown(*logFile));
    // The loop does not stop at a match, so of two destinations with the same name the later one's
    // path remains in Label4.
    for (int row = 1; row <= grid_.DestCount(); ++row) {
        if (grid_.Cell(kNetName, row) == *netName) {
            // Folder and file are joined as they are, so the folder must end in a separator for
            // the path shown to be right.
            std::string script(grid_.Cell(kOutDir, row));
            script += grid_.Cell(kPadFile, row);
            result->Label4->setText(shown(script));
        }
    }
    // On the screen before the run holds the thread; from here on only the
    // gauge paints.
    showModeless(result);

    // Does not return until the run is over, which is why the window was filled and shown first.
    result->BitBtn1Click(codec::pathFromCp932(*logFile));
}

void TMainForm::BitBtn2Click() {
    close();
}

void TMainForm::BitBtn3Click() {
    forms_.AboutBox->exec();
}

void TMainForm::BitBtn4Click() {
    help_->openContents(helpFilePath_);
}

// Hands over the whole list, whichever row changed.
void TMainForm::SaveBBS() {
    listFile_.save(grid_.list());
}

// Empty when the text has no Shift-JIS form; unlike typedText(), this shows no message.
std::optional<std::string> TMainForm::chosenNetName() const {
    return ComboBox1->sjisText();
}

// Closing is not refused here; the signal tells listeners that the window has been closed, by the
// Quit button or otherwise.
void TMainForm::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closed();
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
    // Enter presses Start, the default button, unless a button has the focus.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Qt handles default buttons in QDialog, and this form is a plain widget, so Enter is dealt
    // with here. With no focus widget the cast gives null and Enter starts the run too.
    if (enter && !qobject_cast<QPushButton*>(focusWidget())) {
        // The simulated click emits clicked(), so the run starts through the same bound handler as
        // a mouse click.
        BitBtn1->animateClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Overwrites items from the list, item i from row i + 1, and removes none. That suits added and
// edited destinations; Button4Click() refills the box itself.
void TMainForm::rebuildComboBoxList() {
    for (int i = 0; i < grid_.DestCount(); ++i)
        ComboBox1->setItem(i, grid_.Cell(kNetName, i + 1));
}

void TMainForm::showCount(std::string_view captionOpen) {
    std::string caption(captionOpen);
    caption += std::to_string(grid_.DestCount());
    caption += texts::kCountClose;
    Label1->setText(shown(caption));
    // The label's width has to follow the text, which grows when the count goes from 9 to 10, for
    // example.
    Label1->adjustSize();
}

// Passes the converted bytes through unchanged and reports the named field when there are none, so
// callers need only return on an empty result.
std::optional<std::string> TMainForm::typedText(const std::optional<std::string>& bytes,
                                                std::string_view fieldName) {
    if (!bytes)
        refuseNotShiftJis(this, fieldName);
    return bytes;
}

}  // namespace kuravel::ui
