#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace kuravel {

// A failure of input the program foresees. The front end shows message()
// (Shift-JIS bytes) with an OK button and ends the program with exitCode():
// 1 for a missing or faulty forwarding data file, 2 for a malformed origin
// line in the log or a failed write to the upload script. By the time it
// reaches the front end the run has flushed and closed its files.
class FatalError : public std::runtime_error {
  public:
    FatalError(std::string sjisMessage, int exitCode)
        : std::runtime_error("fatal error"),
          message_(std::move(sjisMessage)),
          exitCode_(exitCode) {}

    const std::string& message() const { return message_; }
    int exitCode() const { return exitCode_; }

  private:
    std::string message_;
    int exitCode_;
};

// Any other input/output failure. It ends the current run or handler; the
// program goes on. path() is the file's name as the program holds it
// (Shift-JIS), reason() the system's text for the failure.
class IoError : public std::runtime_error {
  public:
    IoError(std::string sjisPath, std::string reason)
        : std::runtime_error(sjisPath + ": " + reason),
          path_(std::move(sjisPath)),
          reason_(std::move(reason)) {}

    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

  private:
    std::string path_;
    std::string reason_;
};

// A write that did not reach the file (full disk, lost device). The upload
// script turns it into the FatalError of a failed write.
class WriteError : public IoError {
  public:
    using IoError::IoError;
};

}  // namespace kuravel
