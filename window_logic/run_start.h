#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "destination_list.h"
#include "run.h"

// The start of a run from the main window's two boxes, and its stop from the
// status window.
namespace kuravel::window_logic {

// A run ready to go: its settings and the two files as the status window
// names them (UTF-8).
struct RunPlan {
    RunSettings settings;
    std::string logFileText;
    std::string scriptFileText;
};

// Why Start starts nothing: the box to put the focus in and the message.
struct StartRefusal {
    enum class Box { kLogFile, kDestination };
    Box box;
    std::string message;
};

// Start with the log file box's text (UTF-8, a file name of the system) and
// the destination box's text (Shift-JIS; nothing when it holds a character
// Shift-JIS cannot hold). A destination row without a format name keeps the
// format of previous, the run before.
std::variant<RunPlan, StartRefusal> PlanRun(const DestinationList& list,
                                            std::string_view logFileUtf8,
                                            const std::optional<std::string>& sjisNetName,
                                            const RunSettings& previous);

// The user's request to stop the run, asked at every entry boundary: the run
// then ends behind a whole entry, as an interrupt ends kuravel-run's.
class RunStop {
  public:
    void request() { requested_ = true; }
    void reset() { requested_ = false; }
    bool requested() const { return requested_; }
    RunObserver::Stop answer() const {
        return requested_ ? RunObserver::Stop::kInterrupt : RunObserver::Stop::kNone;
    }

  private:
    std::atomic<bool> requested_ = false;
};

}  // namespace kuravel::window_logic
