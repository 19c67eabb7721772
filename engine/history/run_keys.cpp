#include "history/run_keys.h"

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <utility>

#include "errors.h"

namespace kuravel {

namespace {

// The table starts small and doubles up to its bound, filled to seven
// eighths: beside a history 2 MiB (114,688 keys, more than most logs
// forward), which with the temporary database's page cache beyond it makes
// the 4 MiB that forwarding_history.cpp counts in; alone, without a history's
// page cache, 4 MiB (229,376 keys).
constexpr std::size_t kFirstSlots = std::size_t{1} << 12;
constexpr std::size_t kMostSlotsBesideAHistory = std::size_t{1} << 17;
constexpr std::size_t kMostSlotsAlone = std::size_t{1} << 18;
constexpr int kOverflowCacheKiB = 2 * 1024;

constexpr HistoryKey kFreeSlot{};

bool isFull(std::size_t keys, std::size_t slots) {
    return 8 * keys >= 7 * slots;
}

}  // namespace

// The keys beyond the table, in a database of no name: a temporary file of
// SQLite's own, removed when it is closed, whose pages stay in memory up to
// the cache's size.
class RunKeys::Overflow {
  public:
    Overflow() {
        // Used by the run's one thread: no lock of SQLite's on each call.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        const std::string setup = "PRAGMA cache_size = -" + std::to_string(kOverflowCacheKiB) +
                                  ";"
                                  "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
                                  "CREATE TABLE run_key (key_high INTEGER NOT NULL,"
                                  " key_low INTEGER NOT NULL, PRIMARY KEY (key_high, key_low))"
                                  " WITHOUT ROWID;"
                                  // One transaction for the run: pages go to
                                  // the file only when the cache is full.
                                  "BEGIN;";
        if (sqlite3_open_v2("", &db_, flags, nullptr) != SQLITE_OK ||
            sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db_,
                               "INSERT INTO run_key (key_high, key_low) VALUES (?, ?)"
                               " ON CONFLICT DO NOTHING",
                               -1, &insert_, nullptr) != SQLITE_OK) {
            const RunError error = failure();
            close();
            throw error;
        }
    }
    ~Overflow() { close(); }
    Overflow(const Overflow&) = delete;
    Overflow& operator=(const Overflow&) = delete;

    bool add(const HistoryKey& key) {
        sqlite3_bind_int64(insert_, 1, key.high);
        sqlite3_bind_int64(insert_, 2, key.low);
        const int step = sqlite3_step(insert_);
        sqlite3_reset(insert_);
        if (step != SQLITE_DONE)
            throw failure();
        return sqlite3_changes(db_) == 1;
    }

  private:
    RunError failure() const {
        return RunError(Failure::kHistory, "", 0, sqlite3_system_errno(db_), sqlite3_errmsg(db_));
    }
    void close() {
        sqlite3_finalize(insert_);
        sqlite3_close(db_);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
};

RunKeys::RunKeys(Room room)
    : slots_(kFirstSlots),
      mostSlots_(room == Room::kAlone ? kMostSlotsAlone : kMostSlotsBesideAHistory) {}

RunKeys::~RunKeys() = default;

bool RunKeys::add(const HistoryKey& key) {
    if (key == kFreeSlot)
        return !std::exchange(holdsZeroKey_, true);
    std::size_t slot = slotOf(key);
    if (slots_[slot] == key)
        return false;
    if (isFull(inTable_ + 1, slots_.size())) {
        if (slots_.size() == mostSlots_) {
            if (!overflow_)
                overflow_ = std::make_unique<Overflow>();
            return overflow_->add(key);
        }
        grow();
        slot = slotOf(key);
    }
    slots_[slot] = key;
    ++inTable_;
    return true;
}

std::size_t RunKeys::slotOf(const HistoryKey& key) const {
    // The key's low half is a digest already: its bits spread the keys.
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = static_cast<std::size_t>(static_cast<std::uint64_t>(key.low)) & mask;
    while (slots_[slot] != kFreeSlot && slots_[slot] != key)
        slot = (slot + 1) & mask;
    return slot;
}

void RunKeys::grow() {
    const std::vector<HistoryKey> old =
        std::exchange(slots_, std::vector<HistoryKey>(slots_.size() * 2));
    for (const HistoryKey& key : old) {
        if (key != kFreeSlot)
            slots_[slotOf(key)] = key;
    }
}

}  // namespace kuravel
