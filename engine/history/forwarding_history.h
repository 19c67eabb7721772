#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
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

// The fields that tell one message from another.
struct MessageIdentity {
    std::string_view sourceNet;
    std::string_view destNet;
    std::int16_t board = 0;
    std::int16_t messageNo = 0;
    std::string_view sender;
    std::string_view date;
    std::string_view subject;
};

// A message's key in the history: its board and number in the clear, so that
// the messages of a log, which come board by board in rising numbers, have
// neighbouring keys, and a 96-bit digest of all its fields.
struct HistoryKey {
    std::int64_t high = 0;
    std::int64_t low = 0;

    friend auto operator<=>(const HistoryKey&, const HistoryKey&) = default;
};

HistoryKey KeyOf(const MessageIdentity& message);

// The keys of one run's messages, whose nets are the same for all: the
// digest of the two net IDs is taken once. of() gives what KeyOf gives.
class HistoryKeys {
  public:
    HistoryKeys(std::string_view sourceNet, std::string_view destNet);
    HistoryKey of(std::int16_t board, std::int16_t messageNo, std::string_view sender,
                  std::string_view date, std::string_view subject) const;

  private:
    std::uint64_t lanes_[2];  // the digest's state behind the net IDs
};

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

// One run's view of the history. Every change is made in one transaction,
// which commit() makes lasting; destroying the object without commit() leaves
// the history as it was. Memory stays bounded whatever the history holds: keys
// live in sorted blocks in the file, and only a bounded number of blocks is
// held at a time. Every failure throws RunError (Failure::kHistory).
class ForwardingHistory {
  public:
    // The history file of a script: the script's real name (symbolic links
    // resolved) with ".history" added.
    static std::filesystem::path PathFor(const std::filesystem::path& script);
    // The history file and the files SQLite keeps beside it while it writes.
    static std::vector<std::filesystem::path> FilesFor(const std::filesystem::path& script);

    // Opens the history, creating it when it does not exist, and begins the
    // run's transaction.
    explicit ForwardingHistory(const std::filesystem::path& file);
    ~ForwardingHistory();
    ForwardingHistory(const ForwardingHistory&) = delete;
    ForwardingHistory& operator=(const ForwardingHistory&) = delete;

    // Nothing when no run has committed yet.
    const std::optional<CommittedScript>& committedScript() const { return committed_; }

    // Whether the key is in the history, this run's additions included.
    bool contains(const HistoryKey& key);
    // Adds the key; false when it was there already.
    bool add(const HistoryKey& key);

    // Records, lastingly, that the run begins to append behind the script's
    // state (runInProgress is set); the run's transaction goes on.
    void recordRunStart(CommittedScript script);
    // Records the script's state (runInProgress is cleared) and makes the
    // run's additions lasting. Nothing can be changed after it.
    void commit(CommittedScript script);

    const std::filesystem::path& file() const { return file_; }

  private:
    struct Block {
        HistoryKey upper;  // the first key of the next block; hasUpper false: none
        bool hasUpper = false;
        bool dirty = false;
        std::uint64_t lastUse = 0;
        std::vector<HistoryKey> keys;  // sorted
    };
    using Blocks = std::map<HistoryKey, Block>;

    Blocks::iterator blockFor(const HistoryKey& key);
    Blocks::iterator loadBlock(const HistoryKey& key);
    void splitIfFull(Blocks::iterator block);
    void storeBlock(const HistoryKey& first, Block& block);
    void evictIfFull();

    void close();
    void storeScript(const CommittedScript& script);
    void exec(const char* sql);
    sqlite3_stmt* prepare(const char* sql);
    [[noreturn]] void fail() const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* findBlock_ = nullptr;
    sqlite3_stmt* nextBlock_ = nullptr;
    sqlite3_stmt* storeBlock_ = nullptr;
    bool inTransaction_ = false;
    bool empty_ = true;  // no block in the file: nothing to look up there
    std::optional<CommittedScript> committed_;
    Blocks blocks_;
    Blocks::iterator lastBlock_;
    std::uint64_t useClock_ = 0;
};

}  // namespace kuravel
