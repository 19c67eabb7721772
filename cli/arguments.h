#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "run.h"

namespace kuravel::cli {

// A command line that is not one of the two forms, or a NET that no
// destination has. what() is UTF-8.
class UsageError : public std::runtime_error {
  public:
    explicit UsageError(const std::string& message, bool showUsage = true)
        : std::runtime_error(message), showUsage_(showUsage) {}

    // False when the command line is well formed and only its content is wrong.
    bool showUsage() const { return showUsage_; }

  private:
    bool showUsage_;
};

// What the command line asks for. Paths are the system's file names as
// given; NET is Shift-JIS, converted from the terminal's UTF-8 as text typed
// into the window would be.
struct Command {
    enum class Form { kHelp, kVersion, kList, kData, kCheck, kRebuildHistory };
    Form form = Form::kHelp;

    std::filesystem::path logFile;
    // kuravel-run [--list FILE] LOG NET; an empty listFile means the default.
    std::filesystem::path listFile;
    std::string netName;
    // kuravel-run --data FILE --out FILE [--format NAME] LOG
    std::filesystem::path dataFile;
    std::filesystem::path outFile;
    ScriptFormat format = ScriptFormat::kWterm;
    // kuravel-run --check --data FILE: the data file alone, loaded and shown.
    // kuravel-run --rebuild-history, with --out FILE [--format NAME] or with
    // [--list FILE] NET: the script's history made again from the script.

    // --log-encoding: nothing for auto.
    std::optional<TextEncoding> logEncoding;
    // --report: where the report of every message goes ("-": standard
    // output); empty for none.
    std::filesystem::path reportFile;
    // --dry-run: no file but the report is touched.
    bool dryRun = false;
    // --resend, in either form
    bool resend = false;
    // --host-profile FILE|NAME|none (UTF-8); without it the log chooses
    // the host profiles by their signatures.
    std::optional<std::string> hostProfile;

    // "-" as LOG reads standard input; as --out, writes the script to
    // standard output.
    bool logFromStandardInput() const { return logFile == kStandardStream; }
    bool scriptToStandardOutput() const {
        return form == Form::kData && outFile == kStandardStream;
    }
    static inline const std::filesystem::path kStandardStream = "-";
};

// args[0] is the program's name. Throws UsageError.
Command ParseArguments(std::span<const char* const> args);

// The usage lines (UTF-8), for --help; the first paragraph also follows a
// usage error.
const std::string& UsageText();

// "kuravel-run 0.9", for --version.
std::string VersionText();

}  // namespace kuravel::cli
