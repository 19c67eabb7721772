#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "report_rows.h"
#include "report_window.h"
#include "run.h"
#include "run_start.h"
#include "window.h"

namespace kuravel::win32ui {

// The status window: the log file and the upload script of a run and the
// run's progress, which it takes as the run's observer. The run holds the
// program's thread; now and then the observer passes the user's input on,
// so that 中止 (or Escape, or the close box) stops the run behind a whole
// entry. Otherwise 閉じる, Escape and the close box hide the window.
class StatusWindow : public Window, public RunObserver {
  public:
    explicit StatusWindow(HWND owner);

    // The files of the run about to start, the gauge at 0, the window in front.
    void showRun(const std::wstring& logFile, const std::wstring& scriptFile);
    void progress(int percent) override;
    // Keeps the row of every message for the report table, undecoded.
    void messageDecided(const MessageOutcome& outcome) override;
    Stop stopRequested() override;
    void requestStop();
    // The run has ended: the log's encoding is shown and 結果一覧 offers the
    // rows kept; without a result (the run failed) there is no report, unless
    // the rows are whole (rowsWhole: a stop the user asked for).
    void showRunEnd(const RunResult* result, bool rowsWhole = false);

  protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    // Beside the window that starts the run the first time, as far as the
    // screen allows.
    void placeBesideOwner();
    // The gauge and its percentage, painted at once.
    void showProgress(int percent);
    // The user's input since the last look, at most every few milliseconds.
    void lookAtInput();
    void close();

    HWND owner_;
    ReportWindow report_;
    std::shared_ptr<ReportRows> rows_;
    window_logic::RunStop stop_;
    bool running_ = false;
    bool placed_ = false;
    int shownPercent_ = -1;
    std::chrono::steady_clock::time_point lastLook_;
};

}  // namespace kuravel::win32ui
