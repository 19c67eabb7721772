#include "run.h"

#include <array>
#include <set>
#include <stdexcept>
#include <system_error>

#include "errors.h"
#include "forwarding.h"
#include "history/forwarding_history.h"
#include "rules/forwarding_rules.h"
#include "recognition/host_profile_choice.h"
#include "log_encoding.h"
#include "log/log_reader.h"
#include "recognition/message_scanner.h"
#include "run_files.h"
#include "script/script_writer.h"
#include "script/text_file.h"

namespace kuravel {

namespace {

// The names of the formats, by their codes.
constexpr std::array<std::string_view, 4> kFormatNames = {"WTERM", "XTERM", "KTap", "KTXKTBBS"};

// The history's answer for each message, and the observer's at each entry
// boundary.
class HistoryGate : public EntryGate {
  public:
    // No history: every message is admitted (a dry run on a script that has
    // none). A history only consulted (a dry run) is asked and not changed:
    // the messages this run admits are kept here instead.
    HistoryGate(ForwardingHistory* history, bool consultedOnly, const ForwardingRules& rules,
                RunObserver& observer, bool resend)
        : history_(history),
          consultedOnly_(consultedOnly),
          keys_(rules.sourceId(), rules.destId()),
          observer_(observer),
          resend_(resend) {}

    bool goOn() override {
        stop_ = observer_.stopRequested();
        return stop_ == RunObserver::Stop::kNone;
    }

    // A message recorded before is left out unless the run resends; every
    // whole entry written is recorded.
    bool admit(const MessageToForward& message) override {
        if (history_ == nullptr || resend_)
            return true;
        const HistoryKey key = keyOf(message);
        return !history_->contains(key) && !admitted_.contains(key);
    }
    void written(const MessageToForward& message) override {
        if (history_ == nullptr)
            return;
        if (consultedOnly_)
            admitted_.insert(keyOf(message));
        else
            history_->add(keyOf(message));
    }

    RunObserver::Stop stop() const { return stop_; }

  private:
    HistoryKey keyOf(const MessageToForward& message) const {
        const MessageHeader& h = message.header;
        return keys_.of(h.board, h.number, h.sender, h.date, h.subject);
    }

    ForwardingHistory* history_;
    const bool consultedOnly_;
    std::set<HistoryKey> admitted_;  // by a run that only consults the history
    const HistoryKeys keys_;
    RunObserver& observer_;
    const bool resend_;
    RunObserver::Stop stop_ = RunObserver::Stop::kNone;
};

Failure FailureOf(RunObserver::Stop stop) {
    switch (stop) {
        case RunObserver::Stop::kHangUp:
            return Failure::kStoppedByHangUp;
        case RunObserver::Stop::kTerminate:
            return Failure::kStoppedByTerminate;
        case RunObserver::Stop::kInterrupt:
        case RunObserver::Stop::kNone:
            break;
    }
    return Failure::kStoppedByInterrupt;
}

// The entries on the disk first, then the history that records them: the
// other way round, a loss of power could leave recorded messages that the
// script does not hold.
void finish(TextWriter& script, std::optional<ForwardingHistory>& history) {
    if (!history) {
        script.close();
        return;
    }
    script.sync();
    history->commit(RecordableState(script));
    script.close();
}

// The profiles of the settings that the run uses. A UTF-8 log's start is
// looked at in Shift-JIS, as the run reads it.
std::vector<HostProfile> chosenProfiles(const RunSettings& settings, Utf8ToShiftJis* logConverter) {
    if (!settings.profilesBySignature || settings.hostProfiles.empty())
        return settings.hostProfiles;
    // Standard input cannot be looked at before it is read: without a
    // profile named for it, the log is read with the built-in texts alone.
    if (settings.logFromStandardInput)
        return {};
    std::vector<HostProfile> chosen;
    for (std::size_t i : ProfilesSignedInLog(settings.logFile, settings.hostProfiles, logConverter))
        chosen.push_back(settings.hostProfiles[i]);
    return chosen;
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
    // Nothing is opened, and the script is not touched, before the inputs
    // have passed their checks, the data file has loaded and the log is open.
    CheckRunFiles(settings);
    const bool readsLog = settings.logFromStandardInput || !settings.logFile.empty();
    // Nothing to measure without a log; the run then reads no log at all.
    const std::int64_t logSize =
        settings.logFile.empty() || settings.logFromStandardInput ? 0 : fileSize(settings.logFile);
    RunResult result;
    if (settings.logFromStandardInput)
        result.logEncoding = settings.logEncoding.value_or(TextEncoding::kShiftJis);
    else if (readsLog)
        result.logEncoding =
            settings.logEncoding ? *settings.logEncoding : LogEncodingOfFile(settings.logFile);
    Utf8ToShiftJis* const logConverter =
        result.logEncoding == TextEncoding::kUtf8 ? settings.utf8Converter : nullptr;
    if (result.logEncoding == TextEncoding::kUtf8 && logConverter == nullptr)
        throw std::logic_error("a UTF-8 log needs RunSettings::utf8Converter");
    const ForwardingRules rules = ForwardingRules::Load(settings.dataFile, settings.utf8Converter);
    std::optional<LogReader> log;
    if (settings.logFromStandardInput)
        log.emplace(platform::File::standardInput(), settings.logFile, observer,
                    MessageScanner::HeaderFirstBytes(), logConverter);
    else if (readsLog)
        log.emplace(settings.logFile, logSize, observer, MessageScanner::HeaderFirstBytes(),
                    logConverter);

    TextWriter script;
    // A dry run touches neither the script nor its history, but asks the
    // history what a run would leave out as forwarded before.
    std::optional<ForwardingHistory> history;
    std::optional<ForwardingHistory> consulted;
    std::string_view scriptLineEnd;  // what a script that ends inside a line lacks
    if (settings.dryRun) {
        script.openDiscarding();
        const std::filesystem::path file = ForwardingHistory::PathFor(settings.scriptFile);
        std::error_code error;
        if (!settings.scriptFile.empty() && std::filesystem::is_regular_file(file, error))
            consulted.emplace(file);
    } else if (settings.scriptToStandardOutput) {
        script.openStandardOutput();
    } else {
        script.openLocked(settings.scriptFile);
        history.emplace(ForwardingHistory::PathFor(settings.scriptFile));
        result.scriptChangedSinceLastRun = CutBackToRecorded(script, history->committedScript());
        scriptLineEnd = script.missingLineEnd();
        history->recordRunStart(RecordableState(script));
    }

    RunObserver::Stop stop = RunObserver::Stop::kNone;
    int progress = 0;
    try {
        if (log) {
            ScriptWriter writer(script, rules, settings.format);
            writer.beginWith(scriptLineEnd);
            ForwardingHistory* asked = history ? &*history : consulted ? &*consulted : nullptr;
            HistoryGate gate(asked, consulted.has_value(), rules, observer, settings.resend);
            const std::vector<HostProfile> profiles = chosenProfiles(settings, logConverter);
            for (const HostProfile& p : profiles)
                result.hostProfiles.push_back(p.name());
            const HostProfile profile = HostProfile::combine(profiles);
            const ForwardCounts counts = ForwardLog(*log, rules, writer, observer, gate,
                                                    profiles.empty() ? nullptr : &profile);
            result.forwarded = counts.forwarded;
            result.leftOutAsForwarded = counts.leftOut;
            result.refusedRecipient = counts.refusedRecipient;
            result.badOriginLines = counts.badOriginLines;
            result.logEndsInBody = counts.logEndsInBody;
            result.replacedCharacters = log->replacedCharacters();
            if (counts.stopped)
                stop = gate.stop();
            progress = log->progress();
        }
    } catch (const RunError& e) {
        if (e.failure() == Failure::kScriptWriteFailed) {
            // The rest of the buffer cannot reach the script either. The
            // history keeps saying that this run did not finish, so the next
            // run cuts off whatever of it reached the script.
            script.discardAndClose();
            throw;
        }
        // A fault in the log: the entries before it stay, and are recorded.
        try {
            finish(script, history);
        } catch (...) {
            script.discardAndClose();
        }
        throw;
    } catch (...) {
        script.discardAndClose();
        throw;
    }
    finish(script, history);
    if (stop != RunObserver::Stop::kNone)
        throw RunError(FailureOf(stop), settings.scriptFile);
    // A log of unknown size ends with its bytes read, not a percentage.
    if (log && settings.logFromStandardInput)
        observer.bytesRead(log->bytesRead());
    else if (progress != 100)
        observer.progress(100);
    return result;
}

}  // namespace kuravel
