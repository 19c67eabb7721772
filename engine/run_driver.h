#pragma once

#include "run_state.h"

namespace kuravel {

// The run: opens the upload script, loads the data file, walks the log and
// brings the gauge to 100. Whatever way it ends, the script is flushed and
// both files are closed before it returns or throws.
void MainSequence(RunState& s);

// Walks the log from its first line to its end.
void ProcessLog(RunState& s);

}  // namespace kuravel
