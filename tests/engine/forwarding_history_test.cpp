#include "history/forwarding_history.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "errors.h"
#include "script/origin_line.h"
#include "test_support.h"

namespace kuravel {
namespace {

using test::TempDir;

HistoryKey keyOf(std::int16_t board, std::int16_t number, std::string_view subject = "s") {
    const OriginLines lines("NETA", "NETB");
    return EntryKey(lines.of("USER0001", board, number, "96/05/12 21:34:56").view(), subject);
}

Failure failureOpening(const std::filesystem::path& file,
                       ForwardingHistory::Access access = ForwardingHistory::Access::kRun) {
    try {
        ForwardingHistory history(file, access);
    } catch (const RunError& e) {
        return e.failure();
    }
    return Failure::kInputOutput;  // not what any case expects: it opened
}

void setUserVersion(const std::string& file, int version) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const std::string sql = "PRAGMA user_version = " + std::to_string(version);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

TEST(HistoryKey, EveryTextOfTheEntryTellsMessagesApart) {
    const OriginLines lines("NETA", "NETB");
    const std::string origin(lines.of("USER0001", 5, 1234, "96/05/12 21:34:56").view());
    const HistoryKey base = EntryKey(origin, "Meeting notes");
    EXPECT_EQ(EntryKey(origin, "Meeting notes"), base);
    const std::vector<HistoryKey> others = {
        EntryKey(OriginLines("NETC", "NETB").of("USER0001", 5, 1234, "96/05/12 21:34:56").view(),
                 "Meeting notes"),
        EntryKey(OriginLines("NETA", "NETC").of("USER0001", 5, 1234, "96/05/12 21:34:56").view(),
                 "Meeting notes"),
        EntryKey(lines.of("USER0002", 5, 1234, "96/05/12 21:34:56").view(), "Meeting notes"),
        EntryKey(lines.of("USER0001", 6, 1234, "96/05/12 21:34:56").view(), "Meeting notes"),
        EntryKey(lines.of("USER0001", 5, 1235, "96/05/12 21:34:56").view(), "Meeting notes"),
        EntryKey(lines.of("USER0001", 5, 1234, "96/05/12 21:34:57").view(), "Meeting notes"),
        EntryKey(origin, "Meeting notez"),
        // Bytes moved from one text into the other make another key.
        EntryKey(origin + "M", "eeting notes"),
    };
    for (const HistoryKey& other : others)
        EXPECT_NE(other, base);
    // Board and number stand in the clear at the top: a board's messages
    // in rising numbers have rising keys.
    EXPECT_LT(keyOf(5, 1233).high, keyOf(5, 1234).high);
    EXPECT_LT(keyOf(5, 9999).high, keyOf(6, 0).high);
}

// Stored histories hold keys made this way: a change of the digest would make
// every message of them new again.
TEST(HistoryKey, IsTheKeyStoredHistoriesHold) {
    EXPECT_EQ(EntryKey("%%%%% NETA    USER0001 > NETB     [05 1234 96/05/12 21:34:56]",
                       "Re:)Meeting notes"),
              (HistoryKey{365412113242696196, -3776456184856861838}));
    EXPECT_EQ(EntryKey("", ""), (HistoryKey{941311260186, -6277260103922586651}));
}

TEST(ForwardingHistory, KeepsKeysAndScriptStateOnlyWhenCommitted) {
    TempDir dir;
    const auto file = ForwardingHistory::PathFor(dir.file("S.PAD"));
    EXPECT_EQ(file.filename(), "S.PAD.history");
    const HistoryKey first = keyOf(3, 1);
    const HistoryKey second = keyOf(3, 2);
    {
        ForwardingHistory history(file);
        EXPECT_FALSE(history.committedScript().has_value());
        EXPECT_FALSE(history.foundEmpty());
        EXPECT_FALSE(history.contains(first));
        EXPECT_TRUE(history.add(first));
        EXPECT_FALSE(history.add(first));
        EXPECT_TRUE(history.contains(first));
        history.commit({120, 120, 77});
    }
    {
        ForwardingHistory history(file);
        ASSERT_TRUE(history.committedScript().has_value());
        EXPECT_EQ(*history.committedScript(), (CommittedScript{120, 120, 77}));
        EXPECT_TRUE(history.contains(first));
        EXPECT_FALSE(history.contains(second));
        EXPECT_TRUE(history.add(second));
        // Not committed: the history stays as the first run left it.
    }
    {
        ForwardingHistory history(file);
        EXPECT_EQ(*history.committedScript(), (CommittedScript{120, 120, 77}));
        EXPECT_TRUE(history.contains(first));
        EXPECT_FALSE(history.contains(second));
        // A run that has begun to append, and ends without its commit.
        history.recordRunStart({130, 130, 78});
        EXPECT_TRUE(history.add(second));
    }
    {
        ForwardingHistory consulted(file, ForwardingHistory::Access::kConsult);
        EXPECT_EQ(*consulted.committedScript(), (CommittedScript{130, 130, 78, true}));
        EXPECT_TRUE(consulted.contains(first));
        EXPECT_FALSE(consulted.contains(second));
        EXPECT_THROW(consulted.add(second), RunError);
    }
    ForwardingHistory history(file);
    EXPECT_FALSE(history.contains(second));
    history.commit({200, 130, 79});
    EXPECT_FALSE(history.committedScript()->runInProgress);
}

// Over several runs, the history answers as a plain set of the same keys.
TEST(ForwardingHistory, AnswersAsASetOverManyRuns) {
    TempDir dir;
    const auto file = dir.path() / "S.PAD.history";
    std::mt19937_64 random(12);
    std::set<HistoryKey> added;
    std::vector<HistoryKey> addedInOrder;
    for (int run = 0; run < 3; ++run) {
        ForwardingHistory history(file);
        for (int i = 0; i < 20000; ++i) {
            HistoryKey key{static_cast<std::int64_t>(random()),
                           static_cast<std::int64_t>(random())};
            if (i % 7 == 0 && !addedInOrder.empty())
                key = addedInOrder[random() % addedInOrder.size()];
            const bool fresh = added.insert(key).second;
            if (fresh)
                addedInOrder.push_back(key);
            ASSERT_EQ(history.contains(key), !fresh);
            ASSERT_EQ(history.add(key), fresh);
        }
        history.commit({run, 0, 0, false});
    }
    ForwardingHistory history(file, ForwardingHistory::Access::kConsult);
    std::size_t found = 0;
    for (const HistoryKey& key : added)
        found += history.contains(key) ? 1 : 0;
    EXPECT_EQ(found, added.size());
}

TEST(RunKeys, AdmitEachKeyOnce) {
    RunKeys keys;
    EXPECT_TRUE(keys.add(keyOf(3, 1)));
    EXPECT_TRUE(keys.add(keyOf(3, 2)));
    EXPECT_FALSE(keys.add(keyOf(3, 1)));
}

struct UnusableFile {
    const char* name;
    void (*make)(const std::string& file);
    Failure failure;
    friend void PrintTo(const UnusableFile& c, std::ostream* os) { *os << c.name; }
};

class UnusableHistory : public ::testing::TestWithParam<UnusableFile> {};

TEST_P(UnusableHistory, IsAHistoryFailureOfItsKind) {
    TempDir dir;
    const std::string file = dir.file("S.PAD.history");
    GetParam().make(file);
    EXPECT_EQ(failureOpening(file), GetParam().failure);
    EXPECT_EQ(failureOpening(file, ForwardingHistory::Access::kConsult), GetParam().failure);
}

INSTANTIATE_TEST_SUITE_P(
    ForwardingHistory, UnusableHistory,
    ::testing::Values(
        UnusableFile{"text",
                     [](const std::string& file) {
                         test::writeFile(file,
                                         "EW12;x;Y\r\n//\r\nS\r\n and more text than a "
                                         "database header has, and more of it still");
                     },
                     Failure::kHistoryUnusable},
        UnusableFile{"other_database",
                     [](const std::string& file) {
                         sqlite3* db = nullptr;
                         sqlite3_open(file.c_str(), &db);
                         sqlite3_exec(db, "CREATE TABLE t (x)", nullptr, nullptr, nullptr);
                         sqlite3_close(db);
                     },
                     Failure::kHistoryUnusable},
        UnusableFile{"earlier_layout",
                     [](const std::string& file) {
                         sqlite3* db = nullptr;
                         sqlite3_open(file.c_str(), &db);
                         sqlite3_exec(db, "CREATE TABLE key_block (x); PRAGMA user_version = 1",
                                      nullptr, nullptr, nullptr);
                         sqlite3_close(db);
                     },
                     Failure::kHistoryUnusable},
        UnusableFile{"newer_layout",
                     [](const std::string& file) {
                         { ForwardingHistory(file).commit({0, 0, 0}); }
                         setUserVersion(file, 3);
                     },
                     Failure::kHistory},
        UnusableFile{"cut_short",
                     [](const std::string& file) {
                         {
                             ForwardingHistory history(file);
                             for (int i = 0; i < 5000; ++i)
                                 history.add({i, i});
                             history.commit({0, 0, 0});
                         }
                         std::filesystem::resize_file(file, 4096 * 3);
                     },
                     Failure::kHistoryUnusable}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ForwardingHistory, AFileOfNoBytesIsFoundEmpty) {
    TempDir dir;
    const std::string file = dir.file("S.PAD.history");
    test::writeFile(file, "");
    {
        ForwardingHistory consulted(file, ForwardingHistory::Access::kConsult);
        EXPECT_TRUE(consulted.foundEmpty());
        EXPECT_FALSE(consulted.contains({1, 1}));
    }
    ForwardingHistory history(file);
    EXPECT_TRUE(history.foundEmpty());
    EXPECT_FALSE(history.committedScript().has_value());
}

TEST(ForwardingHistory, AHistoryItCannotReachOrWriteIsAHistoryFailure) {
    TempDir dir;
    EXPECT_EQ(failureOpening(dir.path() / "missing" / "S.PAD.history"), Failure::kHistory);
    const std::string readOnly = dir.file("ro.history");
    { ForwardingHistory(readOnly).commit({0, 0, 0}); }
    ::chmod(readOnly.c_str(), 0444);
    if (::geteuid() != 0) {  // root writes whatever the mode says
        EXPECT_EQ(failureOpening(readOnly), Failure::kHistory);
    }
}

// A run killed after it recorded its start and added many keys (more than
// the page cache holds), and then its write-ahead log lost with the power:
// the history is the one the run started from, saying that it did not finish.
TEST(ForwardingHistory, AKilledRunWhoseLogIsLostLeavesTheHistoryOfItsStart) {
    TempDir dir;
    const std::string file = dir.file("S.PAD.history");
    {
        ForwardingHistory history(file);
        history.add({1, 1});
        history.commit({100, 100, 5});
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ForwardingHistory history(file);
        history.recordRunStart({100, 100, 5});
        for (std::int64_t i = 2; i < 400000; ++i)
            history.add({i * 7919, i});
        ::_exit(0);  // as a kill: nothing closed, nothing rolled back
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(std::filesystem::exists(file + "-wal"));
    std::filesystem::remove(file + "-wal");
    std::filesystem::remove(file + "-shm");

    ForwardingHistory history(file);
    EXPECT_EQ(*history.committedScript(), (CommittedScript{100, 100, 5, true}));
    EXPECT_TRUE(history.contains({1, 1}));
    EXPECT_FALSE(history.contains({2 * 7919, 2}));
}

}  // namespace
}  // namespace kuravel
