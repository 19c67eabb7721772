#include "history/forwarding_history.h"
#include "history/run_keys.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "errors.h"
#include "fault_folder.h"
#include "forwarding_fixture.h"
#include "history_rebuild.h"
#include "run.h"
#include "script/origin_line.h"
#include "script_examples.h"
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
    // The date stands in the clear at the top: later messages have larger keys.
    EXPECT_LT(EntryKey(lines.of("USER0002", 9, 9999, "96/05/12 21:34:56").view(), "z").high,
              EntryKey(lines.of("USER0001", 1, 1, "96/05/12 21:34:57").view(), "a").high);
    EXPECT_LT(EntryKey(lines.of("USER0001", 1, 1, "96/05/12 21:34:56").view(), "z").high,
              EntryKey(lines.of("USER0001", 1, 1, "96/05/13 00:00:00").view(), "a").high);
}

// Stored histories hold keys made this way: a change of the digest would make
// every message of them new again.
TEST(HistoryKey, IsTheKeyStoredHistoriesHold) {
    EXPECT_EQ(EntryKey("%%%%% NETA    USER0001 > NETB     [05 1234 96/05/12 21:34:56]",
                       "Re:)Meeting notes"),
              (HistoryKey{-7636677659315510906, -3776456184856861838}));
    EXPECT_EQ(EntryKey("", ""), (HistoryKey{56106, -6277260103922586651}));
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
            if (i % 2 == 0) {  // every other key is only added
                ASSERT_EQ(history.contains(key), !fresh);
            }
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

// The same with the keys of a few days, as a log's are, some of them taken
// back: a day's keys read in a run are those the table held then, and keys
// added or taken back after that are answered as they stand.
TEST(ForwardingHistory, AnswersAsASetWhenKeysShareDays) {
    TempDir dir;
    const auto file = dir.path() / "S.PAD.history";
    std::mt19937_64 random(5);
    std::set<HistoryKey> recorded;
    std::vector<HistoryKey> seen;
    const auto keyOfSomeDay = [&random] {
        // Days of both signs, in the top 24 bits.
        const std::int64_t day = static_cast<std::int64_t>(random() % 6) - 3;
        const auto rest = static_cast<std::int64_t>(random() & ((std::uint64_t{1} << 40) - 1));
        return HistoryKey{day * (std::int64_t{1} << 40) + rest,
                          static_cast<std::int64_t>(random())};
    };
    for (int run = 0; run < 4; ++run) {
        ForwardingHistory history(file);
        std::vector<HistoryKey> addedNow;
        for (int i = 0; i < 6000; ++i) {
            HistoryKey key = keyOfSomeDay();
            if (i % 3 == 0 && !seen.empty())
                key = seen[random() % seen.size()];
            const bool fresh = !recorded.contains(key);
            // Asked only later in the run, so that days are read with keys of
            // the run's own in the table.
            if (i >= 1000) {
                ASSERT_EQ(history.contains(key), !fresh) << run << " " << i;
            }
            ASSERT_EQ(history.add(key), fresh) << run << " " << i;
            if (fresh) {
                recorded.insert(key);
                seen.push_back(key);
                addedNow.push_back(key);
            }
            if (i % 500 == 499) {  // one this run added early is taken back
                const HistoryKey back =
                    addedNow[random() % std::min<std::size_t>(addedNow.size(), 300)];
                if (recorded.erase(back) > 0)
                    history.remove(back);
                ASSERT_FALSE(history.contains(back));
            }
        }
        history.commit({run, 0, 0, false});
    }
    ForwardingHistory history(file, ForwardingHistory::Access::kConsult);
    for (const HistoryKey& key : seen)
        ASSERT_EQ(history.contains(key), recorded.contains(key));
}

// A key taken back leaves the history whether it went into the table
// already or still waited there with the keys added after it.
TEST(ForwardingHistory, KeysTakenBackAreNotCommitted) {
    TempDir dir;
    const auto file = dir.path() / "S.PAD.history";
    std::vector<HistoryKey> keys;
    for (std::int16_t number = 1; number <= 150; ++number)
        keys.push_back(keyOf(3, number));
    const std::vector<std::size_t> takenBack = {0, 70, 149};
    {
        ForwardingHistory history(file);
        for (const HistoryKey& key : keys)
            ASSERT_TRUE(history.add(key));
        for (std::size_t i : takenBack) {
            history.remove(keys[i]);
            EXPECT_FALSE(history.contains(keys[i]));
        }
        EXPECT_TRUE(history.add(keys[70]));  // and it can come again
        history.commit({1, 0, 0, false});
    }
    ForwardingHistory history(file, ForwardingHistory::Access::kConsult);
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(history.contains(keys[i]), i != 0 && i != 149) << i;
}

TEST(RunKeys, AdmitEachKeyOnce) {
    RunKeys keys(RunKeys::Room::kAlone);
    EXPECT_TRUE(keys.add(keyOf(3, 1)));
    EXPECT_TRUE(keys.add(keyOf(3, 2)));
    EXPECT_FALSE(keys.add(keyOf(3, 1)));
    // The zero key, which the table's free slots hold, is a key too.
    EXPECT_TRUE(keys.add(HistoryKey{}));
    EXPECT_FALSE(keys.add(HistoryKey{}));
}

// More keys than the table in memory holds: those beyond it go to the
// temporary database, and each key is still admitted once, wherever it is.
TEST(RunKeys, AdmitEachKeyOnceBeyondTheTableInMemory) {
    std::mt19937_64 random(7);
    std::vector<HistoryKey> added(150'000);
    for (HistoryKey& key : added)
        key = HistoryKey{static_cast<std::int64_t>(random()), static_cast<std::int64_t>(random())};
    RunKeys keys(RunKeys::Room::kBesideAHistory);
    std::size_t fresh = 0;
    for (const HistoryKey& key : added)
        fresh += keys.add(key) ? 1 : 0;
    std::size_t again = 0;
    for (const HistoryKey& key : added)
        again += keys.add(key) ? 1 : 0;
    EXPECT_EQ(fresh, added.size());
    EXPECT_EQ(again, 0U);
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

// ------------------------------------------------------- whole runs

// Board 3 goes to board 12 of NETB, every message addressed.
constexpr std::string_view kDataFile =
    "KANTO\r\nKANTO\r\nSHUTOKEN\r\nNETA\r\nNETB\r\nNONE\r\n-\r\n3 12\r\n99\r\n";

// `count` messages on board 3 from number `first` on, with a body of some
// lines each; `twice` shows every one of them a second time behind them all,
// as a log does in which the user read the board twice.
std::string logOf(int first, int count, bool twice = false) {
    test::Lines messages;
    for (int no = first; no < first + count; ++no) {
        test::Lines body(20, "A line of the text of message " + std::to_string(no));
        const test::Lines message = test::boardMessage(std::to_string(no), "USER0001", "3",
                                                       "Entry " + std::to_string(no), body);
        messages.insert(messages.end(), message.begin(), message.end());
    }
    if (twice)
        messages = test::joined({messages, messages});
    messages.push_back("MAIN (A,C,E,F,H,J) :");
    messages.push_back("Bye");
    return test::crlfText(messages);
}

// An observer that does something to the run's files at the n-th message.
class MeddlingHost : public test::RecordingHost {
  public:
    void messageDecided(const MessageOutcome& outcome) override {
        RecordingHost::messageDecided(outcome);
        if (++seen_ == at && meddle)
            meddle();
    }
    int at = 0;
    std::function<void()> meddle;

  private:
    int seen_ = 0;
};

class HistoryRun : public ::testing::Test {
  protected:
    HistoryRun() { test::writeFile(dataFile, std::string(kDataFile)); }

    RunSettings settings(const std::string& log) const {
        test::writeFile(logFile, log);
        return RunSettings{logFile, dataFile, script, format};
    }
    RunResult run(const std::string& log, RunObserver& observer) {
        return kuravel::Run(settings(log), observer);
    }
    RunResult run(const std::string& log) {
        test::RecordingHost host;
        return run(log, host);
    }
    // The script one run over the log writes into a new script.
    std::string scriptOfOneRun(const std::string& log) {
        const std::string own = dir.file("one.PAD");
        RunSettings one = settings(log);
        one.scriptFile = own;
        test::RecordingHost host;
        kuravel::Run(one, host);
        return test::readFile(own);
    }

    TempDir dir;
    const std::string dataFile = dir.file("NETB.KVD");
    const std::string logFile = dir.file("NETA.LOG");
    std::string script = dir.file("out.PAD");
    ScriptFormat format = ScriptFormat::kWterm;
};

struct RunFault {
    const char* name;
    // Done at the run's 150th message, to the script and its folder.
    void (*meddle)(const std::string& script);
    Failure failure;
    friend void PrintTo(const RunFault& c, std::ostream* os) { *os << c.name; }
};

class FaultedRun : public HistoryRun, public ::testing::WithParamInterface<RunFault> {};

// A run that a fault ends is not recorded; the next clean run leaves the
// script byte for byte as one uninterrupted run would have.
TEST_P(FaultedRun, TheNextRunWritesTheScriptOfOneRun) {
    const std::string log = logOf(1, 400);
    const std::string expected = scriptOfOneRun(log);
    run(logOf(1, 100));  // a script with entries and its history
    const std::string before = test::readFile(script);

    MeddlingHost host;
    host.at = 150;
    host.meddle = [this] { GetParam().meddle(script); };
    try {
        run(log, host);
        ADD_FAILURE() << "the run ended as if nothing happened";
    } catch (const RunError& e) {
        EXPECT_EQ(e.failure(), GetParam().failure) << e.what();
    } catch (const std::exception& e) {
        EXPECT_EQ(GetParam().failure, Failure::kInputOutput) << e.what();
    }
    {
        ForwardingHistory history(ForwardingHistory::PathFor(script),
                                  ForwardingHistory::Access::kConsult);
        EXPECT_TRUE(history.committedScript()->runInProgress);
        EXPECT_EQ(history.committedScript()->length, static_cast<std::int64_t>(before.size()));
    }
    if (!std::filesystem::exists(script))
        test::writeFile(script, before);  // the terminal program's copy comes back

    const RunResult again = run(log);
    EXPECT_EQ(again.forwarded, 300);
    EXPECT_EQ(test::readFile(script), expected);
}

INSTANTIATE_TEST_SUITE_P(
    HistoryRun, FaultedRun,
    ::testing::Values(
        // kInputOutput stands for a failure other than a RunError.
        RunFault{"an_exception", [](const std::string&) { throw std::runtime_error("no"); },
                 Failure::kInputOutput},
        RunFault{"script_deleted",
                 [](const std::string& script) { std::filesystem::remove(script); },
                 Failure::kScriptReplaced},
        RunFault{"script_replaced_by_its_copy",
                 [](const std::string& script) {
                     // An editor's save: the same bytes, in a new file put in its place.
                     std::filesystem::copy_file(script, script + ".new");
                     std::filesystem::rename(script + ".new", script);
                 },
                 Failure::kScriptReplaced}),
    [](const auto& p) { return std::string(p.param.name); });

// A disk that fills up during the run, wherever the run then is (writing the
// script, its history's log, the history at the commit): once there is room
// again, the next run leaves the script of one run.
class FullDiskRun : public HistoryRun, public ::testing::WithParamInterface<int> {};

TEST_P(FullDiskRun, TheNextRunWritesTheScriptOfOneRun) {
    test::FaultFolder disk(dir.path() / "disk", 4 << 20);
    if (!disk.isSmallDisk())
        GTEST_SKIP() << "a small disk is a tmpfs, which only root can mount " << disk.unusable();
    const std::string log = logOf(1, 800);
    const std::string expected = scriptOfOneRun(log);
    script = disk.file("out.PAD");
    run(logOf(1, 100));
    // All the disk's room but this many KiB taken.
    const std::string filler = disk.file("filler");
    const auto space = std::filesystem::space(dir.path() / "disk");
    const auto room = static_cast<std::uintmax_t>(GetParam()) << 10;
    test::writeFile(filler, std::string(space.available - std::min(space.available, room), 'x'));

    EXPECT_THROW(run(log), RunError);
    std::filesystem::remove(filler);
    const RunResult again = run(log);
    EXPECT_EQ(again.forwarded, 700);
    EXPECT_EQ(test::readFile(script), expected);
}

INSTANTIATE_TEST_SUITE_P(HistoryRun, FullDiskRun, ::testing::Values(0, 8, 64, 384),
                         [](const auto& p) { return std::to_string(p.param) + "KiB"; });

// A history deleted while the run writes it would take the run's keys with
// it: the run fails. (A history deleted between runs is the user's way to
// send every message again.)
TEST_F(HistoryRun, AHistoryDeletedDuringTheRunIsAFailure) {
    run(logOf(1, 100));
    MeddlingHost host;
    host.at = 150;
    host.meddle = [this] { std::filesystem::remove(ForwardingHistory::PathFor(script)); };
    try {
        run(logOf(1, 400), host);
        ADD_FAILURE() << "the run ended as if nothing happened";
    } catch (const RunError& e) {
        EXPECT_EQ(e.failure(), Failure::kHistory) << e.what();
    }
}

// Each message once in every mode, also where the log holds it twice; and
// the dry run says what the run then does.
TEST_F(HistoryRun, EveryModeWritesAMessageOnceAndTheDryRunSaysWhatTheRunDoes) {
    const std::string log = logOf(1, 50, true);
    const std::string once = scriptOfOneRun(logOf(1, 50));
    test::RecordingHost host;

    RunSettings dry = settings(log);
    dry.dryRun = true;
    EXPECT_EQ(kuravel::Run(dry, host).forwarded, 50);
    EXPECT_EQ(run(log).forwarded, 50);
    EXPECT_EQ(test::readFile(script), once);

    EXPECT_EQ(kuravel::Run(dry, host).forwarded, 0);
    EXPECT_EQ(run(log).forwarded, 0);

    RunSettings resend = settings(log);
    resend.resend = true;
    dry.resend = true;
    EXPECT_EQ(kuravel::Run(dry, host).forwarded, 50);
    EXPECT_EQ(kuravel::Run(resend, host).forwarded, 50);
    EXPECT_EQ(test::readFile(script), once + once);

    // A script deleted beside its history: the run makes it anew.
    std::filesystem::remove(script);
    dry.resend = false;
    EXPECT_EQ(kuravel::Run(dry, host).forwarded, 0);
    EXPECT_EQ(run(log).forwarded, 0);

    // A dry run on a script that has no history yet.
    dry.scriptFile = dir.file("new.PAD");
    EXPECT_EQ(kuravel::Run(dry, host).forwarded, 50);
    EXPECT_FALSE(std::filesystem::exists(dry.scriptFile));
}

// The history belongs to the file: a second name for the script, a symbolic
// link, leads to the same history.
TEST_F(HistoryRun, AScriptUnderASecondNameHasOneHistory) {
    const std::string log = logOf(1, 20);
    run(log);
    const std::string alias = dir.file("alias.PAD");
    std::filesystem::create_symlink(script, alias);
    script = alias;
    EXPECT_EQ(run(log).forwarded, 0);
    EXPECT_FALSE(std::filesystem::exists(alias + ".history"));
}

// A history emptied to no bytes beside a script with entries is refused,
// by the run and the dry run, and the script is left as it was.
TEST_F(HistoryRun, AnEmptiedHistoryBesideEntriesIsRefused) {
    const std::string log = logOf(1, 20);
    run(log);
    const std::string before = test::readFile(script);
    test::writeFile(ForwardingHistory::PathFor(script), "");
    for (const bool dryRun : {true, false}) {
        RunSettings refused = settings(log);
        refused.dryRun = dryRun;
        test::RecordingHost host;
        try {
            kuravel::Run(refused, host);
            ADD_FAILURE() << "an emptied history was taken as new";
        } catch (const RunError& e) {
            EXPECT_EQ(e.failure(), Failure::kHistoryUnusable);
        }
    }
    EXPECT_EQ(test::readFile(script), before);
    // Beside an empty script it is a new history.
    test::writeFile(script, "");
    EXPECT_EQ(run(log).forwarded, 20);
}

// ------------------------------------------------------- rebuilding

class RebuiltHistory : public HistoryRun,
                       public ::testing::WithParamInterface<test::FormatExample> {
  protected:
    RebuiltHistory() {
        format = GetParam().code;
        test::writeFile(dataFile,
                        "KANTO\r\nKANTO\r\nSHUTOKEN\r\nNETA\r\nNETB\r\nGATE01\r\n-\r\n"
                        "3 12\r\n5 14\r\n99\r\n");
    }

    // Boards and a mail, subjects and lines that need their guards, and
    // messages the log holds twice.
    static std::string log(int messages) {
        test::Lines lines = test::exampleLog("%%%%% MAIL TO NETB USER0500");
        lines.resize(lines.size() - 2);
        const test::Lines guarded = test::boardMessage(
            "77", "USER>002", "3", "a;b //", {"//", "S", ".", "@", "EW1;x;Y", "*MAIL", "EM:"});
        lines = test::joined({lines, guarded, guarded});
        return test::crlfText(lines) + logOf(1, messages, true);
    }
};

// A history lost, emptied or damaged is made again from the script: the
// next run then leaves out every message the script holds.
TEST_P(RebuiltHistory, LeavesOutEveryMessageTheScriptHolds) {
    EXPECT_EQ(run(log(30)).forwarded, 33);
    const std::string before = test::readFile(script);
    const std::string history = ForwardingHistory::PathFor(script);
    for (const std::string damage : {"lost", "emptied", "damaged"}) {
        if (damage == "lost")
            std::filesystem::remove(history);
        else
            test::writeFile(history, damage == "emptied" ? "" : std::string(8192, 'x'));
        const kuravel::RebuiltHistory rebuilt = RebuildHistory(script, format);
        EXPECT_EQ(rebuilt.entries, 33) << damage;
        EXPECT_FALSE(rebuilt.cutEntryAtEnd) << damage;
        const RunResult again = run(log(30));
        EXPECT_EQ(again.forwarded, 0) << damage;
        EXPECT_EQ(again.leftOutAsForwarded, 64) << damage;  // the second copies too
        EXPECT_EQ(test::readFile(script), before) << damage;
    }
}

// A script that ends inside an entry, as a killed run leaves it: the history
// made again says that a run did not finish, and the next run cuts it off.
TEST_P(RebuiltHistory, TheNextRunCutsOffAnEntryLeftUnfinished) {
    run(log(10));
    const std::string whole = test::readFile(script);
    const std::string expected = scriptOfOneRun(log(20));
    // Inside the fifth of the ten entries more (all of one length).
    const std::size_t cut = whole.size() + (expected.size() - whole.size()) * 9 / 20;
    test::writeFile(script, expected.substr(0, cut));
    std::filesystem::remove(ForwardingHistory::PathFor(script));

    const kuravel::RebuiltHistory rebuilt = RebuildHistory(script, format);
    EXPECT_TRUE(rebuilt.cutEntryAtEnd);
    EXPECT_EQ(rebuilt.entries, 17);
    run(log(20));
    EXPECT_EQ(test::readFile(script), expected);
}

INSTANTIATE_TEST_SUITE_P(HistoryRun, RebuiltHistory, ::testing::ValuesIn(test::kScriptFormats),
                         [](const auto& p) { return std::string(p.param.name); });

// A script that holds no entry of the format given (text of the user's own,
// or a script of another format) is refused, and the history stays as it was.
TEST_F(HistoryRun, RebuildingFindsNoEntryOfTheFormatAndKeepsTheHistory) {
    run(logOf(1, 5));
    const std::string history = ForwardingHistory::PathFor(script);
    const std::string kept = test::readFile(history);
    for (const ScriptFormat other : {ScriptFormat::kKtap, ScriptFormat::kKtxktbbs}) {
        try {
            RebuildHistory(script, other);
            ADD_FAILURE() << "a WTERM script read as " << ScriptFormatName(other);
        } catch (const RunError& e) {
            EXPECT_EQ(e.failure(), Failure::kHistory);
        }
        EXPECT_EQ(test::readFile(history), kept);
    }
    test::writeFile(script, "hello\r\n");
    EXPECT_THROW(RebuildHistory(script, format), RunError);
    EXPECT_EQ(test::readFile(history), kept);
}

TEST_F(HistoryRun, RebuildingNeedsTheScript) {
    try {
        RebuildHistory(dir.file("none.PAD"), format);
        ADD_FAILURE() << "a history made for no script";
    } catch (const RunError& e) {
        EXPECT_EQ(e.failure(), Failure::kInputOutput);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.PAD")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.PAD.history")));
}

}  // namespace
}  // namespace kuravel
