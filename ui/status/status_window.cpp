/*
 * Drives one window through a run that holds the user-interface thread. showRun clears what the
 * last run left and opens the window, the run then calls back through progress, messageDecided and
 * stopRequested, and showRunEnd gives the buttons back. Clicks and keys reach the window in
 * between through lookAtInput, which handles waiting events from inside progress and
 * stopRequested. running_ decides whether closing hides the window or asks the run to stop, and
 * rows_ carries the decided messages to the report table.
 */
#include "status_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "../toolkit/elided_label.h"
#include "../toolkit/fonts.h"
#include "../toolkit/gauge.h"
#include "../toolkit/glyphs.h"
#include "../toolkit/layout.h"
#include "../toolkit/mnemonic.h"
#include "../toolkit/modeless.h"
#include "../toolkit/sjis_text.h"
#include "../ui_texts.h"
#include "report_table.h"

namespace kuravel::ui {

namespace {

// The size it opens in, and the position when it has no owner to stand beside.
constexpr WindowPlace kWindow = {266, 112, 461, 274};
// Between the main window's frame and this one's.
constexpr int kGap = 8;
// How often the run lets the user's input through.
constexpr auto kInputEvery = std::chrono::milliseconds(50);

// A sunken box holding a caption and the label of a file.
QFrame* fileBox(QWidget* parent, const char* name, QLabel* caption, QLabel* file) {
    auto* frame = named(new QFrame(parent), name);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* layout = new QVBoxLayout(frame);
    // Adding the labels to the layout makes them children of the frame, so callers may create them
    // without a parent.
    layout->addWidget(caption);
    layout->addWidget(file);
    return frame;
}

}  // namespace

StatusWindow::StatusWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(shown(texts::kResultCaption));
    setFont(systemFont(17));

    logFileCaption_ = named(new QLabel(shown(texts::kLogFileName)), "logFileCaption");
    logFileLabel_ = named(new ElidedLabel, "logFileLabel");
    logFileFrame_ = fileBox(this, "logFileFrame", logFileCaption_, logFileLabel_);
    scriptFileCaption_ = named(new QLabel(shown(texts::kOutFileName)), "scriptFileCaption");
    scriptFileLabel_ = named(new ElidedLabel, "scriptFileLabel");
    scriptFileFrame_ = fileBox(this, "scriptFileFrame", scriptFileCaption_, scriptFileLabel_);
    gauge_ = named(new Gauge(this), "gauge");
    gauge_->setMinimumHeight(29);
    logEncodingLabel_ = named(new QLabel(this), "logEncodingLabel");
    reportButton_ = named(new QPushButton(withMnemonic(shown(texts::kReportButton), 'R'), this),
                          "reportButton");
    reportButton_->setEnabled(false);
    connect(reportButton_, &QPushButton::clicked, this, &StatusWindow::showReport);
    stopButton_ =
        named(new QPushButton(glyphs::cancel(), withMnemonic(shown(texts::kStop), 'T'), this),
              "stopButton");
    stopButton_->setEnabled(false);
    connect(stopButton_, &QPushButton::clicked, this, &StatusWindow::requestStop);
    closeButton_ =
        named(new QPushButton(glyphs::closedDoor(), withMnemonic(shown(texts::kClose), 'C'), this),
              "closeButton");
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    // Without a Qt parent the table belongs to the unique_ptr alone; a parent would delete it as
    // well.
    reportTable_ = std::make_unique<ReportTable>(nullptr);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(logEncodingLabel_, 1);
    buttons->addWidget(reportButton_);
    buttons->addWidget(stopButton_);
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(logFileFrame_);
    layout->addWidget(scriptFileFrame_);
    layout->addWidget(gauge_);
    layout->addStretch(1);
    layout->addLayout(buttons);
    for (QPushButton* button : {reportButton_, stopButton_, closeButton_})
        keepAtLeast(button, 89, 33);
    // Has to follow keepAtLeast, because the layout's minimum counts the buttons' minimum sizes.
    // The 0 leaves the height as the layout asks for it.
    setMinimumSize(layout->minimumSize().expandedTo(QSize(360, 0)));
    placeWindow(this, kWindow);
}

// Defined here, where ReportTable is a complete type: the header only declares it, and unique_ptr
// needs the whole class to delete it.
StatusWindow::~StatusWindow() = default;

void StatusWindow::showRun(const QString& logFile, const QString& scriptFile) {
    // A new object rather than an emptied one: rows are shared, so another holder of the former
    // run's rows keeps them unchanged.
    rows_ = std::make_shared<ReportRows>();
    stop_.reset();
    // From here until showRunEnd the window refuses to close, so a run that fails has to reach
    // showRunEnd too.
    running_ = true;
    reportButton_->setEnabled(false);
    closeButton_->setEnabled(false);
    stopButton_->setEnabled(true);
    reportTable_->clear();
    logEncodingLabel_->clear();
    gauge_->setProgress(0);
    logFileLabel_->setPath(logFile);
    scriptFileLabel_->setPath(scriptFile);
    if (!placed_)
        placeBesideOwner();
    showModeless(this);
    // The first look comes at the run's first chance to stop.
    lastLook_ = {};
}

void StatusWindow::progress(int percent) {
    gauge_->setProgress(percent);
    lookAtInput();
}

void StatusWindow::messageDecided(const MessageOutcome& outcome) {
    // Needs the rows made by showRun; showRunEnd may have dropped those of an earlier run.
    rows_->add(outcome);
}

RunObserver::Stop StatusWindow::stopRequested() {
    // Looking first lets a click that is handled in this very call count in the answer below.
    lookAtInput();
    return stop_.answer();
}

void StatusWindow::requestStop() {
    // Outside a run there is nothing to stop. Disabling the button shows that the request was
    // taken; showRun enables it again.
    if (running_) {
        stop_.request();
        stopButton_->setEnabled(false);
    }
}

void StatusWindow::lookAtInput() {
    const auto now = std::chrono::steady_clock::now();
    // With calls at 0, 30 and 60 ms, the first and the third look at the input and the second
    // returns here.
    if (now - lastLook_ < kInputEvery)
        return;
    // Set before the events are handled, so that a call arriving from within one of them returns
    // above until the interval is over.
    lastLook_ = now;
    // Slots and event handlers run inside this call, on the run's own stack: requestStop and
    // closeEvent can both happen before it returns.
    QCoreApplication::processEvents();
}

void StatusWindow::showRunEnd(const RunResult* result, bool rowsWhole) {
    running_ = false;
    stopButton_->setEnabled(false);
    closeButton_->setEnabled(true);
    // With a result the rows stay, whatever rowsWhole says. Without one they stay if rowsWhole is
    // true and are dropped otherwise, which also keeps the report button disabled.
    if (rows_)
        rows_->finish();
    if (result != nullptr) {
        std::string text(result->logEncoding == TextEncoding::kUtf8 ? texts::kLogEncodingUtf8
                                                                    : texts::kLogEncodingShiftJis);
        if (result->replacedCharacters > 0) {
            text += texts::kReplacedOpen;
            text += std::to_string(result->replacedCharacters);
            text += texts::kReplacedClose;
        }
        logEncodingLabel_->setText(shown(text));
    } else if (!rowsWhole) {
        rows_.reset();
    }
    reportButton_->setEnabled(rows_ != nullptr);
}

void StatusWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open while the run still reports to it. The user closes
    // it again after showRunEnd.
    if (running_) {
        requestStop();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void StatusWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Goes through closeEvent, so Escape follows the same rule as the frame's close box.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StatusWindow::showReport() {
    if (rows_)
        reportTable_->showRows(rows_);
}

void StatusWindow::placeBesideOwner() {
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    // placed_ stays false here, so the next showRun tries again. Once it is set, later runs leave
    // the window where the user put it.
    if (!owner || !owner->isVisible())
        return;
    placed_ = true;
    const QRect main = owner->frameGeometry();
    QScreen* screen = owner->screen();
    const QRect area = screen ? screen->availableGeometry() : main;
    const QSize border = frameGeometry().size() - size();
    // Before the first showing the frame may not be known and the border comes out empty; a guess
    // of 8 by 34 pixels stands in for it.
    const QSize frame = size() + (border.isEmpty() ? QSize(8, 34) : border);
    // Right of it, else left of it, else below it, else over its right part.
    QPoint at(main.right() + 1 + kGap, main.top());
    if (at.x() + frame.width() > area.right() + 1)
        at.setX(main.left() - kGap - frame.width());
    if (at.x() < area.left()) {
        at = QPoint(main.left(), main.bottom() + 1 + kGap);
        if (at.y() + frame.height() > area.bottom() + 1)
            at = QPoint(area.right() + 1 - frame.width(), main.top());
    }
    // The places tried above check one edge each; this brings the frame inside the area on all
    // sides.
    move(fittedInto(QRect(at, frame), area).topLeft());
}

}  // namespace kuravel::ui
