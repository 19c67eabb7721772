#pragma once

#include <string_view>

#include "run.h"

namespace kuravel::cli {

// The run's progress on a terminal, when wanted: a percentage, or the bytes
// read of a log from standard input, redrawn in place on standard error.
class TerminalProgress : public RunObserver {
  public:
    explicit TerminalProgress(bool show) : show_(show) {}

    void progress(int percent) override;
    void bytesRead(std::int64_t bytes) override;

    // Ends the progress line, so that what follows on the terminal starts on
    // a line of its own.
    void endLine();

  private:
    bool show_;
    bool lineOpen_ = false;
};

}  // namespace kuravel::cli
