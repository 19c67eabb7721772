#pragma once

#include "arguments.h"
#include "run.h"

namespace kuravel::cli {

// Runs the list form or the data form of the command. Throws UsageError for
// a NET that no destination has, and the run's RunError.
RunResult RunCommand(const Command& command, RunObserver& observer);

}  // namespace kuravel::cli
