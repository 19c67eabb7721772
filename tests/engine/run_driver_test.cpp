/*
 * Drives SetUpRun and MainSequence over real files in a temporary folder and checks what is left
 * on disk, in RunState and in a recording host. SetUpRun measures the log, copies the matching
 * grid row into the state and goes on into a run; tests that call MainSequence directly fill the
 * state themselves. MainSequence opens the script before it loads the data file, and progress and
 * the result message reach the host after that. Some tests first put a marker value in
 * ForwardCount, which is still there afterwards if the run ended before its reset.
 */
#include "run_driver.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "errors.h"
#include "fault_folder.h"
#include "test_support.h"
#include "texts.h"

namespace kuravel {
namespace {

using test::readFile;
using test::writeFile;

// The destination list as the main window's grid holds it.
class FakeGrid : public DestinationSource {
  public:
    using Row = std::array<std::string, 5>;  // net, data file, out dir, PAD file, format

    explicit FakeGrid(std::vector<Row> rows) : rows_(std::move(rows)) {}
    int DestCount() const override { return static_cast<int>(rows_.size()); }
    // Rows count from 1 and columns from 0, so Cell(1, 1) is the data file of the first row. Row 0
    // wraps to a huge index and makes at() throw. The view points into rows_ and is valid only
    // while the grid lives.
    std::string_view Cell(int col, int row) const override {
        return rows_.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(col));
    }

  private:
    std::vector<Row> rows_;
};

const std::string kNoMessages(texts::kNoMessagesForwarded);

class RunDriverTest : public ::testing::Test {
  protected:
    // Creates the data file and an empty log but leaves the file names in the state unset, so a
    // test that sets no name sees how a run treats an empty one.
    RunDriverTest() {
        s.host = &host;
        writeFile(dataFile, "KANTO\r\n");
        writeFile(logFile, "");
    }

    // A run on the given log with the test's data file and script.
    void run(const std::string& logBytes) {
        // The log is written anew for each call, and LogSize is set by hand because SetUpRun,
        // which would measure it, is bypassed. The progress percentages are computed against this
        // size.
        writeFile(logFile, logBytes);
        s.LogFileName = logFile;
        s.DataFileName = dataFile;
        s.OutFileName = script;
        s.LogSize = static_cast<std::int64_t>(logBytes.size());
        MainSequence(s);
    }

    // The order of these members matters: the paths below are initialised through dir.file(), and
    // the state holds the address of host, so it has to be destroyed before host is.
    test::TempDir dir;
    test::RecordingHost host;
    RunState s;
    const std::string dataFile = dir.file("NET.KVD");
    const std::string logFile = dir.file("test.LOG");
    const std::string script = dir.file("out.PAD");
};

// ---------------------------------------------------------------- run setup

TEST_F(RunDriverTest, SetUpRunTakesTheLastRowOfTheName) {
    const std::string otherData = dir.file("OTHER.KVD");
    writeFile(otherData, "OTHER\r\n");
    // Two rows are named "A". They differ in every other column, so a value taken from the first
    // one would show in the checks; the row between them shows that other names are passed over.
    const FakeGrid grid({{"A", dataFile, dir.file("x/"), "one.PAD", "KTap"},
                         {"B", dataFile, dir.file(""), "b.PAD", "WTERM"},
                         {"A", otherData, dir.file(""), "two.PAD", "XTERM"}});
    s.LogFileName = logFile;
    SetUpRun(s, grid, "A");

    EXPECT_EQ(s.DataFileName, otherData);
    EXPECT_EQ(s.OutFileName, dir.file("two.PAD"));
    EXPECT_EQ(s.OutFormat, kXterm);
    EXPECT_EQ(s.NameLine1, "OTHER ");
    EXPECT_TRUE(std::filesystem::exists(dir.file("two.PAD")));
    // The single result shows that SetUpRun does not stop at the settings but carries the run
    // through to its message.
    EXPECT_EQ(host.results, std::vector<std::string>{kNoMessages});
}

// Format names have to match exactly: an empty cell, another case or a trailing blank leaves
// OutFormat alone. The state starts on kKtxktbbs, not on the default kWterm, so falling back to
// the default would be noticed.
TEST_F(RunDriverTest, SetUpRunKeepsTheFormatWhenTheCellNamesNone) {
    for (const char* format : {"", "wterm", "KTAP", "KTap "}) {
        s.OutFormat = kKtxktbbs;
        const FakeGrid grid({{"A", dataFile, dir.file("sub"), "out.PAD", format}});
        s.LogFileName = logFile;
        SetUpRun(s, grid, "A");
        EXPECT_EQ(s.OutFormat, kKtxktbbs) << format;
        // The directory and file name are joined as they stand.
        EXPECT_EQ(s.OutFileName, dir.file("subout.PAD")) << format;
    }
    EXPECT_TRUE(std::filesystem::exists(dir.file("subout.PAD")));
}

TEST_F(RunDriverTest, SetUpRunWithoutAMatchingRowKeepsTheLastSettings) {
    s.LogFileName = logFile;
    const FakeGrid grid({{"A", dataFile, dir.file(""), "out.PAD", "KTap"}});
    SetUpRun(s, grid, "A");
    // Marks the script between the two runs. The second run opens it again under the old settings
    // and forwards nothing, so the marker has to survive, while the second result message shows
    // that the run did take place.
    writeFile(script, "kept\r\n");
    SetUpRun(s, grid, "a");  // names are compared case-sensitively
    EXPECT_EQ(s.DataFileName, dataFile);
    EXPECT_EQ(s.OutFileName, script);
    EXPECT_EQ(s.OutFormat, kKtap);
    EXPECT_EQ(readFile(script), "kept\r\n");
    EXPECT_EQ(host.results.size(), 2u);
}

// With no row matched yet, OutFileName is still empty and opening the script fails. The other
// fields keep the values the state started with.
TEST_F(RunDriverTest, SetUpRunBeforeAnyMatchHasNoScriptToOpen) {
    s.LogFileName = logFile;
    s.ForwardCount = 5;
    EXPECT_THROW(SetUpRun(s, FakeGrid({}), "A"), IoError);
    EXPECT_EQ(s.DataFileName, "");
    EXPECT_EQ(s.OutFormat, kWterm);
    EXPECT_EQ(s.ForwardCount, 5);  // the run ended before it was reset
    EXPECT_TRUE(host.results.empty());
}

// The log is measured before the grid is searched, so a missing log ends the call with
// DataFileName still empty and no script created, although row "A" would have matched.
TEST_F(RunDriverTest, SetUpRunStopsOnALogItCannotMeasure) {
    s.LogFileName = dir.file("missing.LOG");
    const FakeGrid grid({{"A", dataFile, dir.file(""), "out.PAD", "KTap"}});
    EXPECT_THROW(SetUpRun(s, grid, "A"), IoError);
    EXPECT_EQ(s.DataFileName, "");
    EXPECT_FALSE(std::filesystem::exists(script));
}

// ---------------------------------------------------------------- the script

struct ScriptCase {
    // The name serves as the test's suffix and as its printed form; PrintTo keeps the raw bytes of
    // the two contents out of the test output.
    const char* name;
    bool exists;
    std::string before;
    std::string after;
    friend void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }
};

class ScriptOpening : public RunDriverTest, public ::testing::WithParamInterface<ScriptCase> {};

// Nothing in the log is forwarded, so any difference between before and after comes from opening
// the script alone. A Ctrl-Z among the last 128 bytes cuts the file at the first one found there:
// "EW1;x;Y\r\n" stays, the "junk" and the second Ctrl-Z go. In the last case the file has 129
// bytes and its Ctrl-Z is the very first, one byte outside that range, so nothing is cut.
TEST_P(ScriptOpening, AppendsToAnExistingScriptOrCreatesIt) {
    if (GetParam().exists)
        writeFile(script, GetParam().before);
    run("a line\r\n");
    EXPECT_EQ(readFile(script), GetParam().after);
    EXPECT_EQ(host.results, std::vector<std::string>{kNoMessages});
}

INSTANTIATE_TEST_SUITE_P(
    MainSequence, ScriptOpening,
    ::testing::Values(ScriptCase{"missing", false, "", ""},
                      ScriptCase{"existing", true, "EW1;x;Y\r\n//\r\n", "EW1;x;Y\r\n//\r\n"},
                      ScriptCase{"ctrl_z_at_the_end", true,
                                 "EW1;x;Y\r\n\x1a"
                                 "junk\x1a",
                                 "EW1;x;Y\r\n"},
                      // Only the last 128 bytes are looked at.
                      ScriptCase{"ctrl_z_further_back", true, "\x1a" + std::string(128, 'x'),
                                 "\x1a" + std::string(128, 'x')}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RunDriverTest, AScriptThatCannotBeOpenedIsNotReplaced) {
    // A directory under the script's name makes the open fail even for root, whom file permissions
    // would not stop.
    std::filesystem::create_directory(script);
    s.ForwardCount = 5;
    EXPECT_THROW(run("a line\r\n"), IoError);
    EXPECT_TRUE(std::filesystem::is_directory(script));
    EXPECT_EQ(s.ForwardCount, 5);
    EXPECT_EQ(s.NameLine1, "");  // the data file was not loaded
    EXPECT_TRUE(host.results.empty());
}

TEST_F(RunDriverTest, AWriteOnlyScriptKeepsItsContents) {
    // It could be created anew, but not opened for appending. File
    // permissions do not bind root, so the run goes to a child process that
    // runs as nobody.
    writeFile(script, "EW1;x;Y\r\n");
    ::chmod(script.c_str(), S_IWUSR | S_IWGRP | S_IWOTH);
    // The child's test assertions would not reach the parent, so it reports by exit code: 0 for
    // the expected IoError, 1 for any other outcome, 2 if it could not change its user. It leaves
    // by _exit, which runs no destructors and flushes no stdio buffers, so the fixture it shares
    // with the parent is not torn down twice.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed first, because after setuid has given up root the process may no
        // longer change it.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        try {
            run("a line\r\n");
        } catch (const IoError&) {
            ::_exit(0);
        } catch (...) {
        }
        ::_exit(1);
    }
    // The parent waits for the child before it looks at the script, and makes the file readable
    // again first.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ::chmod(script.c_str(), S_IRUSR | S_IWUSR);
    EXPECT_EQ(readFile(script), "EW1;x;Y\r\n");
}

// A script in a folder where nothing can be written: a missing one is not
// made, an existing one keeps every byte, and the run ends before it starts.
class ScriptInAReadOnlyFolder : public RunDriverTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ScriptInAReadOnlyFolder, IsReportedAndLeftAsItWas) {
    const bool exists = GetParam();
    test::FaultFolder folder(dir.path() / "pad");
    // Where the folder cannot be made read-only the test is skipped with the reason, since the run
    // would simply succeed there.
    if (!folder.unusable().empty())
        GTEST_SKIP() << "cannot make a read-only folder: " << folder.unusable();
    const std::string path = folder.file("out.PAD");
    // Ends in a Ctrl-Z, so that cutting the script before noticing the failure would change its
    // bytes.
    const std::string before = "EW1;x;Y\r\n//\r\nS\r\n\x1a";
    if (exists)
        writeFile(path, before);
    folder.makeReadOnly();

    writeFile(logFile, "a line\r\n");
    s.LogFileName = logFile;
    s.DataFileName = dataFile;
    s.OutFileName = path;
    s.ForwardCount = 5;
    try {
        MainSequence(s);
        // Records the failure without leaving the test, so the state of the file and of the run is
        // still checked below.
        ADD_FAILURE() << "the run went on";
    } catch (const IoError& e) {
        EXPECT_EQ(e.path(), path);
        EXPECT_FALSE(e.reason().empty());
    }
    EXPECT_EQ(std::filesystem::exists(path), exists);
    if (exists) {
        EXPECT_EQ(readFile(path), before);
    }
    EXPECT_EQ(s.ForwardCount, 5);
    EXPECT_FALSE(s.OutFile.isOpen());
    EXPECT_TRUE(host.results.empty());
}

INSTANTIATE_TEST_SUITE_P(MainSequence, ScriptInAReadOnlyFolder, ::testing::Bool(),
                         [](const auto& p) {
                             return std::string(p.param ? "existing" : "missing");
                         });

// ---------------------------------------------------------------- the log

TEST_F(RunDriverTest, AnEmptyLogReadsNoLine) {
    // The percentage list holds only the closing 100: with no line read there is no step in
    // between.
    writeFile(script, "old\r\n");
    run("");
    EXPECT_EQ(readFile(script), "old\r\n");
    EXPECT_EQ(s.NameLine1, "KANTO ");
    EXPECT_EQ(s.LineNo, 0);
    EXPECT_EQ(host.progress, std::vector<int>{100});
    EXPECT_EQ(host.results, std::vector<std::string>{kNoMessages});
    EXPECT_FALSE(s.LogFile.isOpen());
    EXPECT_FALSE(s.OutFile.isOpen());
}

TEST_F(RunDriverTest, AOneLineLogIsReadAndTrimmed) {
    run("only line  \r\n");
    EXPECT_EQ(s.CurLine, "only line");
    EXPECT_EQ(s.LineNo, 1);
    // The count is taken before the line is trimmed: nine characters and two blanks, without the
    // line end. The log has 13 bytes, and 1100 / 13 gives the 84 percent below.
    EXPECT_EQ(s.BytesRead, 11);
    EXPECT_EQ(host.progress, (std::vector<int>{84, 100}));
    EXPECT_EQ(host.results, std::vector<std::string>{kNoMessages});
}

TEST_F(RunDriverTest, ASecondRunCountsFromTheStartAgain) {
    const std::string log = "aaaa\r\nbbbb\r\ncccc\r\n";
    run(log);
    // A leftover count that the second run has to clear. Lines and bytes start again too: three
    // lines of 4 bytes make 12 of 18, reported as 22, 44 and 66 percent with fractions dropped,
    // then 100 at the end.
    s.ForwardCount = 7;
    run(log);
    EXPECT_EQ(s.LineNo, 3);
    EXPECT_EQ(s.BytesRead, 12);
    EXPECT_EQ(s.ForwardCount, 0);
    EXPECT_EQ(host.progress, (std::vector<int>{22, 44, 66, 100, 22, 44, 66, 100}));
}

TEST_F(RunDriverTest, WithoutALogNameNoLogIsRead) {
    // LogFileName stays empty here. The run still loads the data file, opens the script and
    // reports its result.
    s.DataFileName = dataFile;
    s.OutFileName = script;
    MainSequence(s);
    EXPECT_EQ(s.NameLine1, "KANTO ");
    EXPECT_EQ(host.progress, std::vector<int>{100});
    EXPECT_EQ(host.results, std::vector<std::string>{kNoMessages});
}

// ---------------------------------------------------------------- failures

TEST_F(RunDriverTest, AMissingDataFileEndsTheRunWithBothFilesClosed) {
    std::filesystem::remove(dataFile);
    try {
        run("a line\r\n");
        FAIL() << "no error";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.message(), dataFile + std::string(texts::kNotFound));
        EXPECT_EQ(e.exitCode(), 1);
    }
    EXPECT_FALSE(s.OutFile.isOpen());
    EXPECT_FALSE(s.LogFile.isOpen());
    // The script was opened before the data file was looked for, so it exists although the run
    // failed; both files still have to be closed when the error leaves MainSequence.
    EXPECT_TRUE(std::filesystem::exists(script));
    EXPECT_TRUE(host.results.empty());
}

// Without SetUpRun nothing measures the log beforehand, so the missing file shows only when
// MainSequence opens it, after the script has been created.
TEST_F(RunDriverTest, ALogThatCannotBeOpenedEndsTheRunWithTheScriptClosed) {
    s.LogFileName = dir.file("missing.LOG");
    s.DataFileName = dataFile;
    s.OutFileName = script;
    EXPECT_THROW(MainSequence(s), IoError);
    EXPECT_FALSE(s.OutFile.isOpen());
    EXPECT_TRUE(std::filesystem::exists(script));
    EXPECT_TRUE(host.results.empty());
}

// ---------------------------------------------------------------- texts

TEST(ResultMessage, NamesTheCount) {
    const std::string before(texts::kForwardedBefore), after(texts::kForwardedAfter);
    EXPECT_EQ(ResultMessage(0), kNoMessages);
    EXPECT_EQ(ResultMessage(-1), kNoMessages);
    EXPECT_EQ(ResultMessage(1), before + "1" + after);
    // Counts beyond 16 bits are reported as they are.
    EXPECT_EQ(ResultMessage(40000), before + "40000" + after);
}

TEST(FormatNames, MapBothWays) {
    const std::pair<const char*, int> names[] = {
        {"WTERM", 0}, {"XTERM", 1}, {"KTap", 2}, {"KTXKTBBS", 3}};
    for (const auto& [name, code] : names) {
        EXPECT_EQ(FormatCode(name), code);
        EXPECT_EQ(FormatName(code), name);
    }
    // A name that is not matched exactly gives -1, which SetUpRun's callers see as an unchanged
    // format; a code outside 0 to 3 gives an empty name.
    for (const char* name : {"", "wterm", "KTAP", "KTXKtbbs", "WTERM "})
        EXPECT_EQ(FormatCode(name), -1) << name;
    EXPECT_EQ(FormatName(4), "");
    EXPECT_EQ(FormatName(-1), "");
}

}  // namespace
}  // namespace kuravel
