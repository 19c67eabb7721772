#include "run.h"

#include <array>

#include "run_driver.h"
#include "run_state.h"
#include "text_file.h"

namespace kuravel {

namespace {

// The names of the formats, by their codes.
constexpr std::array<std::string_view, 4> kFormatNames = {"WTERM", "XTERM", "KTap", "KTXKTBBS"};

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
    RunState s;
    s.host = &observer;
    s.LogFileName = settings.logFile;
    s.DataFileName = settings.dataFile;
    s.OutFileName = settings.scriptFile;
    s.OutFormat = settings.format;
    // Nothing to measure without a log; the run then reads no log at all.
    s.LogSize = settings.logFile.empty() ? 0 : fileSize(settings.logFile);
    MainSequence(s);
    return RunResult{s.ForwardCount};
}

}  // namespace kuravel
