#include "history/forwarding_history.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <system_error>

#include "errors.h"
#include "history/recorded_days.h"

// How the history survives a run that is killed, or a machine that loses
// its power. The history is in WAL mode with synchronous = FULL: the file
// itself only ever takes committed pages, copied from the write-ahead log by
// a checkpoint; a run's uncommitted pages, however many its transaction
// holds, stay in the log. A run checkpoints right after recording its start,
// and again after its commit, so between runs, and during a run, the file
// alone says what the last committed transaction said (closing the history
// checkpoints it as well, and takes it back to a rollback journal, so that a
// dry run reads it as one file): should the log be
// lost (power gone after a kill, before the log reached the disk), the
// history is the one at the run's start, which cuts the script back to where
// that run began. With a rollback journal instead, a transaction larger than
// the page cache writes its pages into the file before it commits, and a
// lost journal leaves the file damaged.

namespace kuravel {

namespace {

// The history file's layout: the script's state, and one row per message key.
constexpr int kSchemaVersion = 2;
constexpr const char* kCreateSchema =
    "CREATE TABLE script ("
    "  id INTEGER PRIMARY KEY CHECK (id = 1),"
    "  length INTEGER NOT NULL,"
    "  tail_length INTEGER NOT NULL,"
    "  tail_digest INTEGER NOT NULL,"
    "  run_in_progress INTEGER NOT NULL);"
    "CREATE TABLE message ("
    "  key_high INTEGER NOT NULL,"
    "  key_low INTEGER NOT NULL,"
    "  PRIMARY KEY (key_high, key_low)) WITHOUT ROWID;"
    "PRAGMA user_version = 2;";

// How many keys one statement inserts (ForwardingHistory::add).
constexpr std::size_t kKeysPerInsert = 64;
constexpr const char* kInsertKey = "INSERT INTO message (key_high, key_low) VALUES (?, ?)";

// SQLite's page cache for the history, in KiB: with the rest of a run, the
// run stays within 24 MiB whatever the history holds. The run's own keys,
// which a dry run holds beside the history, take at most 4 MiB more
// (run_keys.cpp): both together stay within the same goal. The days of keys
// read into memory (recorded_days.h) take their room from the page cache,
// which keeps at least the smallest size.
constexpr int kPageCacheKiB = 6 * 1024;
constexpr int kSmallestPageCacheKiB = 1024;
static_assert(RecordedDays::kMostKeys * sizeof(HistoryKey) +
                  RecordedDays::kMostDays * RecordedDays::kBytesPerDay <=
              std::size_t{kPageCacheKiB - kSmallestPageCacheKiB} * 1024);

// A connection used by one thread at a time (each run's own) takes no lock
// of SQLite's on each call: two of them per statement, a good part of what a
// key costs.
constexpr int kOneThreadAtATime = SQLITE_OPEN_NOMUTEX;

bool IsDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::int64_t fileBytes(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    return error ? -1 : static_cast<std::int64_t>(size);
}

}  // namespace

ForwardingHistory::ForwardingHistory(const std::filesystem::path& file, Access access)
    : file_(file) {
    try {
        open(access);
    } catch (...) {
        // The destructor does not run for a constructor that throws.
        close();
        throw;
    }
}

void ForwardingHistory::open(Access access) {
    // A file of no bytes is a database of nothing to SQLite.
    const bool existed = fileBytes(file_) >= 0;
    // No symbolic link is followed: the history is the file beside the script.
    const int flags =
        (access == Access::kRun ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW
                                : SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW) |
        kOneThreadAtATime;
    // SQLite takes the name in UTF-8 on every system (c_str() is UTF-16 on Windows).
    const std::u8string name = file_.u8string();
    if (sqlite3_open_v2(reinterpret_cast<const char*>(name.c_str()), &db_, flags, nullptr) !=
        SQLITE_OK)
        fail();
    sqlite3_extended_result_codes(db_, 1);
    // Another process with the history open (it should hold the script's
    // lock, so this is rare) is waited for a while rather than failed at once.
    sqlite3_busy_timeout(db_, 10000);
    pageCacheKiB_ = kPageCacheKiB;
    exec(("PRAGMA cache_size = -" + std::to_string(pageCacheKiB_)).c_str());
    if (access == Access::kRun) {
        writes_ = true;
        exec("PRAGMA journal_mode = WAL");
        exec("PRAGMA synchronous = FULL");
        exec("BEGIN IMMEDIATE");
    } else {
        exec("BEGIN");  // one view of the history for the whole dry run
    }
    inTransaction_ = true;

    sqlite3_stmt* version = prepare("PRAGMA user_version");
    const int found = sqlite3_step(version) == SQLITE_ROW ? sqlite3_column_int(version, 0) : -1;
    sqlite3_finalize(version);
    if (found == 0) {
        sqlite3_stmt* tables = prepare("SELECT count(*) FROM sqlite_master");
        const int count = sqlite3_step(tables) == SQLITE_ROW ? sqlite3_column_int(tables, 0) : -1;
        sqlite3_finalize(tables);
        if (count != 0)  // some other database
            throw RunError(Failure::kHistoryUnusable, file_, 0, 0, "not a forwarding history");
        foundEmpty_ = existed;
        if (access == Access::kConsult)
            return;  // nothing in it to consult
        exec(kCreateSchema);
    } else if (found == 1) {
        throw RunError(Failure::kHistoryUnusable, file_, 0, 0,
                       "a history of an earlier version of the program");
    } else if (found != kSchemaVersion) {
        throw RunError(Failure::kHistory, file_, 0, 0,
                       "history of an unknown version " + std::to_string(found));
    }
    readScriptState();
    if (access == Access::kRun) {
        readNewestKey();
        insertKey_ = prepare(kInsertKey);
        pending_.reserve(kKeysPerInsert);
    }
    findKey_ = prepare("SELECT 1 FROM message WHERE key_high = ? AND key_low = ?");
}

void ForwardingHistory::readScriptState() {
    sqlite3_stmt* script = prepare(
        "SELECT length, tail_length, tail_digest, run_in_progress FROM script WHERE id = 1");
    int step = sqlite3_step(script);
    if (step == SQLITE_ROW) {
        committed_ =
            CommittedScript{sqlite3_column_int64(script, 0), sqlite3_column_int64(script, 1),
                            static_cast<std::uint64_t>(sqlite3_column_int64(script, 2)),
                            sqlite3_column_int(script, 3) != 0};
        step = sqlite3_step(script);
    }
    sqlite3_finalize(script);
    if (step != SQLITE_DONE)
        fail();
}

void ForwardingHistory::readNewestKey() {
    sqlite3_stmt* newest = prepare(
        "SELECT key_high, key_low FROM message ORDER BY key_high DESC, key_low DESC LIMIT 1");
    int step = sqlite3_step(newest);
    if (step == SQLITE_ROW) {
        newestInTable_ =
            HistoryKey{sqlite3_column_int64(newest, 0), sqlite3_column_int64(newest, 1)};
        step = sqlite3_step(newest);
    }
    sqlite3_finalize(newest);
    if (step != SQLITE_DONE)
        fail();
}

ForwardingHistory::~ForwardingHistory() {
    close();
}

void ForwardingHistory::close() {
    if (db_ == nullptr)
        return;
    sqlite3_finalize(insertKey_);
    sqlite3_finalize(findKey_);
    sqlite3_finalize(removeKey_);
    sqlite3_finalize(insertBatch_);
    sqlite3_finalize(dayKeys_);
    insertKey_ = findKey_ = removeKey_ = insertBatch_ = dayKeys_ = nullptr;
    if (inTransaction_)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    inTransaction_ = false;
    // Between runs the history is one file of its own, which a dry run reads
    // without making files beside it: the log goes into it and is removed.
    // Where that fails, the log stays, and the next opening takes it in.
    if (writes_)
        sqlite3_exec(db_, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
}

bool ForwardingHistory::contains(const HistoryKey& key) {
    return isPending(key) || recordedInReadDay(key) || tableHolds(key);
}

bool ForwardingHistory::isPending(const HistoryKey& key) const {
    return std::find(pending_.begin(), pending_.end(), key) != pending_.end();
}

bool ForwardingHistory::tableHolds(const HistoryKey& key) {
    if (findKey_ == nullptr)
        return false;  // a dry run's history that holds nothing yet
    bindKey(findKey_, 1, key);
    const int step = sqlite3_step(findKey_);
    sqlite3_reset(findKey_);
    if (step != SQLITE_ROW && step != SQLITE_DONE)
        fail();
    return step == SQLITE_ROW;
}

bool ForwardingHistory::recordedInReadDay(const HistoryKey& key) {
    if (findKey_ == nullptr)
        return false;  // a dry run's history that holds nothing yet
    if (!days_)
        days_ = std::make_unique<RecordedDays>();
    RecordedDays::Answer answer = days_->find(key);
    if (answer == RecordedDays::Answer::kDayUnread) {
        readDay(RecordedDays::DayOf(key));
        answer = days_->find(key);
    }
    return answer == RecordedDays::Answer::kRecorded;
}

// At most one key more than there is room for is read: then the day is not kept.
void ForwardingHistory::readDay(std::int64_t day) {
    std::vector<HistoryKey> keys;
    const std::size_t room = days_->room();
    if (room > 0) {
        if (dayKeys_ == nullptr)
            dayKeys_ = prepare(
                "SELECT key_high, key_low FROM message WHERE key_high BETWEEN ? AND ? "
                "ORDER BY key_high, key_low LIMIT ?");
        sqlite3_bind_int64(dayKeys_, 1, RecordedDays::FirstHighOf(day));
        sqlite3_bind_int64(dayKeys_, 2, RecordedDays::LastHighOf(day));
        sqlite3_bind_int64(dayKeys_, 3, static_cast<std::int64_t>(room) + 1);
        int step = 0;
        while ((step = sqlite3_step(dayKeys_)) == SQLITE_ROW)
            keys.push_back({sqlite3_column_int64(dayKeys_, 0), sqlite3_column_int64(dayKeys_, 1)});
        sqlite3_reset(dayKeys_);
        if (step != SQLITE_DONE)
            fail();
    }
    const bool whole = room > 0 && keys.size() <= room;
    days_->keep(day, std::move(keys), whole);
    const int cacheKiB =
        std::max(kSmallestPageCacheKiB, kPageCacheKiB - static_cast<int>(days_->bytes() / 1024));
    if (cacheKiB + 256 <= pageCacheKiB_) {  // given back in steps, not for every day
        pageCacheKiB_ = cacheKiB;
        exec(("PRAGMA cache_size = -" + std::to_string(pageCacheKiB_)).c_str());
    }
}

bool ForwardingHistory::add(const HistoryKey& key) {
    if (insertKey_ == nullptr)
        throw RunError(Failure::kHistory, file_, 0, 0, "the history is only consulted");
    // Keys go into the table in batches, as one statement costs about as
    // much as the work on the keys it inserts. The table is only asked about
    // a key not above all that it holds: a new message's key mostly is.
    if (isPending(key) ||
        (newestInTable_ && key <= *newestInTable_ && (recordedInReadDay(key) || tableHolds(key))))
        return false;
    pending_.push_back(key);
    if (pending_.size() == kKeysPerInsert)
        insertPending();
    return true;
}

void ForwardingHistory::remove(const HistoryKey& key) {
    if (insertKey_ == nullptr)
        throw RunError(Failure::kHistory, file_, 0, 0, "the history is only consulted");
    if (days_)
        days_->forget(key);
    if (const auto waiting = std::find(pending_.begin(), pending_.end(), key);
        waiting != pending_.end()) {
        pending_.erase(waiting);
        return;
    }
    if (removeKey_ == nullptr)
        removeKey_ = prepare("DELETE FROM message WHERE key_high = ? AND key_low = ?");
    bindKey(removeKey_, 1, key);
    const int step = sqlite3_step(removeKey_);
    sqlite3_reset(removeKey_);
    if (step != SQLITE_DONE)
        fail();
}

void ForwardingHistory::insertPending() {
    // A whole batch in one statement, the rest of them one by one.
    const auto insert = [this](sqlite3_stmt* statement) {
        const int step = sqlite3_step(statement);
        sqlite3_reset(statement);
        if (step != SQLITE_DONE)
            fail();
    };
    if (pending_.size() == kKeysPerInsert) {
        if (insertBatch_ == nullptr) {  // a run that adds few keys makes none
            std::string batch = kInsertKey;
            for (std::size_t i = 1; i < kKeysPerInsert; ++i)
                batch += ", (?, ?)";
            insertBatch_ = prepare(batch.c_str());
        }
        // In key order, the inserts walk down the table's tree side by side.
        std::sort(pending_.begin(), pending_.end());
        for (std::size_t i = 0; i < pending_.size(); ++i)
            bindKey(insertBatch_, static_cast<int>(2 * i + 1), pending_[i]);
        insert(insertBatch_);
    } else {
        for (const HistoryKey& key : pending_) {
            bindKey(insertKey_, 1, key);
            insert(insertKey_);
        }
    }
    for (const HistoryKey& key : pending_) {
        if (!newestInTable_ || key > *newestInTable_)
            newestInTable_ = key;
    }
    pending_.clear();
}

void ForwardingHistory::bindKey(sqlite3_stmt* statement, int first, const HistoryKey& key) {
    sqlite3_bind_int64(statement, first, key.high);
    sqlite3_bind_int64(statement, first + 1, key.low);
}

void ForwardingHistory::recordRunStart(CommittedScript script) {
    script.runInProgress = true;
    storeScript(script);
    exec("COMMIT");
    inTransaction_ = false;
    checkpoint();
    exec("BEGIN IMMEDIATE");
    inTransaction_ = true;
    committed_ = script;
}

void ForwardingHistory::commit(CommittedScript script) {
    // Committed into a file that was deleted or renamed meanwhile, the run's
    // keys would be lost with it. (Where SQLite cannot tell, it is not asked.)
    int moved = 0;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
        moved != 0)
        throw RunError(Failure::kHistory, file_, 0, 0, "deleted or moved during the run");
    storeScript(script);
    exec("COMMIT");
    inTransaction_ = false;
    committed_ = script;
    // Closing the history checkpoints it too, and removes its log.
}

void ForwardingHistory::storeScript(const CommittedScript& script) {
    // After an I/O error SQLite may have rolled the transaction back by
    // itself; what follows would then be committed on its own.
    if (!inTransaction_ || insertKey_ == nullptr || sqlite3_get_autocommit(db_) != 0)
        throw RunError(Failure::kHistory, file_, 0, 0, "the run's transaction is gone");
    insertPending();
    sqlite3_stmt* state = prepare(
        "INSERT OR REPLACE INTO script (id, length, tail_length, tail_digest, run_in_progress)"
        " VALUES (1, ?, ?, ?, ?)");
    sqlite3_bind_int64(state, 1, script.length);
    sqlite3_bind_int64(state, 2, script.tailLength);
    sqlite3_bind_int64(state, 3, static_cast<std::int64_t>(script.tailDigest));
    sqlite3_bind_int(state, 4, script.runInProgress ? 1 : 0);
    const int step = sqlite3_step(state);
    sqlite3_finalize(state);
    if (step != SQLITE_DONE)
        fail();
}

void ForwardingHistory::checkpoint() {
    // The whole log into the file, and the log emptied: the file alone holds
    // the last commit.
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) !=
        SQLITE_OK)
        fail();
}

void ForwardingHistory::exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail();
}

sqlite3_stmt* ForwardingHistory::prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK)
        fail();
    return statement;
}

void ForwardingHistory::fail() const {
    const int code = db_ != nullptr ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN;
    const std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    const int systemError = db_ != nullptr ? sqlite3_system_errno(db_) : 0;
    throw RunError(IsDamage(code) ? Failure::kHistoryUnusable : Failure::kHistory, file_, 0,
                   systemError, reason);
}

}  // namespace kuravel
