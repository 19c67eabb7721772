#include "history/forwarding_history.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "errors.h"
#include "test_support.h"

namespace kuravel {
namespace {

using test::TempDir;

MessageIdentity message(std::int16_t board, std::int16_t number, std::string_view subject = "s") {
    return MessageIdentity{"NETA", "NETB", board, number, "USER0001", "96/05/12 21:34:56", subject};
}

Failure failureOpening(const std::filesystem::path& file) {
    try {
        ForwardingHistory history(file);
    } catch (const RunError& e) {
        return e.failure();
    }
    return Failure::kInputOutput;  // not what any case expects: it opened
}

TEST(HistoryKey, EveryFieldTellsMessagesApart) {
    const MessageIdentity base = message(5, 1234, "Meeting notes");
    std::vector<MessageIdentity> others(7, base);
    others[0].sourceNet = "NETC";
    others[1].destNet = "NETC";
    others[2].board = 6;
    others[3].messageNo = 1235;
    others[4].sender = "USER0002";
    others[5].date = "96/05/12 21:34:57";
    others[6].subject = "Meeting notez";
    for (const auto& other : others)
        EXPECT_NE(KeyOf(other), KeyOf(base));
    EXPECT_EQ(KeyOf(message(5, 1234, "Meeting notes")), KeyOf(base));

    // Bytes moved from one field into the next make another key.
    MessageIdentity a = base, b = base;
    a.sender = "USER00";
    a.date = "01 96/05/12";
    b.sender = "USER0001";
    b.date = " 96/05/12";
    EXPECT_NE(KeyOf(a), KeyOf(b));
}

// Stored histories hold keys made this way: a change of the digest would make
// every message of them new again.
TEST(HistoryKey, IsTheKeyStoredHistoriesHold) {
    EXPECT_EQ(
        KeyOf({"NETA", "NETB", 5, 1234, "USER0001", "96/05/12 21:34:56", "Re:)Meeting notes"}),
        (HistoryKey{1412678771696528, -804108058455637496}));
    EXPECT_EQ(KeyOf({"NETA", "NETB", 0, 0, "USER0500", "96/05/12 21:34:56", ""}),
              (HistoryKey{3528270105, -7186992671411070132}));
    // The keys of one run's messages are the same.
    const HistoryKeys keys("NETA", "NETB");
    EXPECT_EQ(keys.of(5, 1234, "USER0001", "96/05/12 21:34:56", "Re:)Meeting notes"),
              (HistoryKey{1412678771696528, -804108058455637496}));
}

TEST(ForwardingHistory, KeepsKeysAndScriptStateOnlyWhenCommitted) {
    TempDir dir;
    const auto file = ForwardingHistory::PathFor(dir.file("S.PAD"));
    EXPECT_EQ(file.filename(), "S.PAD.history");
    const HistoryKey first = KeyOf(message(3, 1));
    const HistoryKey second = KeyOf(message(3, 2));
    {
        ForwardingHistory history(file);
        EXPECT_FALSE(history.committedScript().has_value());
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
    ForwardingHistory history(file);
    EXPECT_EQ(*history.committedScript(), (CommittedScript{130, 130, 78, true}));
    EXPECT_FALSE(history.contains(second));
    history.commit({200, 130, 79});
    EXPECT_FALSE(history.committedScript()->runInProgress);
}

// Enough keys, over several runs, that blocks are split, put aside and read
// back; the history must answer as a plain set of the same keys does.
TEST(ForwardingHistory, AnswersAsASetOverManyRunsAndBlocks) {
    TempDir dir;
    const auto file = dir.path() / "S.PAD.history";
    std::mt19937_64 random(12);
    std::set<HistoryKey> added;
    std::vector<HistoryKey> addedInOrder;
    std::vector<HistoryKey> absent;
    std::int16_t lastNumber[32] = {};
    for (int run = 0; run < 4; ++run) {
        ForwardingHistory history(file);
        for (int i = 0; i < 90000; ++i) {
            // Mostly board by board in rising numbers, as in a log, with
            // some messages again and some keys anywhere.
            HistoryKey key;
            if (i % 10 == 9) {
                key = HistoryKey{static_cast<std::int64_t>(random()),
                                 static_cast<std::int64_t>(random())};
            } else {
                const auto board = static_cast<std::int16_t>(random() % 32);
                const auto number = static_cast<std::int16_t>(++lastNumber[board] % 30000);
                key = KeyOf(message(board, number));
            }
            if (i % 7 == 0 && !addedInOrder.empty())
                key = addedInOrder[random() % addedInOrder.size()];
            const bool fresh = added.insert(key).second;
            if (fresh)
                addedInOrder.push_back(key);
            ASSERT_EQ(history.contains(key), !fresh);
            ASSERT_EQ(history.add(key), fresh);
            if (i % 100 == 0)
                absent.push_back(KeyOf(message(static_cast<std::int16_t>(random() % 32), -7)));
        }
        history.commit({run, 0, 0, false});
    }
    ForwardingHistory history(file);
    std::size_t found = 0;
    for (const HistoryKey& key : added)
        found += history.contains(key) ? 1 : 0;
    EXPECT_EQ(found, added.size());
    for (const HistoryKey& key : absent)
        EXPECT_FALSE(history.contains(key));
}

TEST(ForwardingHistory, AFileItCannotUseIsAHistoryFailure) {
    TempDir dir;

    const std::string text = dir.file("text.history");
    test::writeFile(text, "EW12;x;Y\r\n//\r\nS\r\n and more text than a database header has");
    EXPECT_EQ(failureOpening(text), Failure::kHistory);

    const std::string other = dir.file("other.history");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE t (x)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(failureOpening(other), Failure::kHistory);

    const std::string newer = dir.file("newer.history");
    { ForwardingHistory(newer).commit({0, 0, 0}); }
    ASSERT_EQ(sqlite3_open(newer.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(failureOpening(newer), Failure::kHistory);

    EXPECT_EQ(failureOpening(dir.path() / "missing" / "S.PAD.history"), Failure::kHistory);

    // A history that cannot be written, even when it can be read.
    const std::string readOnly = dir.file("ro.history");
    { ForwardingHistory(readOnly).commit({0, 0, 0}); }
    ::chmod(readOnly.c_str(), 0444);
    if (::geteuid() != 0) {  // root writes whatever the mode says
        EXPECT_EQ(failureOpening(readOnly), Failure::kHistory);
    }
}

}  // namespace
}  // namespace kuravel
