#pragma once

#include "errors.h"
#include "run.h"
#include "terminal_progress.h"

namespace kuravel::cli {

// What kuravel-run's run reports to and asks of: the progress goes to the
// terminal, and a stop is asked for once one of the signals caught by
// platform::catchStopSignals() has come.
class CommandObserver : public RunObserver {
  public:
    explicit CommandObserver(TerminalProgress& progress) : progress_(progress) {}

    void progress(int percent) override { progress_.progress(percent); }
    void bytesRead(std::int64_t bytes) override { progress_.bytesRead(bytes); }
    Stop stopRequested() override;

  private:
    TerminalProgress& progress_;
};

// The exit status of a stopped run when a stop was asked for (kDone when
// none was): a run that waited on a file then ends with an error of the
// interrupted call, and ends as a stopped run all the same.
ExitCode StoppedExitCode();

}  // namespace kuravel::cli
