#pragma once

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

}  // namespace kuravel::cli
