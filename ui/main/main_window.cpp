#include "main_window.h"

#include <string>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "../about/about_box.h"
#include "../destination/destination_dialog.h"
#include "../failure_text.h"
#include "../help/help_window.h"
#include "../open_file_chooser.h"
#include "../status/status_window.h"
#include "../toolkit/fonts.h"
#include "../toolkit/glyphs.h"
#include "../toolkit/handlers.h"
#include "../toolkit/item_height.h"
#include "../toolkit/layout.h"
#include "../toolkit/message_box.h"
#include "../toolkit/sjis_combo_box.h"
#include "../toolkit/sjis_line_edit.h"
#include "../toolkit/sjis_text.h"
#include "../ui_texts.h"
#include "cp932.h"
#include "destination_settings.h"
#include "errors.h"
#include "host_profile_library.h"
#include "run_messages.h"
#include "utf8_to_cp932.h"

namespace kuravel::ui {

namespace {

// Laid out for a frame 656 by 338 pixels: the client area is that less the
// frame of 4 pixels on each side and a caption of 26.
constexpr WindowPlace kWindow = {275, 202, 648, 304};

// Each control within its parent: the two group boxes within the window, the
// rest within their group box.
constexpr ControlPlace kControls[] = {
    {"runGroup", 9, 15, 344, 280},
    {"logFileLabel", 9, 30, 120, 24},
    {"logFileEdit", 12, 56, 237, 32},
    {"browseLogButton", 249, 56, 80, 32},
    {"netNameLabel", 9, 99, 60, 24},
    {"netNameCombo", 12, 125, 259, 30},
    {"startButton", 14, 234, 90, 33},
    {"quitButton", 106, 234, 90, 33},
    {"aboutButton", 204, 234, 60, 33},
    {"helpButton", 268, 234, 60, 33},
    {"destinationsGroup", 365, 15, 268, 280},
    {"destinationCountLabel", 15, 30, 120, 24},
    {"destinationGrid", 15, 56, 240, 173},
    {"newButton", 15, 234, 80, 33},
    {"editButton", 95, 234, 80, 33},
    {"deleteButton", 175, 234, 80, 33},
};

constexpr int kGridColumnWidth = 240;
constexpr int kGridRowHeight = 24;
constexpr int kNetNamesShown = 16;
constexpr int kNetNameItemHeight = 22;

}  // namespace

MainWindow::MainWindow(std::filesystem::path listFile, std::filesystem::path helpFile)
    : listFile_(std::move(listFile)), helpFile_(std::move(helpFile)) {
    createControls();
    logFileChooser_ = std::make_unique<OpenFileChooser>(this);
    destinationDialog_ = new DestinationDialog(this);
    statusWindow_ = new StatusWindow(this);
    aboutBox_ = new AboutBox(codec::textOfPath(listFile_.path()), this);
    helpWindow_ = new HelpWindow(this);
    runHandler(this, [this] { loadDestinations(); });
}

MainWindow::~MainWindow() = default;

void MainWindow::createControls() {
    setWindowTitle(shown(texts::kMainCaption));
    setFont(systemFont(17));

    runGroup_ = named(new QGroupBox(shown(texts::kRunSettings), this), "runGroup");
    logFileLabel_ = named(new QLabel(shown(texts::kLogFile), runGroup_), "logFileLabel");
    logFileEdit_ = named(new QLineEdit(runGroup_), "logFileEdit");
    browseLogButton_ = named(new QPushButton(shown(texts::kBrowse), runGroup_), "browseLogButton");
    netNameLabel_ = named(new QLabel(shown(texts::kDestination), runGroup_), "netNameLabel");
    netNameCombo_ = named(new SjisComboBox(runGroup_), "netNameCombo");
    netNameCombo_->setMaxVisibleItems(kNetNamesShown);
    netNameCombo_->setItemDelegate(new FixedItemHeight(kNetNameItemHeight, netNameCombo_));
    startButton_ =
        named(new QPushButton(glyphs::ok(), shown(texts::kStart), runGroup_), "startButton");
    startButton_->setDefault(true);
    quitButton_ =
        named(new QPushButton(glyphs::openDoor(), shown(texts::kQuit), runGroup_), "quitButton");
    aboutButton_ = named(new QPushButton(shown(texts::kAbout), runGroup_), "aboutButton");
    helpButton_ =
        named(new QPushButton(glyphs::question(), shown(texts::kHelp), runGroup_), "helpButton");

    destinationsGroup_ =
        named(new QGroupBox(shown(texts::kDestinationSettings), this), "destinationsGroup");
    destinationCountLabel_ = named(new QLabel(shown(texts::kDestinationList), destinationsGroup_),
                                   "destinationCountLabel");
    destinationGrid_ = named(new TextGrid(destinationsGroup_), "destinationGrid");
    destinationGrid_->setModel(&grid_);
    destinationGrid_->setDefaultRowHeight(kGridRowHeight);
    for (int col = 0; col < kDestColumns; ++col)
        destinationGrid_->setColumnWidth(col, kGridColumnWidth);
    newButton_ = named(new QPushButton(shown(texts::kNew), destinationsGroup_), "newButton");
    editButton_ = named(new QPushButton(shown(texts::kEdit), destinationsGroup_), "editButton");
    deleteButton_ =
        named(new QPushButton(shown(texts::kDelete), destinationsGroup_), "deleteButton");

    placeControls(this, kControls);
    placeWindow(this, kWindow);

    QWidget* order[] = {logFileEdit_, browseLogButton_, netNameCombo_, startButton_,
                        quitButton_,  aboutButton_,     helpButton_,   destinationGrid_,
                        newButton_,   editButton_,      deleteButton_};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    for (QPushButton* button : {browseLogButton_, startButton_, quitButton_, aboutButton_,
                                helpButton_, newButton_, editButton_, deleteButton_})
        button->setAutoDefault(false);

    bindHandler(browseLogButton_, &QPushButton::clicked, this, &MainWindow::browseForLog);
    bindHandler(newButton_, &QPushButton::clicked, this, &MainWindow::addDestination);
    bindHandler(editButton_, &QPushButton::clicked, this, &MainWindow::editDestination);
    bindHandler(deleteButton_, &QPushButton::clicked, this, &MainWindow::deleteDestination);
    bindHandler(startButton_, &QPushButton::clicked, this, &MainWindow::startForwarding);
    connect(quitButton_, &QPushButton::clicked, this, &MainWindow::close);
    bindHandler(aboutButton_, &QPushButton::clicked, this, &MainWindow::showAbout);
    bindHandler(helpButton_, &QPushButton::clicked, this, &MainWindow::showHelp);
    bindHandler(destinationGrid_, &TextGrid::doubleClicked, this, &MainWindow::takeClickedNetName);
    connect(destinationGrid_, &TextGrid::cellReleased, this, &MainWindow::rememberCell);
}

void MainWindow::loadDestinations() {
    grid_.setCell(kNetName, 0, texts::kHeadingNetName);
    grid_.setCell(kDataFile, 0, texts::kHeadingDataFile);
    grid_.setCell(kOutDir, 0, texts::kHeadingOutDir);
    grid_.setCell(kPadFile, 0, texts::kHeadingPadFile);
    grid_.setCell(kFormatName, 0, texts::kHeadingFormat);

    // A list file that cannot be read still shows what was read of it before
    // the failure is reported.
    std::optional<RunError> loadFailure;
    try {
        grid_.changeWhole([this](DestinationList& list) { listFile_.load(list); });
    } catch (const RunError& error) {
        loadFailure = error;
    }
    for (int row = 1; row <= grid_.count(); ++row)
        netNameCombo_->setItem(row - 1, grid_.cell(kNetName, row));
    showCount(texts::kCountOpen);
    if (loadFailure)
        showErrorReport(this, listFileFailureText(*loadFailure, FileAction::kRead));
}

bool MainWindow::saveDestinations() {
    try {
        listFile_.save(grid_.list());
        return true;
    } catch (const RunError& error) {
        showErrorReport(this, listFileFailureText(error, FileAction::kWrite));
        return false;
    }
}

void MainWindow::browseForLog() {
    const std::optional<QString> file = logFileChooser_->choose(OpenFileChooser::Filter::kLog);
    if (file)
        logFileEdit_->setText(*file);
}

void MainWindow::addDestination() {
    // New empties the texts; the format stays as the dialog had it.
    const std::optional<DestinationEntry> entry = destinationDialog_->edit(DestinationEntry{});
    if (!entry)
        return;
    const int row = grid_.count() + 1;
    setRow(row, *entry);
    grid_.setCount(row);
    if (!saveDestinations())
        return;
    rebuildNetNameList();
    showCount(texts::kRegisteredCountOpen);
}

void MainWindow::editDestination() {
    if (clickedRow_ <= 0 || grid_.cell(clickedCol_, clickedRow_).empty())
        return;
    const int row = clickedRow_;
    const std::optional<DestinationEntry> entry = destinationDialog_->edit(entryOfRow(row));
    if (entry)
        setRow(row, *entry);
    if (saveDestinations() && entry)
        rebuildNetNameList();
}

void MainWindow::deleteDestination() {
    if (clickedRow_ <= 0 || grid_.cell(clickedCol_, clickedRow_).empty())
        return;
    std::string question(grid_.cell(kNetName, clickedRow_));
    question += texts::kDeleteQuestionAfter;
    if (!confirmWarning(this, shown(question)))
        return;

    const int count = grid_.count();
    for (int row = clickedRow_; row <= count - 1; ++row) {
        for (int col = 0; col < kDestColumns; ++col)
            grid_.setCell(col, row, std::string(grid_.cell(col, row + 1)));
    }
    for (int col = 0; col < kDestColumns; ++col)
        grid_.setCell(col, count, "");

    netNameCombo_->clearItems();
    for (int row = 1; row <= count - 1; ++row)
        netNameCombo_->addSjisItem(grid_.cell(kNetName, row));
    grid_.setCount(count - 1);
    destinationGrid_->viewport()->repaint();
    showCount(texts::kRegisteredCountOpen);
    saveDestinations();
}

void MainWindow::rememberCell(const GridCell& cell) {
    clickedCol_ = cell.col;
    clickedRow_ = cell.row;
}

void MainWindow::takeClickedNetName() {
    netNameCombo_->setSjisText(grid_.cell(kNetName, clickedRow_));
}

void MainWindow::startForwarding() {
    if (logFileEdit_->text().isEmpty() || netNameCombo_->currentText().isEmpty())
        return;
    // The log's path is the system's file name: it is stored nowhere, so it
    // need not be Shift-JIS.
    const QString logFile = logFileEdit_->text();
    const std::optional<std::string> netName =
        typedText(netNameCombo_->sjisText(), texts::kDestination);
    if (!netName)
        return;
    const int row = rowNamed(*netName);
    if (!runnable(row, *netName))
        return;

    RunSettings settings = SettingsForDestination(grid_.list(), *netName, lastRun_);
    settings.logFile = codec::pathFromText(logFile);
    std::string script(grid_.cell(kOutDir, row));
    script += grid_.cell(kPadFile, row);
    statusWindow_->showRun(logFile, shown(script));
    forward(settings);
}

void MainWindow::forward(const RunSettings& settings) {
    // What the run ends with is told over the status window, which stays in
    // front of this one.
    QWidget* over = statusWindow_;
    RunSettings run = settings;
    codec::Utf8ToCp932 utf8;
    run.utf8Converter = &utf8;
    try {
        // The log chooses among the shipped and the user's host profiles.
        profiles::SetHostProfiles(run, std::nullopt);
        const RunResult result = Run(run, *statusWindow_);
        lastRun_ = settings;
        statusWindow_->showRunEnd(&result);
        showMessage(over, QString::fromStdString(ResultText(result)));
    } catch (const RunError& error) {
        statusWindow_->showRunEnd(nullptr);
        const QString text = runFailureText(error, settings);
        if (error.exitCode() == ExitCode::kInputOutput) {
            showErrorReport(over, text);
            return;
        }
        // A faulty data file, log or script ends the program.
        showMessage(over, text);
        QCoreApplication::exit(static_cast<int>(error.exitCode()));
    }
}

int MainWindow::rowNamed(std::string_view netName) const {
    int found = 0;
    for (int row = 1; row <= grid_.count(); ++row) {
        if (grid_.cell(kNetName, row) == netName)
            found = row;
    }
    return found;
}

bool MainWindow::runnable(int row, std::string_view netName) {
    std::string message(texts::kQuoteOpen);
    message += netName;
    if (row == 0) {
        message += texts::kUnknownDestinationClose;
        showMessage(this, shown(message));
        return false;
    }
    // Without these the run would read or write a file the user never named.
    for (const auto& [column, fieldName] :
         {std::pair{kDataFile, texts::kDataFile}, std::pair{kOutDir, texts::kDirectory},
          std::pair{kPadFile, texts::kFileName}}) {
        if (grid_.cell(column, row).empty()) {
            message += texts::kDestinationOf;
            message += fieldName;
            message += texts::kNotSetClose;
            showMessage(this, shown(message));
            return false;
        }
    }
    return true;
}

DestinationEntry MainWindow::entryOfRow(int row) const {
    return {std::string(grid_.cell(kNetName, row)), std::string(grid_.cell(kDataFile, row)),
            std::string(grid_.cell(kOutDir, row)), std::string(grid_.cell(kPadFile, row)),
            std::string(grid_.cell(kFormatName, row))};
}

void MainWindow::setRow(int row, const DestinationEntry& entry) {
    grid_.setCell(kNetName, row, entry.netName);
    grid_.setCell(kDataFile, row, entry.dataFile);
    grid_.setCell(kOutDir, row, entry.outputFolder);
    grid_.setCell(kPadFile, row, entry.padFile);
    if (!entry.formatName.empty())
        grid_.setCell(kFormatName, row, entry.formatName);
}

void MainWindow::showAbout() {
    aboutBox_->exec();
}

void MainWindow::showHelp() {
    helpWindow_->openContents(helpFile_);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closed();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Enter presses Start, the default button, unless a button has the focus.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !qobject_cast<QPushButton*>(focusWidget())) {
        startButton_->animateClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::rebuildNetNameList() {
    for (int i = 0; i < grid_.count(); ++i)
        netNameCombo_->setItem(i, grid_.cell(kNetName, i + 1));
}

void MainWindow::showCount(std::string_view captionOpen) {
    std::string caption(captionOpen);
    caption += std::to_string(grid_.count());
    caption += texts::kCountClose;
    destinationCountLabel_->setText(shown(caption));
    destinationCountLabel_->adjustSize();
}

std::optional<std::string> MainWindow::typedText(const std::optional<std::string>& bytes,
                                                 std::string_view fieldName) {
    if (!bytes)
        refuseNotShiftJis(this, fieldName);
    return bytes;
}

}  // namespace kuravel::ui
