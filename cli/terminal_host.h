#pragma once

#include <string_view>

#include "run_host.h"

namespace kuravel::cli {

// The run's host on a terminal: the result goes to standard output and the
// gauge, when wanted, is a percentage redrawn in place on standard error.
// Texts come as Shift-JIS and leave as UTF-8.
class TerminalHost : public RunHost {
  public:
    explicit TerminalHost(bool showProgress) : showProgress_(showProgress) {}

    void setProgress(int percent) override;
    void showResult(std::string_view sjisMessage) override;

    // Ends the progress line, so that what follows on the terminal starts on
    // a line of its own.
    void endProgressLine();

  private:
    bool showProgress_;
    bool lineOpen_ = false;
};

}  // namespace kuravel::cli
