#include "history_rebuild.h"

#include "errors.h"
#include "history/forwarding_history.h"
#include "platform_file.h"
#include "run_files.h"
#include "script/script_entries.h"
#include "script/text_file.h"

namespace kuravel {

namespace {

// The new history's file beside the old one, removed unless it took the
// old one's place.
class NewHistoryFile {
  public:
    explicit NewHistoryFile(const std::filesystem::path& history) {
        platform::File file;
        if (const int error = platform::createTemporaryBeside(history, file, name_))
            throw RunError(Failure::kHistory, history, 0, error);
    }
    ~NewHistoryFile() {
        if (!placed_)
            platform::removeFile(name_);
    }
    NewHistoryFile(const NewHistoryFile&) = delete;
    NewHistoryFile& operator=(const NewHistoryFile&) = delete;

    const std::filesystem::path& name() const { return name_; }

    // In the place of the history. The old history's log and journal go
    // first: left beside the new file, SQLite would take them for its own.
    void replace(const std::filesystem::path& history) {
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            std::filesystem::path side = history;
            side += suffix;
            const int error = platform::removeFile(side);
            if (error != 0 && !platform::isNotFound(error))
                throw RunError(Failure::kHistory, side, 0, error);
        }
        if (const int error = platform::replaceFile(name_, history))
            throw RunError(Failure::kHistory, history, 0, error);
        placed_ = true;
    }

  private:
    std::filesystem::path name_;
    bool placed_ = false;
};

}  // namespace

RebuiltHistory RebuildHistory(const std::filesystem::path& scriptFile, ScriptFormat format) {
    const std::filesystem::path historyFile = ForwardingHistory::PathFor(scriptFile);
    platform::FileStatus status;
    if (const int error = platform::statusOf(scriptFile, status))
        throw RunError(Failure::kInputOutput, scriptFile, 0, error);
    if (!status.regular)
        throw RunError(Failure::kNotRegularFile, scriptFile);

    TextWriter script;
    script.openLocked(scriptFile);
    NewHistoryFile file(historyFile);
    RebuiltHistory rebuilt;
    {
        ForwardingHistory history(file.name());
        const ScriptEntries entries =
            ReadScriptEntries(script, format, [&history](const ScriptEntry& entry) {
                history.add(EntryKey(entry.originLine, entry.subject));
            });
        // A script with text but no entry of this format was most likely
        // written in another: an empty history would lose what the old one
        // held, so the old one stays.
        if (entries.count == 0 && !entries.cutEntryAtEnd && status.size > 0)
            throw RunError(Failure::kHistory, scriptFile, 0, 0,
                           "このスクリプトには " + std::string(ScriptFormatName(format)) +
                               " 形式のエントリがありません。出力形式を確かめてください。"
                               "回送の記録はそのままです");
        rebuilt.entries = entries.count;
        rebuilt.cutEntryAtEnd = entries.cutEntryAtEnd;
        // Behind a cut entry the script is as a run left it that did not
        // finish; otherwise as one that did, whatever stands behind the last
        // entry kept.
        CommittedScript state = entries.cutEntryAtEnd ? RecordableStateAt(script, entries.end)
                                                      : RecordableState(script);
        state.runInProgress = entries.cutEntryAtEnd;
        history.commit(state);
    }
    file.replace(historyFile);
    script.close();
    return rebuilt;
}

}  // namespace kuravel
