#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "destination_list.h"
#include "errors.h"
#include "history_rebuild.h"
#include "run.h"

// Making the forwarding history of a destination's script again from the
// script's own entries, from the destination list: the script of the
// highlighted row, the question asked first and what the user is told.
namespace kuravel::window_logic {

// The menu entry that offers it.
inline constexpr std::string_view kRebuildHistoryEntry = "回送記録の作り直し…";

// A rebuild ready to go once the user answers question with OK. scriptText
// names the script in messages (UTF-8).
struct RebuildPlan {
    std::filesystem::path script;
    ScriptFormat format = ScriptFormat::kWterm;
    std::string scriptText;
    std::string question;
};

// Why there is nothing to rebuild: the message.
struct RebuildRefusal {
    std::string message;
};

// The rebuild for the highlighted grid row (1 for the first destination, 0
// for none): its script is the row's output folder and PAD file name joined
// as a run joins them, read in the row's format; a row without a format name
// keeps previousFormat, the format of the run before, as a run does. A row
// without its script's names, or whose script does not exist yet, is refused.
std::variant<RebuildPlan, RebuildRefusal> PlanRebuild(const DestinationList& list,
                                                      int highlightedRow,
                                                      ScriptFormat previousFormat);

// What came of it: the message, and whether the history was made.
struct RebuildOutcome {
    bool rebuilt = false;
    std::string message;
};

// Makes the history (history_rebuild.h) and says how many messages it holds
// now and whether the next run cuts off an entry left unfinished, or why it
// could not be made.
RebuildOutcome RebuildPlannedHistory(const RebuildPlan& plan);

// The message of a rebuild that failed with error.
std::string RebuildFailureMessage(const RunError& error, const RebuildPlan& plan);

}  // namespace kuravel::window_logic
