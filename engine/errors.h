#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace kuravel {

// The program's exit statuses, for both front ends.
enum class ExitCode : int {
    kDone = 0,
    kDataFile = 1,     // the forwarding data file is missing or faulty
    kLogOrScript = 2,  // a malformed origin line in the log, a failed write to the script
    kInputOutput = 3,  // any other input/output failure
    kUsage = 64,       // the command line is not understood (kuravel-run)
    kInternal = 70,    // an error the program did not foresee
};

// What ended a run.
enum class Failure {
    kDataFileMissing,     // file(): the data file that cannot be opened
    kDataFileBadLine,     // file(), line(): a board map line that is not two numbers
    kTooManyMailOptions,  // file(): a 21st mail option line
    kBadOriginLine,       // file() (the log), line(): an origin line of the wrong form
    kScriptWriteFailed,   // file(): the script; a write did not reach it
    kInputOutput,         // file(), systemError(): anything else that failed
};

// The one mapping from failures to exit statuses. Exit statuses 1 and 2 end
// the window program after its message; 3 is reported and it goes on.
ExitCode ExitCodeOf(Failure failure);

// A run's failure, with what the front ends need to tell the user about it.
class RunError : public std::runtime_error {
  public:
    RunError(Failure failure, std::filesystem::path file, std::int64_t line = 0,
             int systemError = 0);

    Failure failure() const { return failure_; }
    ExitCode exitCode() const { return ExitCodeOf(failure_); }
    const std::filesystem::path& file() const { return file_; }
    std::int64_t line() const { return line_; }  // 1-based; 0 where no line is meant
    int systemError() const {
        return systemError_;
    }  // the system's error code (platform_file.h), or 0

  private:
    Failure failure_;
    std::filesystem::path file_;
    std::int64_t line_;
    int systemError_;
};

// The system's text for one of its error codes.
std::string SystemReason(int error);

}  // namespace kuravel
