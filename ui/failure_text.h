#pragma once

#include <QString>

#include "errors.h"
#include "run.h"

// What the windows tell the user about a failure, in Japanese: the file by its
// role and name, what could not be done with it, and the system's reason.
namespace kuravel::ui {

// What the program was doing with a file when it failed.
enum class FileAction { kRead, kWrite };

// The system's reason for one of its error codes (platform_file.h): the
// Japanese text and, after it in brackets, the system's own. A code without
// a Japanese text shows the system's alone.
QString systemReasonText(int errorNumber);

// The message of a failed run. The program's own failures (the data file, an
// origin line, the script's write) keep the program's messages; any other
// failure names the run's file it concerns: the log and the data file could
// not be read, the script not written.
QString runFailureText(const RunError& error, const RunSettings& settings);

// The message of a destination list file that could not be read or written.
QString listFileFailureText(const RunError& error, FileAction action);

}  // namespace kuravel::ui
