#pragma once

#include <cstdint>
#include <filesystem>

#include "run.h"

// Making a script's forwarding history again from the script itself, for a
// history that was lost, emptied or damaged, or made by an earlier version.

namespace kuravel {

struct RebuiltHistory {
    std::int64_t entries = 0;  // the messages the history now holds
    // The script ends in the beginning of an entry that a run did not
    // finish: the history says so, and the next run cuts it off.
    bool cutEntryAtEnd = false;
};

// Reads every whole entry of the script (written in `format`) and puts the
// history in the place of the old one, which is replaced whole once the new
// one is complete: the key of each entry's message, and the script's state
// behind its last whole entry. The script is locked meanwhile, as a run
// locks it. Throws RunError: Failure::kScriptInUse, Failure::kInputOutput
// (also for a script that does not exist), Failure::kHistory.
RebuiltHistory RebuildHistory(const std::filesystem::path& script, ScriptFormat format);

}  // namespace kuravel
