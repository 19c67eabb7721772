/*
 * Checks the rules for the files of a run: which paths are refused before anything is opened, what
 * a script is cut back to when the run before it did not finish, and that two writers cannot hold
 * one script. The path checks look at what a name leads to, not at its spelling. The cut-back
 * tests record a script's state, replace its contents and reopen it through TextWriter, the same
 * class whose lock the last test exercises.
 */
#include "run_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "errors.h"
#include "test_support.h"

namespace kuravel {
namespace {

using test::TempDir;

// Turns the outcome of the check into a value the case table can compare: nullopt when the
// settings pass, else the failure carried by the RunError. Other exceptions go through and fail
// the test.
std::optional<Failure> failureChecking(const RunSettings& settings) {
    try {
        CheckRunFiles(settings);
    } catch (const RunError& e) {
        return e.failure();
    }
    return std::nullopt;
}

TEST(CheckRunFiles, RefusesFilesThatAreNoRegularFilesAndAScriptThatIsAnInput) {
    TempDir dir;
    const std::string log = dir.file("MIDORI.LOG"), data = dir.file("SAKURA.KVD");
    test::writeFile(log, "x\r\n");
    test::writeFile(data, "x\r\n");
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The symbolic link leads to the log, and the hard link below is a second name of the data
    // file. The hard link has no target path to resolve, so comparing resolved paths would not
    // find it; the files themselves have to be compared.
    const std::string link = dir.file("link.PAD");
    ASSERT_EQ(::symlink(log.c_str(), link.c_str()), 0);
    const std::string hard = dir.file("hard.PAD");
    ASSERT_EQ(::link(data.c_str(), hard.c_str()), 0);

    struct Case {
        std::string log, data, script;
        std::optional<Failure> failure;
    };
    const std::string script = dir.file("S.PAD");
    // A FIFO would block the reader that opens it until a writer comes, and /dev/zero never ends,
    // so both are refused up front. A missing log passes here, as does a script that does not
    // exist yet.
    const Case cases[] = {
        {log, data, script, std::nullopt},
        {dir.file("missing.LOG"), data, script, std::nullopt},  // the open says so
        {fifo, data, script, Failure::kNotRegularFile},
        {log, fifo, script, Failure::kNotRegularFile},
        {"/dev/zero", data, script, Failure::kNotRegularFile},
        {dir.path().string(), data, script, Failure::kNotRegularFile},
        {log, data, log, Failure::kSameFile},
        {log, data, data, Failure::kSameFile},
        {log, data, link, Failure::kSameFile},
        {log, data, hard, Failure::kSameFile},
        {log, data, dir.file("../" + dir.path().filename().string() + "/MIDORI.LOG"),
         Failure::kSameFile},
    };
    for (const Case& c : cases) {
        RunSettings settings;
        settings.logFile = c.log;
        settings.dataFile = c.data;
        settings.scriptFile = c.script;
        EXPECT_EQ(failureChecking(settings), c.failure)
            << c.log << " " << c.data << " " << c.script;
    }
}

// A script of `bytes`, opened as a run opens it, brought back to what a
// history recorded.
struct CutCase {
    const char* name;
    std::string before;  // the script when the history was recorded
    bool runInProgress;
    std::string now;       // the script at the next run
    std::string expected;  // after CutBackToRecorded
    // True when the recorded part of the script is no longer what it was. It does not tell whether
    // anything was cut: a torn tail is removed with this still false.
    bool changed;
};

class CutBackToRecordedTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutBackToRecordedTest, CutsOnlyWhatAnUnfinishedRunLeft) {
    const CutCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("S.PAD");
    test::writeFile(path, c.before);
    CommittedScript recorded;
    {
        // The block ends the first writer's hold on the script; without that, the openLocked below
        // would be refused as a second run. The flag is set by hand to play a run that recorded
        // its state and never finished.
        TextWriter script;
        script.openLocked(path);
        recorded = RecordableState(script);
        recorded.runInProgress = c.runInProgress;
    }
    test::writeFile(path, c.now);
    TextWriter script;
    script.openLocked(path);
    EXPECT_EQ(CutBackToRecorded(script, recorded), c.changed);
    script.close();
    EXPECT_EQ(test::readFile(path), c.expected);
}

// These 23 bytes are the recorded state in the cases below. The edited case changes one letter and
// keeps the length of that part, so a check of length alone would miss it. The shortened one keeps
// 10 bytes and is reported, while a fully emptied script is accepted as unchanged.
const std::string kEntries = "EW12;a;Y\r\nbody\r\n//\r\nS\r\n";
const std::string kLong = std::string(9000, 'x') + "\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, CutBackToRecordedTest,
    ::testing::Values(
        CutCase{"TornTailOfAnUnfinishedRun", kEntries, true, kEntries + "EW13;b;Y\r\n%%%%% MIDO",
                kEntries, false},
        CutCase{"LongScriptTornTail", kLong + kEntries, true, kLong + kEntries + "EW13",
                kLong + kEntries, false},
        CutCase{"UnfinishedRunThatWroteNothing", kEntries, true, kEntries, kEntries, false},
        CutCase{"AddedBehindAFinishedRunIsKept", kEntries, false, kEntries + "mine\r\n",
                kEntries + "mine\r\n", false},
        CutCase{"CtrlZBehindAFinishedRun", kEntries, false, kEntries + "\x1A", kEntries, false},
        CutCase{"EmptiedByTheTerminalProgram", kEntries, true, "", "", false},
        CutCase{"EditedIsLeftAndSaidSo", kEntries, true, "EW12;A;Y\r\nbody\r\n//\r\nS\r\nEW13",
                "EW12;A;Y\r\nbody\r\n//\r\nS\r\nEW13", true},
        CutCase{"ShortenedIsLeftAndSaidSo", kEntries, true, "EW12;a;Y\r\n", "EW12;a;Y\r\n", true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(TextWriter, ASecondRunOnTheScriptIsRefusedWhileTheFirstHoldsIt) {
    TempDir dir;
    const std::string path = dir.file("S.PAD");
    TextWriter first;
    first.openLocked(path);  // created
    first.writeLine("EW12;a;Y");
    TextWriter second;
    try {
        second.openLocked(path);
        FAIL() << "opened twice";
    } catch (const RunError& e) {
        EXPECT_EQ(e.failure(), Failure::kScriptInUse);
        EXPECT_EQ(e.exitCode(), ExitCode::kInputOutput);
    }
    first.close();
    // The writer that was refused can be used again once the first has closed, and it appends
    // behind the first one's line.
    second.openLocked(path);
    second.writeLine("//");
    second.close();
    EXPECT_EQ(test::readFile(path), "EW12;a;Y\r\n//\r\n");
}

}  // namespace
}  // namespace kuravel
