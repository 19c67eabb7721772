#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform_file.h"

namespace kuravel::cli {

// Where --report writes: a file, created or emptied when it is opened, or
// standard output for "-". Text is collected and written in large pieces.
// Failures throw RunError (Failure::kInputOutput) naming the file.
class ReportOutput {
  public:
    explicit ReportOutput(const std::filesystem::path& path);
    ~ReportOutput();
    ReportOutput(const ReportOutput&) = delete;
    ReportOutput& operator=(const ReportOutput&) = delete;

    static bool isStandardOutput(const std::filesystem::path& path) { return path == "-"; }

    void write(std::string_view text);
    // Writes out what is collected and closes the file.
    void close();

  private:
    void flush();

    std::filesystem::path path_;
    bool standardOutput_;
    platform::File file_;
    std::string pending_;
    bool closed_ = false;
};

}  // namespace kuravel::cli
