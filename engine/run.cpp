#include "run.h"

#include <array>
#include <stdexcept>
#include <system_error>

#include "errors.h"
#include "forwarding.h"
#include "history/forwarding_history.h"
#include "history/run_keys.h"
#include "log/log_reader.h"
#include "log_encoding.h"
#include "recognition/host_profile_choice.h"
#include "recognition/message_scanner.h"
#include "rules/forwarding_rules.h"
#include "run_files.h"
#include "script/script_writer.h"
#include "script/text_file.h"
#include "segmented_forwarding.h"

namespace kuravel {

namespace {

// The names of the formats, by their codes.
constexpr std::array<std::string_view, 4> kFormatNames = {"WTERM", "XTERM", "KTap", "KTXKTBBS"};

// The history's answer for each message, and the observer's at each entry
// boundary.
class HistoryGate : public EntryGate {
  public:
    // history: the run's own, which records what it writes; consulted: one
    // that a dry run only asks; with neither (a dry run on a script that has
    // none, a script to standard output), every message new to the run is
    // admitted.
    HistoryGate(ForwardingHistory* history, ForwardingHistory* consulted, RunObserver& observer,
                bool resend)
        : history_(history), consulted_(consulted), observer_(observer), resend_(resend) {}

    bool goOn() override {
        stop_ = observer_.stopRequested();
        return stop_ == RunObserver::Stop::kNone;
    }

    // Each message once in a run, and one recorded before left out unless
    // the run resends. Its key is recorded as the message is admitted, and
    // taken out again with an entry taken back.
    bool admit(const MessageToForward&, const HistoryKey& key) override {
        pendingKey_ = key;
        pendingRecorded_ = false;
        // A history the run changes holds what the run wrote too.
        if (history_ != nullptr && !resend_) {
            pendingRecorded_ = history_->add(pendingKey_);
            return pendingRecorded_;
        }
        if (!resend_ && consulted_ != nullptr && consulted_->contains(pendingKey_))
            return false;
        if (!runKeys_)
            runKeys_.emplace(history_ != nullptr || consulted_ != nullptr
                                 ? RunKeys::Room::kBesideAHistory
                                 : RunKeys::Room::kAlone);
        if (!runKeys_->add(pendingKey_))
            return false;  // the log holds it twice
        if (history_ != nullptr)
            pendingRecorded_ = history_->add(pendingKey_);  // resent, and recorded
        return true;
    }
    // Only a whole entry is recorded: one that the log's end cut off waits
    // for a longer log. The run's own keys may keep it, as the log ends there.
    void takenBack(const MessageToForward&) override {
        if (pendingRecorded_)
            history_->remove(pendingKey_);
        pendingRecorded_ = false;
    }

    RunObserver::Stop stop() const { return stop_; }

  private:
    ForwardingHistory* history_;
    ForwardingHistory* consulted_;
    std::optional<RunKeys> runKeys_;  // made for the first message that needs it
    HistoryKey pendingKey_{};         // of the message admitted last
    bool pendingRecorded_ = false;    // its key is new to the history, added by admit()
    RunObserver& observer_;
    const bool resend_;
    RunObserver::Stop stop_ = RunObserver::Stop::kNone;
};

// A history that holds nothing, beside a script that holds entries, was lost
// (emptied, or made anew by SQLite from a file of no bytes): taken as new, it
// would let every message of the script be posted again.
void requireHistoryOfTheScript(const ForwardingHistory& history, std::int64_t scriptSize) {
    if (history.foundEmpty() && scriptSize > 0)
        throw RunError(Failure::kHistoryUnusable, history.file(), 0, 0, "empty");
}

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
// script does not hold. Entries written into a file that is no longer the
// script (deleted, or replaced by a rename) reached no script: the run is not
// recorded, and the next one cuts back to the recorded end and writes them
// again.
void finish(TextWriter& script, std::optional<ForwardingHistory>& history) {
    if (!history) {
        script.close();
        return;
    }
    script.sync();
    if (!script.isStillAtItsName())
        throw RunError(Failure::kScriptReplaced, script.name());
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
    const std::vector<HostProfile> profiles =
        readsLog ? chosenProfiles(settings, logConverter) : std::vector<HostProfile>{};
    // A large log read with Kuravel's own texts is shared out between
    // threads. Not for a script to standard output: there an entry that the
    // log's end cuts off may have gone on already, which the threads'
    // entries, made whole in memory first, cannot show.
    const bool inStretches = readsLog && !settings.logFromStandardInput &&
                             logConverter == nullptr && profiles.empty() &&
                             !settings.scriptToStandardOutput && logSize >= settings.stretchesFrom;
    std::optional<LogReader> log;
    if (settings.logFromStandardInput)
        log.emplace(platform::File::standardInput(), settings.logFile, observer,
                    MessageScanner::HeaderFirstBytes(), logConverter);
    else if (inStretches)  // opened all the same, to fail before the script is touched
        log.emplace(settings.logFile, logSize, observer, MessageScanner::HeaderFirstBytes(),
                    LogReader::Start{0, 0, 0, false});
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
        if (!settings.scriptFile.empty() && std::filesystem::exists(file, error)) {
            consulted.emplace(file, ForwardingHistory::Access::kConsult);
            // A script that is not there is made empty by the run.
            const auto scriptSize = std::filesystem::file_size(settings.scriptFile, error);
            requireHistoryOfTheScript(*consulted,
                                      error ? 0 : static_cast<std::int64_t>(scriptSize));
        }
    } else if (settings.scriptToStandardOutput) {
        script.openStandardOutput();
    } else {
        script.openLocked(settings.scriptFile);
        history.emplace(ForwardingHistory::PathFor(settings.scriptFile));
        requireHistoryOfTheScript(*history, script.size());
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
            HistoryGate gate(history ? &*history : nullptr, consulted ? &*consulted : nullptr,
                             observer, settings.resend);
            for (const HostProfile& p : profiles)
                result.hostProfiles.push_back(p.name());
            const HostProfile profile = HostProfile::combine(profiles);
            ForwardCounts counts;
            if (inStretches) {
                log.reset();
                counts = ForwardLogInStretches(settings.logFile, logSize, rules, settings.format,
                                               writer, observer, gate, settings.stretchBytes);
                progress = 100;
            } else {
                counts = ForwardLog(*log, rules, writer, observer, gate,
                                    profiles.empty() ? nullptr : &profile);
            }
            result.forwarded = counts.forwarded;
            result.leftOutAsForwarded = counts.leftOut;
            result.refusedRecipient = counts.refusedRecipient;
            result.badOriginLines = counts.badOriginLines;
            result.logEndsInBody = counts.logEndsInBody;
            if (counts.stopped)
                stop = gate.stop();
            if (log) {
                result.replacedCharacters = log->replacedCharacters();
                progress = log->progress();
            }
        }
    } catch (...) {
        // Whatever ended the run (the log, the script, the history, the
        // spill file of directive lines), its part is undone as a kill's is:
        // the history's transaction is not committed, so the history keeps
        // saying that this run did not finish, and the next run cuts off
        // whatever of it reached the script.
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
