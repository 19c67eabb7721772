#include "errors.h"

#include <utility>

#include "platform_file.h"

namespace kuravel {

namespace {

std::string describe(Failure failure, const std::filesystem::path& file, std::int64_t line,
                     int systemError) {
    // UTF-8 on every system (string() would fail on Windows for a name
    // outside the ANSI code page).
    const std::u8string name = file.u8string();
    std::string text(name.begin(), name.end());
    if (line > 0)
        text += "(" + std::to_string(line) + ")";
    if (systemError != 0)
        text += ": " + SystemReason(systemError);
    return text + " [failure " + std::to_string(static_cast<int>(failure)) + "]";
}

}  // namespace

ExitCode ExitCodeOf(Failure failure) {
    switch (failure) {
        case Failure::kDataFileMissing:
        case Failure::kDataFileBadLine:
        case Failure::kTooManyMailOptions:
            return ExitCode::kDataFile;
        case Failure::kBadOriginLine:
        case Failure::kScriptWriteFailed:
            return ExitCode::kLogOrScript;
        case Failure::kInputOutput:
            return ExitCode::kInputOutput;
    }
    return ExitCode::kInternal;
}

RunError::RunError(Failure failure, std::filesystem::path file, std::int64_t line, int systemError)
    : std::runtime_error(describe(failure, file, line, systemError)),
      failure_(failure),
      file_(std::move(file)),
      line_(line),
      systemError_(systemError) {}

std::string SystemReason(int error) {
    return platform::errorText(error);
}

}  // namespace kuravel
