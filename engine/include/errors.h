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
    // A run stopped on request at an entry boundary, everything before it
    // kept: 128 and the number of the signal that asked for it, as a shell
    // reports a program ended by that signal.
    kHungUp = 129,       // SIGHUP
    kInterrupted = 130,  // SIGINT
    kTerminated = 143,   // SIGTERM
};

// What ended a run.
enum class Failure {
    kDataFileMissing,     // file(): the data file that cannot be opened
    kDataFileBadLine,     // file(), line(): a board map line that is not two numbers
    kTooManyMailOptions,  // file(): a 21st mail option line
    // file(), line(): the source or destination net ID line holds only
    // blanks (line() its physical line), or the file ends before it (line() 0)
    kSourceNetIdMissing,
    kDestNetIdMissing,
    kScriptWriteFailed,  // file(): the script; a write did not reach it
    kInputOutput,        // file(), systemError(), detail() (what to do, or empty): anything else
    kHistory,  // file() (the history), systemError(), detail(): it cannot be read or written
    // file() (the history), detail(): empty, damaged or of an earlier layout
    // beside a script that holds entries; --rebuild-history makes it again
    kHistoryUnusable,
    kScriptReplaced,  // file(): the script was deleted or replaced while the run wrote it
    kScriptInUse,     // file(): another run holds the script
    kSameFile,        // file(): the script is the log or the data file
    kNotRegularFile,  // file(): a log or data file that is a folder, device or pipe
    kHostProfile,     // file(), line(), detail(): a host profile that is faulty or not found
    // The run stopped on request (RunObserver::stopRequested) at an entry
    // boundary; what it forwarded up to there is kept and recorded.
    kStoppedByHangUp,
    kStoppedByInterrupt,
    kStoppedByTerminate,
};

struct RunResult;

// The one mapping from failures to exit statuses. Exit statuses 1 and 2 end
// the window program after its message; 3 is reported and it goes on.
ExitCode ExitCodeOf(Failure failure);
// The exit status of a run that went to the end of the log: 2 when messages
// were left out for a faulty directive line, so that a caller learns of it.
ExitCode ExitCodeOf(const RunResult& result);

// A run's failure, with what the front ends need to tell the user about it.
class RunError : public std::runtime_error {
  public:
    RunError(Failure failure, std::filesystem::path file, std::int64_t line = 0,
             int systemError = 0, std::string detail = {});

    Failure failure() const { return failure_; }
    ExitCode exitCode() const { return ExitCodeOf(failure_); }
    const std::filesystem::path& file() const { return file_; }
    std::int64_t line() const { return line_; }  // 1-based; 0 where no line is meant
    // The system's error code (platform_file.h), or 0.
    int systemError() const { return systemError_; }
    const std::string& detail() const { return detail_; }  // the library's words, or empty

  private:
    Failure failure_;
    std::filesystem::path file_;
    std::int64_t line_;
    int systemError_;
    std::string detail_;
};

// The system's text for one of its error codes.
std::string SystemReason(int error);

}  // namespace kuravel
