#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// Which messages already went into one upload script, and how much of the
// script was complete when that was recorded. Kept in an SQLite file beside
// the script, so that running a log again, or a log that overlaps an earlier
// one, appends no message twice, and so that the part of the script that an
// interrupted run left behind can be recognised and cut off.

namespace kuravel {

class RecordedDays;

// A message's key in the history, made of what its entry in the script
// holds: the origin line written for it (both nets, sender, board, number
// and date) and its subject as the entry's command lines hold it. So the keys
// of a script's messages can be made again from the script alone
// (history_rebuild.h). The date's digits stand in the clear at the top: a
// log's messages are recent, so a run's keys sit together at the end of the
// history's table, and a run adds to and looks up in a few of its pages,
// however many years of messages the history holds. The remaining 80 bits
// are a digest of both texts.
struct HistoryKey {
    std::int64_t high = 0;
    std::int64_t low = 0;

    friend auto operator<=>(const HistoryKey&, const HistoryKey&) = default;
};

HistoryKey EntryKey(std::string_view originLine, std::string_view subject);

// The script as the history last saw it: its length and a digest of the
// bytes before that length (tailLength of them). runInProgress: a run had
// begun to append behind that length and has not finished; whatever stands
// behind it is that run's and is cut off by the next.
struct CommittedScript {
    std::int64_t length = 0;
    std::int64_t tailLength = 0;
    std::uint64_t tailDigest = 0;
    bool runInProgress = false;

    friend bool operator==(const CommittedScript&, const CommittedScript&) = default;
};

// The digest that CommittedScript::tailDigest holds.
std::uint64_t TailDigest(std::string_view bytes);
// How many bytes before the committed length the digest covers.
inline constexpr std::int64_t kTailDigestBytes = 4096;

// One run's view of the history: an SQLite table of message keys and a row
// of the script's state. A run's every change is made in one transaction,
// which commit() makes lasting; destroying the object without commit() leaves
// the history as it was. Memory stays bounded whatever the history holds:
// SQLite's page cache is all it keeps, with the keys of the days a run asked
// about (recorded_days.h) in part of its room, beside the few keys that wait
// to be inserted together. Failures throw RunError:
// Failure::kHistoryUnusable for a file that is not a history of this layout
// (damaged, or of an earlier one), Failure::kHistory for everything else.
class ForwardingHistory {
  public:
    // The history file of a script: the script's real name (symbolic links
    // resolved) with ".history" added.
    static std::filesystem::path PathFor(const std::filesystem::path& script);
    // The history file and the files SQLite keeps beside it while it writes.
    static std::vector<std::filesystem::path> FilesFor(const std::filesystem::path& script);

    enum class Access {
        kRun,      // created when missing; the run's transaction begins at once
        kConsult,  // an existing history, only read (a dry run)
    };
    explicit ForwardingHistory(const std::filesystem::path& file, Access access = Access::kRun);
    ~ForwardingHistory();
    ForwardingHistory(const ForwardingHistory&) = delete;
    ForwardingHistory& operator=(const ForwardingHistory&) = delete;

    // Nothing when no run has committed yet.
    const std::optional<CommittedScript>& committedScript() const { return committed_; }
    // The file was there but held no history at all (emptied to 0 bytes, or
    // a database of nothing): a new history for a new script, and a lost one
    // beside a script that holds entries.
    bool foundEmpty() const { return foundEmpty_; }

    // Whether the key is in the history, this run's additions included.
    bool contains(const HistoryKey& key);
    // Adds the key; false when it was there already.
    bool add(const HistoryKey& key);
    // Removes a key that this run added.
    void remove(const HistoryKey& key);

    // Records, lastingly, that the run begins to append behind the script's
    // state (runInProgress is set); the run's transaction goes on.
    void recordRunStart(CommittedScript script);
    // Records the script's state (runInProgress as given) and makes the run's
    // additions lasting. Nothing can be changed after it.
    void commit(CommittedScript script);

    const std::filesystem::path& file() const { return file_; }

  private:
    void open(Access access);
    void readScriptState();
    void readNewestKey();
    bool isPending(const HistoryKey& key) const;
    bool tableHolds(const HistoryKey& key);
    // The table held the key when its day was read (RecordedDays).
    bool recordedInReadDay(const HistoryKey& key);
    void readDay(std::int64_t day);
    void insertPending();
    static void bindKey(sqlite3_stmt* statement, int first, const HistoryKey& key);
    void close();
    void storeScript(const CommittedScript& script);
    void checkpoint();
    void exec(const char* sql);
    sqlite3_stmt* prepare(const char* sql);
    [[noreturn]] void fail() const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insertKey_ = nullptr;
    sqlite3_stmt* findKey_ = nullptr;
    sqlite3_stmt* insertBatch_ = nullptr;  // a batch of keys at once, prepared when first needed
    sqlite3_stmt* removeKey_ = nullptr;    // prepared when first needed
    sqlite3_stmt* dayKeys_ = nullptr;      // the keys of a day, prepared when first needed
    bool writes_ = false;                  // opened for a run
    bool inTransaction_ = false;
    bool foundEmpty_ = false;
    std::optional<CommittedScript> committed_;
    std::vector<HistoryKey> pending_;          // added, and not in the table yet
    std::optional<HistoryKey> newestInTable_;  // the highest key the table holds, or above
    std::unique_ptr<RecordedDays> days_;       // made when a day is first read
    int pageCacheKiB_ = 0;                     // SQLite's page cache, less what days_ take
};

}  // namespace kuravel
