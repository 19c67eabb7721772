#include "main_window.h"

#include <exception>
#include <string>

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "../about/about_box.h"
#include "../destination/destination_dialog.h"
#include "../startup/installed_files.h"
#include "../status/status_window.h"
#include "../toolkit/combo_box.h"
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

MainWindow::MainWindow(const Forms& forms, const std::filesystem::path& executablePath)
    : forms_(forms),
      listFile_(pathBesideExecutable(executablePath, ".DAT")),
      helpFilePath_(findHelpFile(executablePath)),
      help_(new HelpWindow(this)) {
    createControls();
    bindHandlers();
    runHandler(this, [this] { loadDestinations(); });
}

MainWindow::~MainWindow() {
    // No widget: its QFileDialog goes with the window's children, the rest here.
    delete logFileDialog;
}

void MainWindow::createControls() {
    setWindowTitle(shown(texts::kMainCaption));
    setFont(systemFont(17));
    setOuterGeometry(this, 275, 202, 656, 338);

    runGroup = new QGroupBox(shown(texts::kRunSettings), this);
    runGroup->setGeometry(9, 15, 344, 280);
    logFileLabel = new QLabel(shown(texts::kLogFile), runGroup);
    logFileLabel->setGeometry(9, 30, 120, 24);
    logFileEdit = new QLineEdit(runGroup);
    logFileEdit->setGeometry(12, 56, 237, 32);
    browseLogButton = new QPushButton(shown(texts::kBrowse), runGroup);
    browseLogButton->setGeometry(249, 56, 80, 32);
    netNameLabel = new QLabel(shown(texts::kDestination), runGroup);
    netNameLabel->setGeometry(9, 99, 60, 24);
    netNameCombo = new SjisComboBox(runGroup);
    netNameCombo->setGeometry(12, 125, 259, 30);
    netNameCombo->setMaxVisibleItems(16);
    netNameCombo->setItemDelegate(new FixedItemHeight(22, netNameCombo));
    startButton = new QPushButton(glyphs::ok(), shown(texts::kStart), runGroup);
    startButton->setGeometry(14, 234, 90, 33);
    startButton->setDefault(true);
    quitButton = new QPushButton(glyphs::openDoor(), shown(texts::kQuit), runGroup);
    quitButton->setGeometry(106, 234, 90, 33);
    aboutButton = new QPushButton(shown(texts::kAbout), runGroup);
    aboutButton->setGeometry(204, 234, 60, 33);
    helpButton = new QPushButton(glyphs::question(), shown(texts::kHelp), runGroup);
    helpButton->setGeometry(268, 234, 60, 33);

    destinationsGroup = new QGroupBox(shown(texts::kDestinationSettings), this);
    destinationsGroup->setGeometry(365, 15, 268, 280);
    destinationCountLabel = new QLabel(shown(texts::kDestinationList), destinationsGroup);
    destinationCountLabel->setGeometry(15, 30, 120, 24);
    destinationGrid = new TextGrid(destinationsGroup);
    destinationGrid->setGeometry(15, 56, 240, 173);
    destinationGrid->setModel(&grid_);
    destinationGrid->setDefaultRowHeight(kGridRowHeight);
    newButton = new QPushButton(shown(texts::kNew), destinationsGroup);
    newButton->setGeometry(15, 234, 80, 33);
    editButton = new QPushButton(shown(texts::kEdit), destinationsGroup);
    editButton->setGeometry(95, 234, 80, 33);
    deleteButton = new QPushButton(shown(texts::kDelete), destinationsGroup);
    deleteButton->setGeometry(175, 234, 80, 33);

    logFileDialog = new OpenFileDialog(this, logFileFilters());

    for (QPushButton* button : {browseLogButton, startButton, quitButton, aboutButton, helpButton,
                                newButton, editButton, deleteButton})
        button->setAutoDefault(false);
    setTabOrder(logFileEdit, browseLogButton);
    setTabOrder(browseLogButton, netNameCombo);
    setTabOrder(netNameCombo, startButton);
    setTabOrder(startButton, quitButton);
    setTabOrder(quitButton, aboutButton);
    setTabOrder(aboutButton, helpButton);
    setTabOrder(helpButton, destinationGrid);
    setTabOrder(destinationGrid, newButton);
    setTabOrder(newButton, editButton);
    setTabOrder(editButton, deleteButton);
}

void MainWindow::bindHandlers() {
    bindHandler(browseLogButton, &QPushButton::clicked, this, &MainWindow::browseForLog);
    bindHandler(newButton, &QPushButton::clicked, this, &MainWindow::addDestination);
    bindHandler(editButton, &QPushButton::clicked, this, &MainWindow::editDestination);
    bindHandler(deleteButton, &QPushButton::clicked, this, &MainWindow::deleteDestination);
    bindHandler(startButton, &QPushButton::clicked, this, &MainWindow::startForwarding);
    bindHandler(quitButton, &QPushButton::clicked, this, &MainWindow::quit);
    bindHandler(aboutButton, &QPushButton::clicked, this, &MainWindow::showAbout);
    bindHandler(helpButton, &QPushButton::clicked, this, &MainWindow::showHelp);
    bindHandler(destinationGrid, &TextGrid::dblClick, this, &MainWindow::takeClickedNetName);
    connect(destinationGrid, &TextGrid::mouseUp, this, [this](Qt::MouseButton button, QPoint pos) {
        runHandler(this, [&] { rememberCell(button, pos); });
    });
}

void MainWindow::loadDestinations() {
    for (int col = 0; col < kDestColumns; ++col)
        destinationGrid->setColWidth(col, kGridColumnWidth);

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
    for (int row = 1; row <= grid_.DestCount(); ++row)
        netNameCombo->setItem(row - 1, grid_.Cell(kNetName, row));
    showCount(texts::kCountOpen);
    if (loadFailure)
        std::rethrow_exception(loadFailure);
}

void MainWindow::browseForLog() {
    logFileDialog->setFilterIndex(kLogFilter);
    if (!logFileDialog->Execute())
        return;
    logFileEdit->setText(logFileDialog->FileName());
}

void MainWindow::addDestination() {
    DestinationDialog* setForm = forms_.destinationDialog;
    setForm->clearEdits();
    if (setForm->exec() != QDialog::Accepted)
        return;

    const int row = grid_.DestCount() + 1;
    if (const std::string_view format = setForm->checkedFormatName(); !format.empty())
        grid_.setCell(kFormatName, row, format);
    const DestinationFields fields = setForm->fields();
    for (int col = kNetName; col <= kPadFile; ++col)
        grid_.setCell(col, row, fields[static_cast<std::size_t>(col)]);
    grid_.setDestCount(row);
    saveDestinations();

    rebuildComboBoxList();
    showCount(texts::kRegisteredCountOpen);
}

void MainWindow::editDestination() {
    if (clickedRow <= 0 || grid_.Cell(clickedCol, clickedRow).empty())
        return;
    DestinationDialog* setForm = forms_.destinationDialog;
    setForm->setFields({grid_.Cell(kNetName, clickedRow), grid_.Cell(kDataFile, clickedRow),
                        grid_.Cell(kOutDir, clickedRow), grid_.Cell(kPadFile, clickedRow)});
    setForm->checkFormat(grid_.Cell(kFormatName, clickedRow));

    const bool accepted = setForm->exec() == QDialog::Accepted;
    if (accepted) {
        const DestinationFields fields = setForm->fields();
        for (int col = kNetName; col <= kPadFile; ++col)
            grid_.setCell(col, clickedRow, fields[static_cast<std::size_t>(col)]);
        if (const std::string_view format = setForm->checkedFormatName(); !format.empty())
            grid_.setCell(kFormatName, clickedRow, format);
    }
    saveDestinations();
    if (accepted)
        rebuildComboBoxList();
}

void MainWindow::deleteDestination() {
    if (clickedRow <= 0 || grid_.Cell(clickedCol, clickedRow).empty())
        return;
    std::string question(grid_.Cell(kNetName, clickedRow));
    question += texts::kDeleteQuestionAfter;
    if (!confirmWarning(this, shown(question)))
        return;

    const int count = grid_.DestCount();
    for (int row = clickedRow; row <= count - 1; ++row) {
        for (int col = 0; col < kDestColumns; ++col)
            grid_.setCell(col, row, std::string(grid_.Cell(col, row + 1)));
    }
    for (int col = 0; col < kDestColumns; ++col)
        grid_.setCell(col, count, "");

    netNameCombo->clearItems();
    for (int row = 1; row <= count - 1; ++row)
        netNameCombo->addSjisItem(grid_.Cell(kNetName, row));
    grid_.setDestCount(count - 1);
    destinationGrid->viewport()->repaint();
    showCount(texts::kRegisteredCountOpen);
    saveDestinations();
}

void MainWindow::rememberCell(Qt::MouseButton, QPoint pos) {
    const GridCell cell = destinationGrid->cellAt(pos);
    clickedCol = cell.col;
    clickedRow = cell.row;
}

void MainWindow::takeClickedNetName() {
    netNameCombo->setSjisText(grid_.Cell(kNetName, clickedRow));
}

void MainWindow::startForwarding() {
    if (logFileEdit->text().isEmpty() || netNameCombo->currentText().isEmpty())
        return;
    // The log's path is the system's file name: it is stored nowhere, so it
    // need not be Shift-JIS.
    const QString logFile = logFileEdit->text();
    const std::optional<std::string> netName =
        typedText(netNameCombo->sjisText(), texts::kDestination);
    if (!netName)
        return;

    StatusWindow* result = forms_.statusWindow;
    result->gauge->setProgress(0);
    result->logFileLabel->setText(logFile);
    for (int row = 1; row <= grid_.DestCount(); ++row) {
        if (grid_.Cell(kNetName, row) == *netName) {
            std::string script(grid_.Cell(kOutDir, row));
            script += grid_.Cell(kPadFile, row);
            result->scriptFileLabel->setText(shown(script));
        }
    }
    // On the screen before the run holds the thread; from here on only the
    // gauge paints.
    showModeless(result);

    result->runForwarding(codec::pathFromText(logFile));
}

void MainWindow::quit() {
    close();
}

void MainWindow::showAbout() {
    forms_.aboutBox->exec();
}

void MainWindow::showHelp() {
    help_->openContents(helpFilePath_);
}

void MainWindow::saveDestinations() {
    listFile_.save(grid_.list());
}

std::optional<std::string> MainWindow::chosenNetName() const {
    return netNameCombo->sjisText();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closed();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Enter presses Start, the default button, unless a button has the focus.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !qobject_cast<QPushButton*>(focusWidget())) {
        startButton->animateClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::rebuildComboBoxList() {
    for (int i = 0; i < grid_.DestCount(); ++i)
        netNameCombo->setItem(i, grid_.Cell(kNetName, i + 1));
}

void MainWindow::showCount(std::string_view captionOpen) {
    std::string caption(captionOpen);
    caption += std::to_string(grid_.DestCount());
    caption += texts::kCountClose;
    destinationCountLabel->setText(shown(caption));
    destinationCountLabel->adjustSize();
}

std::optional<std::string> MainWindow::typedText(const std::optional<std::string>& bytes,
                                                 std::string_view fieldName) {
    if (!bytes)
        refuseNotShiftJis(this, fieldName);
    return bytes;
}

}  // namespace kuravel::ui
