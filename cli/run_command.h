#pragma once

#include <string>

#include "arguments.h"
#include "run.h"

namespace kuravel::cli {

// Runs the list form or the data form of the command. Throws UsageError for
// a NET that no destination has, and the run's RunError.
// With a report file, a row for every message goes there as the run finds
// it, after the column names.
RunResult RunCommand(const Command& command, RunObserver& observer);

// The --rebuild-history form: makes the script's history again and returns
// what to tell the user. Throws UsageError for a NET that no destination
// has, and RunError.
std::string RebuildHistoryOf(const Command& command);

// The --check form: the text that shows what the data file says. Throws the
// data file's RunError.
std::string CheckDataFile(const Command& command);

}  // namespace kuravel::cli
