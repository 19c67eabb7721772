/*
 * Turns a run's failure into what a user sees: one line of text and an exit status. RunError
 * builds its text through describe when it is constructed, so what() is ready wherever it is
 * caught. A run that ends without throwing gets its status from the RunResult overload instead.
 */
#include "errors.h"

#include <utility>

#include "platform_file.h"
#include "run.h"

namespace kuravel {

namespace {

std::string describe(Failure failure, const std::filesystem::path& file, std::int64_t line,
                     int systemError, const std::string& detail) {
    // UTF-8 on every system (string() would fail on Windows for a name
    // outside the ANSI code page).
    const std::u8string name = file.u8string();
    // Appended piece by piece: for "literal" + a temporary string GCC 12 may
    // see no bound for the copy and warn (-Wstringop-overflow, -overread).
    std::string text(name.begin(), name.end());
    if (line > 0)
        text.append("(").append(std::to_string(line)).append(")");
    if (systemError != 0)
        text.append(": ").append(SystemReason(systemError));
    if (!detail.empty())
        text.append(": ").append(detail);
    // The number is the enumerator's position in Failure, so inserting or reordering enumerators
    // changes the numbers users see.
    return text.append(" [failure ").append(std::to_string(static_cast<int>(failure))).append("]");
}

}  // namespace

ExitCode ExitCodeOf(Failure failure) {
    switch (failure) {
        case Failure::kDataFileMissing:
        case Failure::kDataFileBadLine:
        case Failure::kTooManyMailOptions:
        case Failure::kSourceNetIdMissing:
        case Failure::kDestNetIdMissing:
            return ExitCode::kDataFile;
        case Failure::kScriptWriteFailed:
            return ExitCode::kLogOrScript;
        case Failure::kInputOutput:
        case Failure::kHistory:
        case Failure::kHistoryUnusable:
        case Failure::kScriptReplaced:
        case Failure::kScriptInUse:
        case Failure::kSameFile:
        case Failure::kNotRegularFile:
        case Failure::kHostProfile:
            return ExitCode::kInputOutput;
        case Failure::kStoppedByHangUp:
            return ExitCode::kHungUp;
        case Failure::kStoppedByInterrupt:
            return ExitCode::kInterrupted;
        case Failure::kStoppedByTerminate:
            return ExitCode::kTerminated;
    }
    // Reached by a failure that no case names. With no default label, a compiler that checks
    // switches over enums can point out an enumerator left out above.
    return ExitCode::kInternal;
}

// A run can finish and still not report kDone: a single faulty origin line is enough for
// kLogOrScript.
ExitCode ExitCodeOf(const RunResult& result) {
    return result.badOriginLines.empty() ? ExitCode::kDone : ExitCode::kLogOrScript;
}

// The base is initialised first, so describe reads file and detail before they are moved into the
// members.
RunError::RunError(Failure failure, std::filesystem::path file, std::int64_t line, int systemError,
                   std::string detail)
    : std::runtime_error(describe(failure, file, line, systemError, detail)),
      failure_(failure),
      file_(std::move(file)),
      line_(line),
      systemError_(systemError),
      detail_(std::move(detail)) {}

std::string SystemReason(int error) {
    return platform::errorText(error);
}

}  // namespace kuravel
