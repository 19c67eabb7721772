#pragma once

#include <chrono>
#include <memory>

#include <QString>
#include <QWidget>

#include "report_rows.h"
#include "run.h"
#include "run_start.h"

class QFrame;
class QLabel;
class QPushButton;

namespace kuravel::ui {

using window_logic::ReportRows;

class ElidedLabel;
class Gauge;
class ReportTable;

// The status window: the log file and the upload script of a run, and the
// run's progress, which it takes as the run's observer. While a run goes on,
// 中止 (or Escape, or the frame's close box) stops it behind a whole entry;
// otherwise 閉じる, Escape and the close box hide the window. It opens beside
// the window that starts the run.
class StatusWindow : public QWidget, public RunObserver {
    Q_OBJECT

  public:
    explicit StatusWindow(QWidget* parent);
    ~StatusWindow() override;

    // Shows the files of the run about to start, the gauge at 0, and brings
    // the window to the front, painted: the run holds the thread from then
    // on, and only the gauge and the stop button take part.
    void showRun(const QString& logFile, const QString& scriptFile);

    // The gauge, painted at once.
    void progress(int percent) override;
    // Keeps the row of every message for the report table, undecoded: the
    // run waits for this call.
    void messageDecided(const MessageOutcome& outcome) override;
    // Lets the stop button be pressed now and then, and answers whether it was.
    Stop stopRequested() override;
    void requestStop();

    // The run has ended: shows the log's encoding, and the report button
    // offers the rows kept. Without a result (the run failed) there is no
    // report to offer, unless the rows up to where it stopped are whole
    // (rowsWhole: a stop the user asked for).
    void showRunEnd(const RunResult* result, bool rowsWhole = false);

    ReportTable* reportTable() const { return reportTable_.get(); }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void showReport();
    // Beside the window that started the run, on its screen, the first time.
    void placeBesideOwner();
    // Handles what the user did since the last look, at most every few
    // milliseconds while the run holds the thread.
    void lookAtInput();

    QFrame* logFileFrame_;
    QLabel* logFileCaption_;
    ElidedLabel* logFileLabel_;
    QFrame* scriptFileFrame_;
    QLabel* scriptFileCaption_;
    ElidedLabel* scriptFileLabel_;
    Gauge* gauge_;
    QLabel* logEncodingLabel_;
    QPushButton* reportButton_;
    QPushButton* stopButton_;
    QPushButton* closeButton_;
    // An ordinary window of its own, not kept in front of this one.
    std::unique_ptr<ReportTable> reportTable_;
    std::shared_ptr<ReportRows> rows_;  // the report of the last run
    window_logic::RunStop stop_;
    bool running_ = false;
    bool placed_ = false;
    std::chrono::steady_clock::time_point lastLook_;
};

}  // namespace kuravel::ui
