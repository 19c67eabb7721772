#include "arguments.h"

#include <optional>
#include <vector>

#include "cp932.h"
#include "run.h"

namespace kuravel::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: kuravel-run [--list FILE] LOG NET\n"
    "       kuravel-run --data FILE --out FILE [--format NAME] LOG\n"
    "\n"
    "Forwards the messages of the log LOG to one destination net and appends\n"
    "them to its upload script.\n"
    "\n"
    "  --list FILE    destination list file (default: kuravel.DAT beside the program);\n"
    "                 NET is the net name of the destination to forward to\n"
    "  --data FILE    forwarding data file, instead of a destination from the list\n"
    "  --out FILE     upload script to append to (created when missing)\n"
    "  --format NAME  WTERM (default), XTERM, KTap or KTXKTBBS\n"
    "  --help         show this text\n"
    "\n"
    "Exit status: 0 done, 1 missing or faulty forwarding data file, 2 malformed\n"
    "origin line in the log or failed write to the script, 3 other input/output\n"
    "error, 64 usage error or unknown NET.\n";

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
    if (given.empty())
        throw UsageError(std::string(what) + " is empty");
    // As UTF-8, which the arguments are on Windows (a std::string is taken in
    // the ANSI code page there); elsewhere the bytes are kept as they are.
    return std::filesystem::path(std::u8string(given.begin(), given.end()));
}

struct Option {
    std::string_view name;
    std::optional<std::string_view> value;
};

}  // namespace

std::string_view UsageText() {
    return kUsage;
}

Command ParseArguments(std::span<const char* const> args) {
    Option list{"--list", {}}, data{"--data", {}}, out{"--out", {}}, format{"--format", {}};
    Option* const valued[] = {&list, &data, &out, &format};
    std::vector<std::string_view> positional;
    bool optionsEnded = false;

    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h")
            return Command{};

        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        Option* option = nullptr;
        for (Option* candidate : valued) {
            if (candidate->name == name)
                option = candidate;
        }
        if (option == nullptr)
            throw UsageError("unknown option " + std::string(name));
        if (option->value)
            throw UsageError(std::string(name) + " given twice");
        if (equals != std::string_view::npos) {
            option->value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            option->value = std::string_view(args[++i]);
        } else {
            throw UsageError(std::string(name) + " needs a value");
        }
    }

    Command command;
    const bool dataForm = data.value || out.value || format.value;
    if (dataForm) {
        if (list.value)
            throw UsageError("--list does not go with --data, --out or --format");
        if (!data.value || !out.value)
            throw UsageError("--data and --out go together");
        if (positional.size() != 1)
            throw UsageError("expected one LOG after --data and --out");
        command.form = Command::Form::kData;
        command.dataFile = path("--data", *data.value);
        command.outFile = path("--out", *out.value);
        if (format.value) {
            const std::optional<ScriptFormat> code = ScriptFormatNamed(*format.value);
            if (!code)
                throw UsageError("unknown format " + std::string(*format.value) +
                                 " (WTERM, XTERM, KTap or KTXKTBBS)");
            command.format = *code;
        }
    } else {
        if (positional.size() != 2)
            throw UsageError("expected LOG and NET");
        command.form = Command::Form::kList;
        if (list.value)
            command.listFile = path("--list", *list.value);
        command.netName = sjis("NET", positional[1]);
    }
    command.logFile = path("LOG", positional[0]);
    return command;
}

}  // namespace kuravel::cli
