#include "main_window.h"

#include <algorithm>
#include <string>
#include <variant>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

#include "../about/about_box.h"
#include "../destination/destination_dialog.h"
#include "../help/help_window.h"
#include "../open_file_chooser.h"
#include "../status/status_window.h"
#include "../toolkit/fonts.h"
#include "../toolkit/glyphs.h"
#include "../toolkit/handlers.h"
#include "../toolkit/item_height.h"
#include "../toolkit/layout.h"
#include "../toolkit/message_box.h"
#include "../toolkit/mnemonic.h"
#include "../toolkit/sjis_combo_box.h"
#include "../toolkit/sjis_line_edit.h"
#include "../toolkit/sjis_text.h"
#include "../ui_texts.h"
#include "cp932.h"
#include "destination_editing.h"
#include "errors.h"
#include "failure_messages.h"
#include "history_rebuilding.h"
#include "host_profile_library.h"
#include "last_choice.h"
#include "run_messages.h"
#include "run_start.h"
#include "utf8_to_cp932.h"

namespace kuravel::ui {

namespace {

// Where it opens and in what size; the layout lets it grow and shrink down
// to the size that shows every control.
constexpr WindowPlace kWindow = {275, 202, 648, 304};

// As wide as the grid itself in kControls, so one column fills the view and the others are reached
// by scrolling.
constexpr int kGridColumnWidth = 240;
constexpr int kGridRowHeight = 24;
// Longer lists scroll: 16 items of 22 pixels make a drop-down list of about 352 pixels.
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
    // The boxes offer what the last run was started with.
    const window_logic::LastChoice last =
        window_logic::LoadLastChoice(window_logic::LastChoiceFile(listFile_.path()));
    logFileEdit_->setText(QString::fromStdString(last.logFileUtf8));
    netNameCombo_->setSjisText(last.sjisNetName);
}

// Defined here, where OpenFileChooser is a complete type: the header only declares it, and
// unique_ptr needs the whole type to delete it.
MainWindow::~MainWindow() = default;

void MainWindow::createControls() {
    setWindowTitle(shown(texts::kMainCaption));
    setFont(systemFont(17));

    runGroup_ = named(new QGroupBox(shown(texts::kRunSettings), this), "runGroup");
    logFileLabel_ = named(new QLabel(shown(texts::kLogFile), runGroup_), "logFileLabel");
    logFileEdit_ = named(new QLineEdit(runGroup_), "logFileEdit");
    // A file dropped on the box, as anywhere on the window, fills the box
    // with its path (the box itself would insert its URL).
    logFileEdit_->setAcceptDrops(false);
    setAcceptDrops(true);
    browseLogButton_ = named(new QPushButton(withMnemonic(shown(texts::kBrowse), 'R'), runGroup_),
                             "browseLogButton");
    netNameLabel_ = named(new QLabel(shown(texts::kDestination), runGroup_), "netNameLabel");
    netNameCombo_ = named(new SjisComboBox(runGroup_), "netNameCombo");
    netNameCombo_->setMaxVisibleItems(kNetNamesShown);
    netNameCombo_->setItemDelegate(new FixedItemHeight(kNetNameItemHeight, netNameCombo_));
    startButton_ =
        named(new QPushButton(glyphs::ok(), withMnemonic(shown(texts::kStart), 'S'), runGroup_),
              "startButton");
    startButton_->setDefault(true);
    quitButton_ = named(
        new QPushButton(glyphs::openDoor(), withMnemonic(shown(texts::kQuit), 'X'), runGroup_),
        "quitButton");
    aboutButton_ =
        named(new QPushButton(withMnemonic(shown(texts::kAbout), 'A'), runGroup_), "aboutButton");
    helpButton_ = named(
        new QPushButton(glyphs::question(), withMnemonic(shown(texts::kHelp), 'H'), runGroup_),
        "helpButton");

    destinationsGroup_ =
        named(new QGroupBox(shown(texts::kDestinationSettings), this), "destinationsGroup");
    destinationCountLabel_ = named(new QLabel(shown(texts::kDestinationList), destinationsGroup_),
                                   "destinationCountLabel");
    destinationGrid_ = named(new TextGrid(destinationsGroup_), "destinationGrid");
    destinationGrid_->setModel(&grid_);
    destinationGrid_->setDefaultRowHeight(kGridRowHeight);
    for (int col = 0; col < kDestColumns; ++col)
        destinationGrid_->setColumnWidth(col, kGridColumnWidth);
    newButton_ = named(new QPushButton(withMnemonic(shown(texts::kNew), 'N'), destinationsGroup_),
                       "newButton");
    editButton_ = named(new QPushButton(withMnemonic(shown(texts::kEdit), 'E'), destinationsGroup_),
                        "editButton");
    deleteButton_ =
        named(new QPushButton(withMnemonic(shown(texts::kDelete), 'D'), destinationsGroup_),
              "deleteButton");

    // The list's menu: what is done to a destination more rarely than its
    // buttons, found where a user looks for it, without changing the layout.
    destinationMenu_ = named(new QMenu(this), "destinationMenu");
    rebuildHistoryAction_ = named(
        destinationMenu_->addAction(QString::fromUtf8(window_logic::kRebuildHistoryEntry.data(),
                                                      window_logic::kRebuildHistoryEntry.size())),
        "rebuildHistoryAction");

    layOut();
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
    connect(destinationGrid_, &TextGrid::menuRequested, this, [this](QPoint at) {
        destinationMenu_->popup(at);
        destinationMenu_->setActiveAction(rebuildHistoryAction_);  // Enter chooses it
    });
    bindHandler(rebuildHistoryAction_, &QAction::triggered, this, &MainWindow::rebuildHistory);
    // The run starts once the click is handled: while the button pressed
    // still holds the mouse, a click on the status window's 中止 would go to
    // that button instead.
    connect(startButton_, &QPushButton::clicked, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { runHandler(this, [this] { startForwarding(); }); },
            Qt::QueuedConnection);
    });
    connect(quitButton_, &QPushButton::clicked, this, &MainWindow::close);
    bindHandler(aboutButton_, &QPushButton::clicked, this, &MainWindow::showAbout);
    bindHandler(helpButton_, &QPushButton::clicked, this, &MainWindow::showHelp);
    // F1 opens the help, Ctrl+O browses for the log.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    bindHandler(help, &QShortcut::activated, this, &MainWindow::showHelp);
    auto* open = new QShortcut(QKeySequence::Open, this);
    bindHandler(open, &QShortcut::activated, this, &MainWindow::browseForLog);
    bindHandler(destinationGrid_, &TextGrid::doubleClicked, this, &MainWindow::takeClickedNetName);
    connect(destinationGrid_, &TextGrid::cellReleased, this, &MainWindow::rememberCell);
    connect(destinationGrid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &MainWindow::showTargetButtons);
}

void MainWindow::layOut() {
    for (QPushButton* button : {startButton_, quitButton_, newButton_, editButton_, deleteButton_})
        keepAtLeast(button, 80, 33);
    for (QPushButton* button : {aboutButton_, helpButton_})
        keepAtLeast(button, 60, 33);
    keepAtLeast(browseLogButton_, 80, 0);
    logFileEdit_->setMinimumWidth(200);
    destinationGrid_->setMinimumSize(240, 173);

    // On the left the run: the log file, the destination and the buttons at
    // the bottom; the boxes take the width.
    auto* run = new QGridLayout(runGroup_);
    run->addWidget(logFileLabel_, 0, 0, 1, 2);
    run->addWidget(logFileEdit_, 1, 0);
    run->addWidget(browseLogButton_, 1, 1);
    run->addWidget(netNameLabel_, 2, 0, 1, 2);
    run->addWidget(netNameCombo_, 3, 0, 1, 2);
    run->setRowStretch(4, 1);
    auto* runButtons = new QHBoxLayout;
    for (QPushButton* button : {startButton_, quitButton_, aboutButton_, helpButton_})
        runButtons->addWidget(button);
    runButtons->addStretch(1);
    run->addLayout(runButtons, 5, 0, 1, 2);
    run->setColumnStretch(0, 1);

    // On the right the list, which takes the room the window grows by.
    auto* list = new QVBoxLayout(destinationsGroup_);
    list->addWidget(destinationCountLabel_);
    list->addWidget(destinationGrid_, 1);
    auto* listButtons = new QHBoxLayout;
    for (QPushButton* button : {newButton_, editButton_, deleteButton_})
        listButtons->addWidget(button);
    listButtons->addStretch(1);
    list->addLayout(listButtons);

    auto* window = new QHBoxLayout(this);
    window->addWidget(runGroup_, 0);
    window->addWidget(destinationsGroup_, 1);
    setMinimumSize(window->minimumSize());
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
    showCount();
    showTargetButtons();
    if (loadFailure)
        showErrorReport(this, QString::fromStdString(window_logic::ListFileFailureMessage(
                                  *loadFailure, window_logic::ListFileAction::kRead)));
}

bool MainWindow::saveDestinations() {
    try {
        listFile_.save(grid_.list());
        return true;
    } catch (const RunError& error) {
        showErrorReport(this, QString::fromStdString(window_logic::ListFileFailureMessage(
                                  error, window_logic::ListFileAction::kWrite)));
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
    const std::optional<DestinationEntry> entry =
        destinationDialog_->edit(DestinationEntry{}, grid_.list(), 0);
    if (!entry)
        return;
    int row = 0;
    grid_.changeWhole(
        [&](DestinationList& list) { row = window_logic::AddDestination(list, *entry); });
    highlightRow(row);
    if (!saveDestinations())
        return;
    rebuildNetNameList();
    showCount();
}

void MainWindow::editDestination() {
    const std::optional<int> target = window_logic::TargetRow(grid_.list(), highlightedRow());
    if (!target)
        return;
    const int row = *target;
    const std::optional<DestinationEntry> entry =
        destinationDialog_->edit(window_logic::EntryOfRow(grid_.list(), row), grid_.list(), row);
    if (!entry)
        return;
    setRow(row, *entry);
    if (saveDestinations())
        rebuildNetNameList();
}

void MainWindow::deleteDestination() {
    const std::optional<int> target = window_logic::TargetRow(grid_.list(), highlightedRow());
    if (!target)
        return;
    const int row = *target;
    if (!confirmWarning(this,
                        QString::fromStdString(window_logic::DeleteQuestion(grid_.list(), row))))
        return;
    grid_.changeWhole([row](DestinationList& list) { window_logic::DeleteDestination(list, row); });
    // The next destination, or the one above the last, is highlighted then.
    highlightRow(std::min(row, grid_.count()));
    netNameCombo_->clearItems();
    for (const std::string& name : window_logic::NetNames(grid_.list()))
        netNameCombo_->addSjisItem(name);
    showCount();
    saveDestinations();
}

void MainWindow::rebuildHistory() {
    if (running_)
        return;
    const auto planned = window_logic::PlanRebuild(grid_.list(), highlightedRow(), lastRun_.format);
    if (const auto* refusal = std::get_if<window_logic::RebuildRefusal>(&planned)) {
        showMessage(this, QString::fromStdString(refusal->message));
        return;
    }
    const auto& plan = std::get<window_logic::RebuildPlan>(planned);
    if (!confirmWarning(this, QString::fromStdString(plan.question)))
        return;
    // The window waits while the script is read, as long as it may be.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const window_logic::RebuildOutcome outcome = window_logic::RebuildPlannedHistory(plan);
    QGuiApplication::restoreOverrideCursor();
    if (outcome.rebuilt)
        showMessage(this, QString::fromStdString(outcome.message));
    else
        showErrorReport(this, QString::fromStdString(outcome.message));
}

int MainWindow::highlightedRow() const {
    const QModelIndex current = destinationGrid_->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void MainWindow::highlightRow(int row) {
    if (row >= 1)
        destinationGrid_->setCurrentIndex(grid_.index(row - 1, 0));
    else
        destinationGrid_->setCurrentIndex({});
    showTargetButtons();
}

void MainWindow::showTargetButtons() {
    const bool target = window_logic::TargetRow(grid_.list(), highlightedRow()).has_value();
    editButton_->setEnabled(target);
    deleteButton_->setEnabled(target);
}

void MainWindow::rememberCell(const GridCell& cell) {
    clickedCol_ = cell.col;
    clickedRow_ = cell.row;
}

void MainWindow::takeClickedNetName() {
    netNameCombo_->setSjisText(grid_.cell(kNetName, clickedRow_));
}

void MainWindow::startForwarding() {
    if (running_)
        return;  // a second click that waited while this run went on
    const std::optional<std::string> netName = netNameCombo_->sjisText();
    const auto planned =
        window_logic::PlanRun(grid_.list(), logFileEdit_->text().toStdString(), netName, lastRun_);
    if (const auto* refusal = std::get_if<window_logic::StartRefusal>(&planned)) {
        showMessage(this, QString::fromStdString(refusal->message));
        if (refusal->box == window_logic::StartRefusal::Box::kLogFile)
            logFileEdit_->setFocus();
        else
            netNameCombo_->setFocus();
        return;
    }
    window_logic::SaveLastChoice(window_logic::LastChoiceFile(listFile_.path()),
                                 {logFileEdit_->text().toStdString(), netName.value_or("")});
    forward(std::get<window_logic::RunPlan>(planned));
}

void MainWindow::setRunning(bool running) {
    running_ = running;
    runGroup_->setEnabled(!running);
    destinationsGroup_->setEnabled(!running);
}

void MainWindow::forward(const window_logic::RunPlan& plan) {
    const RunSettings& settings = plan.settings;
    // What the run ends with is told over the status window, which stays in
    // front of this one. While the run goes on, only the status window's
    // stop button takes input.
    QWidget* over = statusWindow_;
    RunSettings run = settings;
    codec::Utf8ToCp932 utf8;
    run.utf8Converter = &utf8;
    setRunning(true);
    statusWindow_->showRun(QString::fromStdString(plan.logFileText),
                           QString::fromStdString(plan.scriptFileText));
    const auto ended = [this] { setRunning(false); };
    try {
        // The log chooses among the shipped and the user's host profiles.
        profiles::SetHostProfiles(run, std::nullopt);
        const RunResult result = Run(run, *statusWindow_);
        ended();
        lastRun_ = settings;
        statusWindow_->showRunEnd(&result);
        showMessage(over, QString::fromStdString(ResultText(result, CountStyle::kGrouped)));
    } catch (const RunError& error) {
        // The window stays: the user mends what the message names and
        // starts again.
        ended();
        // A run stopped on request has the report of what it did.
        statusWindow_->showRunEnd(nullptr, window_logic::IsStopOnRequest(error));
        const QString text =
            QString::fromStdString(window_logic::RunFailureMessage(error, settings));
        // A stop the user asked for is no failure.
        if (window_logic::IsStopOnRequest(error))
            showMessage(over, text);
        else
            showErrorReport(over, text);
    } catch (...) {
        ended();
        statusWindow_->showRunEnd(nullptr);
        throw;
    }
}

void MainWindow::setRow(int row, const DestinationEntry& entry) {
    // Cell by cell, so the highlighted row stays where it is.
    DestinationList changed = grid_.list();
    window_logic::ReplaceDestination(changed, row, entry);
    for (int col = 0; col < kDestColumns; ++col)
        grid_.setCell(col, row, changed.Cell(col, row));
}

void MainWindow::showAbout() {
    aboutBox_->exec();
}

void MainWindow::showHelp() {
    helpWindow_->openContents(helpFile_);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (running_) {
        // The run stops behind its current entry; the user closes again then.
        statusWindow_->requestStop();
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty() || running_)
        return;
    logFileEdit_->setText(file);
    event->acceptProposedAction();
}

QString MainWindow::droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().isEmpty() || !data->urls().first().isLocalFile())
        return {};
    return QDir::toNativeSeparators(data->urls().first().toLocalFile());
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // In the list, Enter and F2 edit the highlighted destination and Delete
    // deletes it.
    if (focusWidget() == destinationGrid_ && event->modifiers() == Qt::NoModifier) {
        if (enter || event->key() == Qt::Key_F2) {
            runHandler(this, [this] { editDestination(); });
            return;
        }
        if (event->key() == Qt::Key_Delete) {
            runHandler(this, [this] { deleteDestination(); });
            return;
        }
    }
    // Enter presses Start, the default button, unless a button has the focus.
    if (enter && !qobject_cast<QPushButton*>(focusWidget())) {
        startButton_->animateClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::rebuildNetNameList() {
    const std::vector<std::string> names = window_logic::NetNames(grid_.list());
    for (std::size_t i = 0; i < names.size(); ++i)
        netNameCombo_->setItem(static_cast<int>(i), names[i]);
}

void MainWindow::showCount() {
    destinationCountLabel_->setText(
        QString::fromStdString(window_logic::CountCaption(grid_.count())));
}

}  // namespace kuravel::ui
