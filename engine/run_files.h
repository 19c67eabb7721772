#pragma once

#include <optional>

#include "history/forwarding_history.h"
#include "run.h"
#include "script/text_file.h"

// What a run checks and settles about its files before it writes anything.

namespace kuravel {

// Before any file is opened: the log and the data file must be regular files
// (a pipe or a device would keep the run waiting or never end), and neither
// they nor the script's history may be the script itself. Names that do not
// exist are left to the opening that follows; a script of no name is refused
// here. Standard input and output, as log and script, are not looked at.
// Throws RunError (Failure::kNotRegularFile, Failure::kSameFile,
// Failure::kInputOutput).
void CheckRunFiles(const RunSettings& settings);

// The script as the history records it after a run: its length and a digest
// of its last bytes. Everything written must have been flushed.
CommittedScript RecordableState(const TextWriter& script);
// The same for the script's first `length` bytes.
CommittedScript RecordableStateAt(const TextWriter& script, std::int64_t length);

// Before a run appends to the script. When the history says that a run had
// begun to append and did not finish, and the script still holds what was
// recorded before it, whatever that run left behind it is cut off. Otherwise
// the script is left as it is (also where something was added behind a
// finished run's end), but for a Ctrl-Z in its last 128 bytes, where it is
// cut. Returns true when a script with content does not hold what the history
// recorded (emptied in part or edited since).
bool CutBackToRecorded(TextWriter& script, const std::optional<CommittedScript>& recorded);

}  // namespace kuravel
