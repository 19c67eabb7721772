#pragma once

#include <string>

#include "errors.h"
#include "run.h"

// What the windows tell the user about a failure, in Japanese (UTF-8): which
// file (and line) is wrong, the system's reason, and what to do. A failed run
// never ends the window program; the user mends the file and starts again.
namespace kuravel::window_logic {

// The system's reason for one of its error codes (platform_file.h): the
// Japanese text and, after it in brackets, the system's own. A code without a
// Japanese text shows the system's alone.
std::string SystemReasonText(int errorNumber);

// The message of a failed run: the program's own message where it has one,
// the file it concerns where that message does not name it, and what the
// user can do about it.
std::string RunFailureMessage(const RunError& error, const RunSettings& settings);

// A run that ended because the user asked it to stop.
bool IsStopOnRequest(const RunError& error);

// The message of a destination list file that could not be read or written.
enum class ListFileAction { kRead, kWrite };
std::string ListFileFailureMessage(const RunError& error, ListFileAction action);

}  // namespace kuravel::window_logic
