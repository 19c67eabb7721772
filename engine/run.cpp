#include "run.h"

#include <array>
#include <stdexcept>

#include "errors.h"
#include "forwarding.h"
#include "forwarding_rules.h"
#include "log_encoding.h"
#include "log_reader.h"
#include "message_scanner.h"
#include "script_writer.h"
#include "text_file.h"

namespace kuravel {

namespace {

// The names of the formats, by their codes.
constexpr std::array<std::string_view, 4> kFormatNames = {"WTERM", "XTERM", "KTap", "KTXKTBBS"};

// Opens the script for appending; only a script that does not exist yet is
// created: an existing one that cannot be opened for appending is an error
// and keeps its contents.
void openScript(TextWriter& script, const std::filesystem::path& path) {
    if (!script.openAppend(path))
        script.create(path);
}

}  // namespace

std::optional<ScriptFormat> ScriptFormatNamed(std::string_view name) {
    for (std::size_t code = 0; code < kFormatNames.size(); ++code) {
        if (name == kFormatNames[code])
            return static_cast<ScriptFormat>(code);
    }
    return std::nullopt;
}

std::string_view ScriptFormatName(ScriptFormat format) {
    return kFormatNames.at(static_cast<std::size_t>(format));
}

std::optional<ScriptFormat> ScriptFormatOfCode(int code) {
    if (code < 0 || code >= static_cast<int>(kFormatNames.size()))
        return std::nullopt;
    return static_cast<ScriptFormat>(code);
}

RunResult Run(const RunSettings& settings, RunObserver& observer) {
    // Nothing to measure without a log; the run then reads no log at all.
    const std::int64_t logSize = settings.logFile.empty() ? 0 : fileSize(settings.logFile);
    RunResult result;
    if (!settings.logFile.empty())
        result.logEncoding =
            settings.logEncoding ? *settings.logEncoding : LogEncodingOfFile(settings.logFile);
    Utf8ToShiftJis* const logConverter =
        result.logEncoding == TextEncoding::kUtf8 ? settings.utf8Converter : nullptr;
    if (result.logEncoding == TextEncoding::kUtf8 && logConverter == nullptr)
        throw std::logic_error("a UTF-8 log needs RunSettings::utf8Converter");

    TextWriter script;
    if (settings.dryRun)
        script.openDiscarding();
    else
        openScript(script, settings.scriptFile);
    int progress = 0;
    try {
        const ForwardingRules rules =
            ForwardingRules::Load(settings.dataFile, settings.utf8Converter);
        if (!settings.logFile.empty()) {
            LogReader log(settings.logFile, logSize, observer, MessageScanner::HeaderFirstBytes(),
                          logConverter);
            ScriptWriter writer(script, rules, settings.format);
            result.forwarded = ForwardLog(log, rules, writer, observer);
            result.replacedCharacters = log.replacedCharacters();
            progress = log.progress();
        }
    } catch (const RunError& e) {
        // What reached the script stays. After a failed write the rest of
        // the buffer cannot reach it either; otherwise it is written out.
        if (e.failure() == Failure::kScriptWriteFailed)
            script.discardAndClose();
        else
            script.close();
        throw;
    } catch (...) {
        script.close();
        throw;
    }
    script.close();
    if (progress != 100)
        observer.progress(100);
    return result;
}

}  // namespace kuravel
