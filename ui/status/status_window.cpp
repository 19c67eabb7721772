/*
 * Shows one run from start to end and keeps its messages for the report table. A run goes through
 * showRun(), which makes a fresh row store, then progress() and messageDecided() while it works,
 * then showRunEnd(), which closes the store and enables the report button. The store is shared
 * with the table, so rows on display stay alive on their own count.
 */
#include "status_window.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "../toolkit/fonts.h"
#include "../toolkit/gauge.h"
#include "../toolkit/glyphs.h"
#include "../toolkit/layout.h"
#include "../toolkit/modeless.h"
#include "../toolkit/sjis_text.h"
#include "../ui_texts.h"
#include "report_table.h"

namespace kuravel::ui {

namespace {

// Laid out for a frame 469 by 308 pixels: the client area is that less the
// frame of 4 pixels on each side and a caption of 26.
constexpr WindowPlace kWindow = {266, 112, 461, 274};

// The names are the object names the constructor gives the controls, so a rename has to be made in
// both places. Frames, gauge and close button end at the same right edge: 12 + 437 and 360 + 89
// are both 449.
constexpr ControlPlace kControls[] = {
    {"logFileFrame", 12, 9, 437, 80},
    {"logFileCaption", 20, 19, 140, 24},
    {"logFileLabel", 20, 53, 285, 24},
    {"scriptFileFrame", 12, 100, 437, 80},
    {"scriptFileCaption", 20, 108, 140, 24},
    {"scriptFileLabel", 20, 142, 285, 24},
    {"gauge", 12, 188, 437, 29},
    {"logEncodingLabel", 12, 240, 240, 24},
    {"reportButton", 262, 235, 89, 33},
    {"closeButton", 360, 235, 89, 33},
};

// A sunken box drawn around labels; it holds none of them.
QFrame* sunkenBox(QWidget* parent, const char* name) {
    auto* frame = named(new QFrame(parent), name);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // The box is a sibling of the labels, not their parent, so mouse events over it are passed on
    // to the window.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    return frame;
}

// A label of fixed size: a longer text is cut at its edge on the screen.
QLabel* fixedLabel(QWidget* parent, const QString& text, const char* name) {
    auto* label = named(new QLabel(text, parent), name);
    label->setWordWrap(false);
    return label;
}

}  // namespace

StatusWindow::StatusWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(shown(texts::kResultCaption));
    setFont(systemFont(17));

    // Each box is created before its labels: Qt stacks later siblings on top, so the labels are
    // drawn over the box.
    logFileFrame_ = sunkenBox(this, "logFileFrame");
    logFileCaption_ = fixedLabel(this, shown(texts::kLogFileName), "logFileCaption");
    logFileLabel_ = fixedLabel(this, QString(), "logFileLabel");
    scriptFileFrame_ = sunkenBox(this, "scriptFileFrame");
    scriptFileCaption_ = fixedLabel(this, shown(texts::kOutFileName), "scriptFileCaption");
    scriptFileLabel_ = fixedLabel(this, QString(), "scriptFileLabel");
    gauge_ = named(new Gauge(this), "gauge");
    logEncodingLabel_ = fixedLabel(this, QString(), "logEncodingLabel");
    reportButton_ = named(new QPushButton(shown(texts::kReportButton), this), "reportButton");
    // Stays disabled until showRunEnd(), so the table is not opened on rows that are still being
    // added.
    reportButton_->setEnabled(false);
    connect(reportButton_, &QPushButton::clicked, this, &StatusWindow::showReport);
    closeButton_ =
        named(new QPushButton(glyphs::closedDoor(), shown(texts::kClose), this), "closeButton");
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    reportTable_ = new ReportTable(this);
    placeControls(this, kControls);
    placeWindow(this, kWindow);
}

void StatusWindow::showRun(const QString& logFile, const QString& scriptFile) {
    // Each run gets its own store. The table may still share the previous one, and its clear()
    // below gives that share up, so two reports are not held in memory during the run.
    rows_ = std::make_shared<ReportRows>();
    reportButton_->setEnabled(false);
    reportTable_->clear();
    logEncodingLabel_->clear();
    gauge_->setProgress(0);
    logFileLabel_->setText(logFile);
    scriptFileLabel_->setText(scriptFile);
    // Comes last, so that the window is first painted with the new file names and the gauge at 0.
    showModeless(this);
}

void StatusWindow::progress(int percent) {
    gauge_->setProgress(percent);
}

// Needs a showRun() before it: rows_ is not checked for null here.
void StatusWindow::messageDecided(const MessageOutcome& outcome) {
    rows_->add(outcome);
}

void StatusWindow::showRunEnd(const RunResult* result) {
    // No rows come after this point, so the chunks readied ahead and their threads can go. The
    // check covers a call without a preceding showRun().
    if (rows_)
        rows_->finish();
    if (result != nullptr) {
        std::string text(result->logEncoding == TextEncoding::kUtf8 ? texts::kLogEncodingUtf8
                                                                    : texts::kLogEncodingShiftJis);
        // The count is put between two fixed texts only when something was replaced; with 3
        // replaced characters the label reads encoding, opening text, "3", closing text. The
        // pieces are joined as bytes and converted once by shown().
        if (result->replacedCharacters > 0) {
            text += texts::kReplacedOpen;
            text += std::to_string(result->replacedCharacters);
            text += texts::kReplacedClose;
        }
        logEncodingLabel_->setText(shown(text));
    }
    // Enabled after a failed run as well; the encoding label then stays empty, as showRun() left
    // it.
    reportButton_->setEnabled(true);
}

void StatusWindow::showReport() {
    if (rows_)
        reportTable_->showRows(rows_);
}

}  // namespace kuravel::ui
