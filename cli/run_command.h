#pragma once

#include "arguments.h"
#include "run_state.h"

namespace kuravel::cli {

// Runs the list form or the data form of the command on s, whose host is
// already set. Throws UsageError for a NET that no destination has, and the
// run's FatalError and IoError.
void RunCommand(const Command& command, RunState& s);

}  // namespace kuravel::cli
