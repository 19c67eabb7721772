#pragma once

#include <QString>
#include <QWidget>

#include <memory>

#include "report_rows.h"
#include "run.h"

class QFrame;
class QLabel;
class QPushButton;

namespace kuravel::ui {

using window_logic::ReportRows;

class Gauge;
class ReportTable;

// The status window: the log file and the upload script of a run, and the
// run's progress, which it takes as the run's observer. 閉じる and the
// frame's close box hide it.
class StatusWindow : public QWidget, public RunObserver {
    Q_OBJECT

  public:
    explicit StatusWindow(QWidget* parent);

    // Shows the files of the run about to start, the gauge at 0, and brings
    // the window to the front, painted: the run holds the thread from then
    // on, and only the gauge paints.
    void showRun(const QString& logFile, const QString& scriptFile);

    // The gauge, painted at once.
    void progress(int percent) override;
    // Keeps the row of every message for the report table, undecoded: the
    // run waits for this call.
    void messageDecided(const MessageOutcome& outcome) override;

    // The run has ended: shows the log's encoding, and the report button
    // offers the rows kept. Without a result (the run failed) the rows up to
    // the failure are offered.
    void showRunEnd(const RunResult* result);

  private:
    void showReport();

    QFrame* logFileFrame_;
    QLabel* logFileCaption_;
    QLabel* logFileLabel_;
    QFrame* scriptFileFrame_;
    QLabel* scriptFileCaption_;
    QLabel* scriptFileLabel_;
    Gauge* gauge_;
    QLabel* logEncodingLabel_;
    QPushButton* reportButton_;
    QPushButton* closeButton_;
    ReportTable* reportTable_;
    std::shared_ptr<ReportRows> rows_;  // the report of the last run
};

}  // namespace kuravel::ui
