/*
 * Turns the argument list into a checked Command, or throws UsageError. One option table drives
 * both the parsing and the option part of the help text, so the two stay in step. ParseArguments
 * first lets the generic parser split the line into option values and operands, then applies the
 * rules the table can't express: which options go together and how many operands each form takes.
 * Text is converted on the way, to a path, an encoding, a script format or Shift-JIS.
 */
#include "arguments.h"

#include <array>
#include <optional>

#include "cp932.h"
#include "option_parser.h"
#include "run.h"

namespace kuravel::cli {

namespace {

// The options of kuravel-run, by their places in kOptions.
enum Option : std::size_t {
    // The values index kOptions and ParsedCommandLine::values, so their order must be that of the
    // table's rows. Swapping two here alone would hand one option's value to another.
    kList,
    kData,
    kOut,
    kFormat,
    kLogEncoding,
    kReport,
    kDryRun,
    kCheck,
    kResend,
    kHostProfile,
    kHelp,
    kVersion,
    // Not an option: it gives kOptions its size and has to stay last.
    kOptionCount
};

// A row too many fails to compile, but a missing one does not: the array would end in an empty
// OptionSpec. Add the enumerator and its row together, at the same place.
constexpr std::array<OptionSpec, kOptionCount> kOptions = {{
    {"list", '\0', "FILE",
     "destination list file (default: kuravel.DAT beside the program);\n"
     "NET is the net name of the destination to forward to"},
    {"data", '\0', "FILE", "forwarding data file, instead of a destination from the list"},
    {"out", '\0', "FILE", "upload script to append to (created when missing)"},
    {"format", '\0', "NAME", "WTERM (default), XTERM, KTap or KTXKTBBS"},
    {"log-encoding", '\0', "NAME",
     "auto (default: UTF-8 when the log is, else Shift-JIS), sjis or utf-8"},
    {"report", '\0', "FILE",
     "write what became of every message to FILE (- for standard output),\n"
     "tab-separated UTF-8"},
    {"dry-run", '\0', "", "forward nothing: no file but the report is touched"},
    {"check", '\0', "", "with --data FILE alone: show what the data file says"},
    {"resend", '\0', "",
     "also forward the messages that the script's history has as forwarded\n"
     "(they are left out otherwise)"},
    {"host-profile", '\0', "PROFILE",
     "the host profile to read the log with, a .kvp file or the name of a\n"
     "shipped or user profile, or none; without it, each profile whose\n"
     "signature is in the log is used"},
    {"help", 'h', "", "show this text", true},
    {"version", '\0', "", "show the program's version", true},
}};

// Converts UTF-8 text to Shift-JIS; `what` names the argument in the message. Text with a
// character that Shift-JIS lacks is refused whole instead of being forwarded altered.
std::string sjis(std::string_view what, std::string_view utf8) {
    if (utf8.empty())
        throw UsageError(std::string(what) + " is empty");
    std::optional<std::string> converted = codec::cp932FromUtf8(utf8);
    if (!converted)
        throw UsageError(std::string(what) +
                         " cannot be written in Shift-JIS: " + std::string(utf8));
    return *std::move(converted);
}

// A path as given: the system's file name, whatever its bytes.
std::filesystem::path path(std::string_view what, std::string_view given) {
    // An empty path in Command means "not given" (the default list, no report), so an empty
    // argument must not get through as one.
    if (given.empty())
        throw UsageError(std::string(what) + " is empty");
    // As UTF-8, which the arguments are on Windows (a std::string is taken in
    // the ANSI code page there); elsewhere the bytes are kept as they are.
    return std::filesystem::path(std::u8string(given.begin(), given.end()));
}

// How a run is stopped from outside, and the exit statuses it then ends
// with (platform_process.h maps the Windows console's events to the signals).
#if defined(_WIN32)
constexpr std::string_view kStopRequests = "Ctrl-C, Ctrl-Break and closing the console";
constexpr std::string_view kStoppedBy = "closing the console, Ctrl-C and Ctrl-Break";
#else
constexpr std::string_view kStopRequests = "SIGINT, SIGTERM and SIGHUP";
// In the order of the statuses 129, 130 and 143 in the usage text, which are 128 plus the signal's
// number: 1, 2 and 15.
constexpr std::string_view kStoppedBy = "SIGHUP, SIGINT and SIGTERM";
#endif

}  // namespace

// Built on the first call and kept, so the reference stays valid. After a usage error main prints
// the text up to its first blank line, so the synopsis has to remain one unbroken paragraph at the
// top.
const std::string& UsageText() {
    static const std::string text =
        "usage: kuravel-run [--list FILE] LOG NET\n"
        "       kuravel-run --data FILE --out FILE [--format NAME] LOG\n"
        "       kuravel-run --check --data FILE\n"
        "\n"
        "Forwards the messages of the log LOG to one destination net and appends\n"
        "them to its upload script. --log-encoding, --report and --dry-run go with\n"
        "either form.\n"
        "\n" +
        OptionsHelp(kOptions) + "\n" + std::string(kStopRequests) +
        " end the run behind the entry\n"
        "being written; the next run on the same log goes on from there.\n"
        "\n"
        "Exit status: 0 done, 1 missing or faulty forwarding data file, 2 malformed\n"
        "origin line in the log or failed write to the script, 3 other input/output\n"
        "error (also the script's history, a host profile, a script another run\n"
        "holds, standard output), 64 usage error or unknown NET, 129, 130 and 143\n"
        "stopped by " +
        std::string(kStoppedBy) + ".\n";
    return text;
}

std::string VersionText() {
    return "kuravel-run " KURAVEL_VERSION;
}

Command ParseArguments(std::span<const char* const> args) {
    ParsedCommandLine given;
    try {
        // Skips the program's name. An empty args has none, and subspan(1) on it would be
        // undefined.
        given = ParseCommandLine(kOptions, args.subspan(args.empty() ? 0 : 1));
    } catch (const CommandLineError& e) {
        // Rethrown as UsageError, the type main answers with the synopsis and the usage status.
        throw UsageError(e.what());
    }
    Command command;
    // Comes before the checks below, so --help answers even where the options or operands given
    // with it would be refused.
    if (given.ended) {
        command.form = *given.ended == kVersion ? Command::Form::kVersion : Command::Form::kHelp;
        return command;
    }

    const std::vector<std::string>& operands = given.operands;
    if (given.given(kCheck)) {
        for (const Option other : {kList, kOut, kFormat, kLogEncoding, kReport, kDryRun}) {
            if (given.given(other))
                throw UsageError("--check takes --data FILE alone");
        }
        if (!given.given(kData))
            throw UsageError("--check needs --data FILE");
        if (!operands.empty())
            throw UsageError("--check reads no LOG");
        command.form = Command::Form::kCheck;
        // values[kData] can be dereferenced because its presence was checked above; the other
        // dereferences here rest on a given() test in the same way.
        command.dataFile = path("--data", *given.values[kData]);
        return command;
    }
    if (given.given(kLogEncoding)) {
        const std::string& name = *given.values[kLogEncoding];
        // "auto" leaves logEncoding empty, just as leaving the option out does.
        if (name != "auto") {
            command.logEncoding = TextEncodingNamed(name);
            if (!command.logEncoding)
                throw UsageError("unknown log encoding " + name + " (auto, sjis or utf-8)");
        }
    }
    if (given.given(kReport)) {
        const std::string& report = *given.values[kReport];
        command.reportFile = report == "-" ? std::filesystem::path("-") : path("--report", report);
    }
    command.dryRun = given.given(kDryRun);

    // Any one of the three selects the data form. "--format XTERM LOG NET" therefore fails for
    // want of --data and --out and is not taken as the list form.
    if (given.given(kData) || given.given(kOut) || given.given(kFormat)) {
        if (given.given(kList))
            throw UsageError("--list does not go with --data, --out or --format");
        if (!given.given(kData) || !given.given(kOut))
            throw UsageError("--data and --out go together");
        if (operands.size() != 1)
            throw UsageError("expected one LOG after --data and --out");
        command.form = Command::Form::kData;
        command.dataFile = path("--data", *given.values[kData]);
        command.outFile = path("--out", *given.values[kOut]);
        // Needs reportFile, which is why --report is handled before the forms are told apart.
        if (command.outFile == Command::kStandardStream &&
            command.reportFile == Command::kStandardStream)
            throw UsageError("the script and the report cannot both go to standard output");
        if (given.given(kFormat)) {
            const std::string& name = *given.values[kFormat];
            const std::optional<ScriptFormat> format = ScriptFormatNamed(name);
            if (!format)
                throw UsageError("unknown format " + name + " (WTERM, XTERM, KTap or KTXKTBBS)");
            command.format = *format;
        }
    } else {
        if (operands.size() != 2)
            throw UsageError("expected LOG and NET");
        command.form = Command::Form::kList;
        if (given.given(kList))
            command.listFile = path("--list", *given.values[kList]);
        command.netName = sjis("NET", operands[1]);
    }
    // Both branches have checked the operand count, so operands[0] exists here.
    command.logFile = path("LOG", operands[0]);
    command.resend = given.given(kResend);
    if (given.given(kHostProfile)) {
        const std::string& profile = *given.values[kHostProfile];
        if (profile.empty())
            throw UsageError("--host-profile is empty");
        // Kept as text and not made a path, since it may also be a profile's name or "none".
        command.hostProfile = profile;
    }
    return command;
}

}  // namespace kuravel::cli
