#include "history/forwarding_history.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <limits>
#include <string>

#include "errors.h"

namespace kuravel {

namespace {

// The history file's layout. Keys are kept in sorted, non-overlapping blocks,
// each a row whose key is its first message key, so that a run reads and
// writes a few hundred rows where it would otherwise touch one row per
// message. The first block starts at the smallest key, so every key has a
// block that covers it once the history holds any.
constexpr int kSchemaVersion = 1;
constexpr const char* kCreateSchema =
    "CREATE TABLE script ("
    "  id INTEGER PRIMARY KEY CHECK (id = 1),"
    "  length INTEGER NOT NULL,"
    "  tail_length INTEGER NOT NULL,"
    "  tail_digest INTEGER NOT NULL,"
    "  run_in_progress INTEGER NOT NULL);"
    "CREATE TABLE key_block ("
    "  first_high INTEGER NOT NULL,"
    "  first_low INTEGER NOT NULL,"
    "  keys BLOB NOT NULL,"
    "  PRIMARY KEY (first_high, first_low)) WITHOUT ROWID;"
    "PRAGMA user_version = 1;";

// A block is split in two when it grows past this many keys (16 bytes each),
// and at most this many blocks are held: about half a MiB at the most.
constexpr std::size_t kMaxBlockKeys = 512;
constexpr std::size_t kMaxHeldBlocks = 64;
// SQLite's own page cache, in KiB.
constexpr int kPageCacheKiB = 1024;
constexpr std::size_t kKeyBytes = 16;

constexpr HistoryKey kSmallestKey{std::numeric_limits<std::int64_t>::min(),
                                  std::numeric_limits<std::int64_t>::min()};

// A key block is stored as its keys, each as two 8-byte little-endian words
// (high, then low). That is how a little-endian machine holds the keys in
// memory, so there the block is stored and read as it stands.
constexpr bool kKeysHeldAsStored =
    std::endian::native == std::endian::little && sizeof(HistoryKey) == kKeyBytes;

// Called only where the keys are not held as stored: not at all on a
// little-endian machine.
[[maybe_unused]] void putWord(unsigned char* out, std::int64_t value) {
    auto bits = static_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i, bits >>= 8)
        out[i] = static_cast<unsigned char>(bits & 0xFF);
}

[[maybe_unused]] std::int64_t getWord(const unsigned char* in) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | in[i];
    return static_cast<std::int64_t>(bits);
}

}  // namespace

ForwardingHistory::ForwardingHistory(const std::filesystem::path& file)
    : file_(file), lastBlock_(blocks_.end()) {
    // No symbolic link is followed: the history is the file beside the script.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
    // SQLite takes the name in UTF-8 on every system (c_str() is UTF-16 on Windows).
    const std::u8string name = file.u8string();
    const int opened =
        sqlite3_open_v2(reinterpret_cast<const char*>(name.c_str()), &db_, flags, nullptr);
    try {
        // A failed open still makes a handle, to be closed below: the
        // destructor does not run for a constructor that throws.
        if (opened != SQLITE_OK)
            fail();
        sqlite3_extended_result_codes(db_, 1);
        // Another process with the history open (it should hold the script's
        // lock, so this is rare) is waited for a while rather than failed at once.
        sqlite3_busy_timeout(db_, 10000);
        exec(("PRAGMA cache_size = -" + std::to_string(kPageCacheKiB)).c_str());
        exec("PRAGMA synchronous = FULL");
        exec("BEGIN IMMEDIATE");
        inTransaction_ = true;

        sqlite3_stmt* version = prepare("PRAGMA user_version");
        const int found = sqlite3_step(version) == SQLITE_ROW ? sqlite3_column_int(version, 0) : -1;
        sqlite3_finalize(version);
        if (found == 0) {
            sqlite3_stmt* tables = prepare("SELECT count(*) FROM sqlite_master");
            const int count =
                sqlite3_step(tables) == SQLITE_ROW ? sqlite3_column_int(tables, 0) : -1;
            sqlite3_finalize(tables);
            if (count != 0)  // some other database, or one this program cannot read
                throw RunError(Failure::kHistory, file_, 0, 0, "not a forwarding history");
            exec(kCreateSchema);
        } else if (found != kSchemaVersion) {
            throw RunError(Failure::kHistory, file_, 0, 0,
                           "history of an unknown version " + std::to_string(found));
        }

        sqlite3_stmt* script = prepare(
            "SELECT length, tail_length, tail_digest, run_in_progress FROM script"
            " WHERE id = 1");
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

        sqlite3_stmt* any = prepare("SELECT EXISTS (SELECT 1 FROM key_block)");
        empty_ = sqlite3_step(any) == SQLITE_ROW && sqlite3_column_int(any, 0) == 0;
        sqlite3_finalize(any);

        findBlock_ = prepare(
            "SELECT first_high, first_low, keys FROM key_block"
            " WHERE (first_high, first_low) <= (?1, ?2)"
            " ORDER BY first_high DESC, first_low DESC LIMIT 1");
        nextBlock_ = prepare(
            "SELECT first_high, first_low FROM key_block"
            " WHERE (first_high, first_low) > (?1, ?2)"
            " ORDER BY first_high, first_low LIMIT 1");
        storeBlock_ = prepare(
            "INSERT OR REPLACE INTO key_block (first_high, first_low, keys) VALUES (?, ?, ?)");
    } catch (...) {
        close();
        throw;
    }
}

ForwardingHistory::~ForwardingHistory() {
    close();
}

void ForwardingHistory::close() {
    if (db_ == nullptr)
        return;
    for (sqlite3_stmt* statement : {findBlock_, nextBlock_, storeBlock_})
        sqlite3_finalize(statement);
    findBlock_ = nextBlock_ = storeBlock_ = nullptr;
    if (inTransaction_)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    inTransaction_ = false;
    sqlite3_close(db_);
    db_ = nullptr;
}

bool ForwardingHistory::contains(const HistoryKey& key) {
    if (empty_ && blocks_.empty())
        return false;
    const Block& block = blockFor(key)->second;
    return std::binary_search(block.keys.begin(), block.keys.end(), key);
}

bool ForwardingHistory::add(const HistoryKey& key) {
    const auto it = blockFor(key);
    Block& block = it->second;
    const auto at = std::lower_bound(block.keys.begin(), block.keys.end(), key);
    if (at != block.keys.end() && *at == key)
        return false;
    block.keys.insert(at, key);
    block.dirty = true;
    splitIfFull(it);
    return true;
}

void ForwardingHistory::recordRunStart(CommittedScript script) {
    script.runInProgress = true;
    storeScript(script);
    exec("COMMIT");
    inTransaction_ = false;
    exec("BEGIN IMMEDIATE");
    inTransaction_ = true;
    committed_ = script;
}

void ForwardingHistory::commit(CommittedScript script) {
    script.runInProgress = false;
    for (auto& [first, block] : blocks_) {
        if (block.dirty)
            storeBlock(first, block);
    }
    storeScript(script);
    exec("COMMIT");
    inTransaction_ = false;
    committed_ = script;
}

void ForwardingHistory::storeScript(const CommittedScript& script) {
    if (!inTransaction_)
        throw RunError(Failure::kHistory, file_, 0, 0, "the run's changes were committed already");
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

ForwardingHistory::Blocks::iterator ForwardingHistory::blockFor(const HistoryKey& key) {
    if (lastBlock_ != blocks_.end() && lastBlock_->first <= key &&
        (!lastBlock_->second.hasUpper || key < lastBlock_->second.upper)) {
        lastBlock_->second.lastUse = ++useClock_;
        return lastBlock_;
    }
    auto it = blocks_.upper_bound(key);
    if (it != blocks_.begin()) {
        --it;
        if (!it->second.hasUpper || key < it->second.upper) {
            it->second.lastUse = ++useClock_;
            lastBlock_ = it;
            return it;
        }
    }
    lastBlock_ = loadBlock(key);
    return lastBlock_;
}

ForwardingHistory::Blocks::iterator ForwardingHistory::loadBlock(const HistoryKey& key) {
    evictIfFull();
    Block block;
    block.lastUse = ++useClock_;
    if (empty_) {
        // Nothing is stored yet, and the blocks held cover every key once
        // the first is made: this is that first block.
        return blocks_.emplace(kSmallestKey, std::move(block)).first;
    }

    sqlite3_bind_int64(findBlock_, 1, key.high);
    sqlite3_bind_int64(findBlock_, 2, key.low);
    if (sqlite3_step(findBlock_) != SQLITE_ROW) {
        sqlite3_reset(findBlock_);
        // A history this program wrote has a block from the smallest key on.
        throw RunError(Failure::kHistory, file_, 0, 0, "no key block covers a key");
    }
    const HistoryKey first{sqlite3_column_int64(findBlock_, 0),
                           sqlite3_column_int64(findBlock_, 1)};
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(findBlock_, 2));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(findBlock_, 2));
    if (size % kKeyBytes != 0 || size / kKeyBytes > 2 * kMaxBlockKeys) {
        sqlite3_reset(findBlock_);
        throw RunError(Failure::kHistory, file_, 0, 0, "a damaged key block");
    }
    block.keys.reserve(size / kKeyBytes + 1);
    if constexpr (kKeysHeldAsStored) {
        block.keys.resize(size / kKeyBytes);
        if (size > 0)
            std::memcpy(block.keys.data(), bytes, size);
    } else {
        for (std::size_t i = 0; i < size; i += kKeyBytes)
            block.keys.push_back(HistoryKey{getWord(bytes + i), getWord(bytes + i + 8)});
    }
    sqlite3_reset(findBlock_);
    if (!std::is_sorted(block.keys.begin(), block.keys.end()))
        throw RunError(Failure::kHistory, file_, 0, 0, "a damaged key block");

    sqlite3_bind_int64(nextBlock_, 1, first.high);
    sqlite3_bind_int64(nextBlock_, 2, first.low);
    const int step = sqlite3_step(nextBlock_);
    if (step == SQLITE_ROW) {
        block.upper =
            HistoryKey{sqlite3_column_int64(nextBlock_, 0), sqlite3_column_int64(nextBlock_, 1)};
        block.hasUpper = true;
    }
    sqlite3_reset(nextBlock_);
    if (step != SQLITE_ROW && step != SQLITE_DONE)
        fail();
    // A block split off after this one was last stored may be held only.
    const auto heldAfter = blocks_.upper_bound(first);
    if (heldAfter != blocks_.end() && (!block.hasUpper || heldAfter->first < block.upper)) {
        block.upper = heldAfter->first;
        block.hasUpper = true;
    }
    const auto [it, added] = blocks_.emplace(first, std::move(block));
    if (!added)
        throw RunError(Failure::kHistory, file_, 0, 0, "a damaged key block");
    return it;
}

void ForwardingHistory::splitIfFull(Blocks::iterator it) {
    Block& block = it->second;
    if (block.keys.size() <= kMaxBlockKeys)
        return;
    const std::size_t half = block.keys.size() / 2;
    Block upperHalf;
    upperHalf.keys.assign(block.keys.begin() + static_cast<std::ptrdiff_t>(half), block.keys.end());
    upperHalf.upper = block.upper;
    upperHalf.hasUpper = block.hasUpper;
    upperHalf.dirty = true;
    upperHalf.lastUse = ++useClock_;
    block.keys.resize(half);
    block.upper = upperHalf.keys.front();
    block.hasUpper = true;
    blocks_.emplace(upperHalf.keys.front(), std::move(upperHalf));
    // The two halves were used last, so neither is put aside here.
    evictIfFull();
}

void ForwardingHistory::storeBlock(const HistoryKey& first, Block& block) {
    const auto size = static_cast<int>(block.keys.size() * kKeyBytes);
    std::vector<unsigned char> bytes;
    const void* blob = block.keys.data();
    if constexpr (!kKeysHeldAsStored) {
        bytes.resize(block.keys.size() * kKeyBytes);
        for (std::size_t i = 0; i < block.keys.size(); ++i) {
            putWord(bytes.data() + i * kKeyBytes, block.keys[i].high);
            putWord(bytes.data() + i * kKeyBytes + 8, block.keys[i].low);
        }
        blob = bytes.data();
    }
    sqlite3_bind_int64(storeBlock_, 1, first.high);
    sqlite3_bind_int64(storeBlock_, 2, first.low);
    // The bytes stay as they are until the statement has run.
    sqlite3_bind_blob(storeBlock_, 3, blob, size, SQLITE_STATIC);
    const int step = sqlite3_step(storeBlock_);
    sqlite3_reset(storeBlock_);
    if (step != SQLITE_DONE)
        fail();
    block.dirty = false;
    empty_ = false;
}

void ForwardingHistory::evictIfFull() {
    if (blocks_.size() <= kMaxHeldBlocks)
        return;
    auto oldest = std::min_element(
        blocks_.begin(), blocks_.end(),
        [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    if (oldest->second.dirty)
        storeBlock(oldest->first, oldest->second);
    if (oldest == lastBlock_)
        lastBlock_ = blocks_.end();
    blocks_.erase(oldest);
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
    throw RunError(Failure::kHistory, file_, 0, systemError, reason);
}

}  // namespace kuravel
