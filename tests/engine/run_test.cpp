#include "run.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "errors.h"
#include "fault_folder.h"
#include "forwarding.h"
#include "forwarding_fixture.h"
#include "test_support.h"

namespace kuravel {
namespace {

using test::readFile;
using test::writeFile;

class RunTest : public ::testing::Test {
  protected:
    RunTest() {
        // Both input files exist before each test, so a test about a missing one has to remove it
        // or name another path.
        writeFile(dataFile, "KANTO\r\nKANTO\r\nTOKYO\r\nNETA\r\nNETB\r\n");
        writeFile(logFile, "");
    }

    // Gives a fresh copy filled by position: log, data file, script, format. Tests change a single
    // field of the copy and leave the rest valid.
    RunSettings settings() const { return {logFile, dataFile, script, ScriptFormat::kWterm}; }

    // A run on the given log with the test's data file and script.
    RunResult run(const std::string& logBytes) {
        writeFile(logFile, logBytes);
        // The namespace has to be written out: ::testing::Test has a private member named Run,
        // which an unqualified call inside a fixture would find first.
        return kuravel::Run(settings(), host);
    }

    test::TempDir dir;
    test::RecordingHost host;
    const std::string dataFile = dir.file("NET.KVD");
    const std::string logFile = dir.file("test.LOG");
    const std::string script = dir.file("out.PAD");
};

// ---------------------------------------------------------------- stopping

using test::StoppingHost;

TEST_F(RunTest, AStopEndsARunThatForwardsNothingSoon) {
    // Messages of a board the data file maps nowhere, more than a few
    // stretches of the log between stop checks.
    std::string log;
    std::size_t messages = 0;
    for (; log.size() < 4 * kBytesBetweenStopChecks; ++messages)
        log += test::crlfText(test::boardMessage(std::to_string(messages % 9000 + 1), "USER0001",
                                                 "9", "Passed over", {"Body line", "Another"}));
    writeFile(logFile, log);
    StoppingHost stopping(10);
    try {
        kuravel::Run(settings(), stopping);
        FAIL() << "the run did not stop";
    } catch (const RunError& e) {
        EXPECT_EQ(e.failure(), Failure::kStoppedByInterrupt);
    }
    // It stops within a stretch behind the request (one of line text, which
    // leaves the line ends out: less than two of the file's), far from the end.
    const std::size_t perStretch = messages * kBytesBetweenStopChecks / log.size() + 1;
    EXPECT_GE(stopping.outcomes.size(), 10u);
    EXPECT_LE(stopping.outcomes.size(), 10 + 2 * perStretch);
    EXPECT_LT(stopping.outcomes.size(), messages / 2);
}

// ---------------------------------------------------------------- the script

struct ScriptCase {
    const char* name;
    bool exists;
    std::string before;
    std::string after;
    friend void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }
};

class ScriptOpening : public RunTest, public ::testing::WithParamInterface<ScriptCase> {};

// No message is forwarded, so the script can differ only through being opened. A Ctrl-Z within the
// last 128 bytes ends the contents, and what stands from the first such byte on is dropped. In the
// last case 128 letters follow the Ctrl-Z, which puts it just out of reach, and all 129 bytes
// stay.
TEST_P(ScriptOpening, AppendsToAnExistingScriptOrCreatesIt) {
    if (GetParam().exists)
        writeFile(script, GetParam().before);
    EXPECT_EQ(run("a line\r\n").forwarded, 0);
    EXPECT_EQ(readFile(script), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Run, ScriptOpening,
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

TEST_F(RunTest, AScriptThatCannotBeOpenedIsNotReplaced) {
    // A directory cannot be opened for writing by any user, so this case also holds when the tests
    // run as root. The error has to name the script, as the caller has three files to choose from.
    std::filesystem::create_directory(script);
    try {
        run("a line\r\n");
        ADD_FAILURE() << "the run went on";
    } catch (const RunError& e) {
        EXPECT_EQ(e.failure(), Failure::kInputOutput);
        EXPECT_EQ(e.file(), script);
    }
    EXPECT_TRUE(std::filesystem::is_directory(script));
}

TEST_F(RunTest, AWriteOnlyScriptKeepsItsContents) {
    // It could be created anew, but not opened for appending. File
    // permissions do not bind root, so the run goes to a child process that
    // runs as nobody.
    writeFile(script, "EW1;x;Y\r\n");
    ::chmod(script.c_str(), S_IWUSR | S_IWGRP | S_IWOTH);
    // The child tells its outcome by exit code, as its own assertions would be lost to the parent:
    // 0 for an input/output failure, 1 for another error or a run that went through, 2 when it
    // could not change its user. _exit keeps it from running destructors and from flushing output
    // the parent also holds.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Group before user: once setuid has dropped root, setgid would be refused. A process that
        // is not root stays as it is, since permissions already bind it.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        try {
            run("a line\r\n");
        } catch (const RunError& e) {
            ::_exit(e.failure() == Failure::kInputOutput ? 0 : 1);
        } catch (...) {
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ::chmod(script.c_str(), S_IRUSR | S_IWUSR);
    EXPECT_EQ(readFile(script), "EW1;x;Y\r\n");
}

// A script in a folder where nothing can be written: a missing one is not
// made, an existing one keeps every byte, and the run ends before it starts.
class ScriptInAReadOnlyFolder : public RunTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ScriptInAReadOnlyFolder, IsReportedAndLeftAsItWas) {
    const bool exists = GetParam();
    test::FaultFolder folder(dir.path() / "pad");
    // Skips with the folder's own reason where it cannot be made read-only, as the run would meet
    // no error there.
    if (!folder.unusable().empty())
        GTEST_SKIP() << "cannot make a read-only folder: " << folder.unusable();
    const std::string path = folder.file("out.PAD");
    // The closing Ctrl-Z is what a normal opening would cut off, so its survival shows that the
    // file was not altered before the error.
    const std::string before = "EW1;x;Y\r\n//\r\nS\r\n\x1a";
    if (exists)
        writeFile(path, before);
    folder.makeReadOnly();

    writeFile(logFile, "a line\r\n");
    // The log and the data file stay outside the read-only folder, so the script is the one file
    // that can fail.
    RunSettings inFolder = settings();
    inFolder.scriptFile = path;
    try {
        kuravel::Run(inFolder, host);
        ADD_FAILURE() << "the run went on";
    } catch (const RunError& e) {
        EXPECT_EQ(e.failure(), Failure::kInputOutput);
        EXPECT_EQ(e.file(), path);
        // The system's error number has to travel with the exception, so that the cause can be
        // reported and not just the file.
        EXPECT_NE(e.systemError(), 0);
    }
    EXPECT_EQ(std::filesystem::exists(path), exists);
    if (exists) {
        EXPECT_EQ(readFile(path), before);
    }
    EXPECT_TRUE(host.percentages.empty());
}

INSTANTIATE_TEST_SUITE_P(Run, ScriptInAReadOnlyFolder, ::testing::Bool(), [](const auto& p) {
    return std::string(p.param ? "existing" : "missing");
});

// ---------------------------------------------------------------- the log

TEST_F(RunTest, AnEmptyLogReadsNoLine) {
    writeFile(script, "old\r\n");
    EXPECT_EQ(run("").forwarded, 0);
    EXPECT_EQ(readFile(script), "old\r\n");
    // No line means no step in between, so the host hears only the final 100.
    EXPECT_EQ(host.percentages, std::vector<int>{100});
}

TEST_F(RunTest, AOneLineLogIsReadAndTrimmed) {
    // 11 of its 13 bytes count: the line end does not, nor do trailing blanks
    // once they are read.
    EXPECT_EQ(run("only line  \r\n").forwarded, 0);
    // 1100 / 13 is 84.6, and the fraction is dropped; the 100 comes at the end of the run and not
    // from the count.
    EXPECT_EQ(host.percentages, (std::vector<int>{84, 100}));
}

TEST_F(RunTest, ASecondRunCountsFromTheStartAgain) {
    const std::string log = "aaaa\r\nbbbb\r\ncccc\r\n";
    run(log);
    run(log);
    // The log has 18 bytes and each line adds 4, so the steps are 400 / 18, 800 / 18 and 1200 /
    // 18. The second half repeats the first; a byte count carried over from the first run would
    // raise it.
    EXPECT_EQ(host.percentages, (std::vector<int>{22, 44, 66, 100, 22, 44, 66, 100}));
}

TEST_F(RunTest, WithoutALogNameNoLogIsRead) {
    RunSettings noLog = settings();
    // An empty log name is a valid setting and no error: the run goes through, reports 100 and
    // creates the script.
    noLog.logFile.clear();
    EXPECT_EQ(kuravel::Run(noLog, host).forwarded, 0);
    EXPECT_EQ(host.percentages, std::vector<int>{100});
    EXPECT_TRUE(std::filesystem::exists(script));
}

// ---------------------------------------------------------------- failures

TEST_F(RunTest, ALogItCannotMeasureStopsTheRunBeforeTheScript) {
    RunSettings missing = settings();
    // A name that is not empty but leads nowhere is an error, unlike the empty one above.
    missing.logFile = dir.file("missing.LOG");
    try {
        kuravel::Run(missing, host);
        ADD_FAILURE() << "the run went on";
    } catch (const RunError& e) {
        EXPECT_EQ(e.failure(), Failure::kInputOutput);
        EXPECT_EQ(e.file(), missing.logFile);
    }
    EXPECT_FALSE(std::filesystem::exists(script));
}

// The script is not created, cut or written before the data file has loaded.
TEST_F(RunTest, AMissingDataFileEndsTheRunBeforeTheScriptIsTouched) {
    std::filesystem::remove(dataFile);
    try {
        run("a line\r\n");
        FAIL() << "no error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.failure(), Failure::kDataFileMissing);
        EXPECT_EQ(e.file(), dataFile);
        EXPECT_EQ(e.exitCode(), ExitCode::kDataFile);
    }
    // A run that fails on its data file must leave no new script, and the empty percentage list
    // shows that it had not begun on the log either.
    EXPECT_FALSE(std::filesystem::exists(script));
    EXPECT_TRUE(host.percentages.empty());
}

// ---------------------------------------------------------------- names

TEST(ScriptFormats, MapNamesAndCodesBothWays) {
    // The spelling counts, mixed case included: "KTap" is a name while "KTAP" is not. The codes
    // run from 0 to 3, and a number on either side gives nullopt, so a stored code can be checked
    // before it is used.
    const std::pair<const char*, ScriptFormat> names[] = {{"WTERM", ScriptFormat::kWterm},
                                                          {"XTERM", ScriptFormat::kXterm},
                                                          {"KTap", ScriptFormat::kKtap},
                                                          {"KTXKTBBS", ScriptFormat::kKtxktbbs}};
    for (const auto& [name, format] : names) {
        EXPECT_EQ(ScriptFormatNamed(name), format);
        EXPECT_EQ(ScriptFormatName(format), name);
        EXPECT_EQ(ScriptFormatOfCode(static_cast<int>(format)), format);
    }
    for (const char* name : {"", "wterm", "KTAP", "KTXKtbbs", "WTERM "})
        EXPECT_EQ(ScriptFormatNamed(name), std::nullopt) << name;
    EXPECT_EQ(ScriptFormatOfCode(4), std::nullopt);
    EXPECT_EQ(ScriptFormatOfCode(-1), std::nullopt);
}

TEST(ExitCodes, FollowTheFailure) {
    const std::pair<Failure, ExitCode> cases[] = {
        {Failure::kDataFileMissing, ExitCode::kDataFile},
        {Failure::kDataFileBadLine, ExitCode::kDataFile},
        {Failure::kTooManyMailOptions, ExitCode::kDataFile},
        {Failure::kScriptWriteFailed, ExitCode::kLogOrScript},
        {Failure::kInputOutput, ExitCode::kInputOutput},
    };
    for (const auto& [failure, code] : cases)
        EXPECT_EQ(RunError(failure, "f").exitCode(), code);
    // A run that went to the end says 2 when it left messages out for a
    // faulty directive line.
    RunResult result;
    EXPECT_EQ(ExitCodeOf(result), ExitCode::kDone);
    result.logEndsInBody = true;
    EXPECT_EQ(ExitCodeOf(result), ExitCode::kDone);
    result.badOriginLines = {7};
    EXPECT_EQ(ExitCodeOf(result), ExitCode::kLogOrScript);
    EXPECT_EQ(static_cast<int>(ExitCode::kDataFile), 1);
    EXPECT_EQ(static_cast<int>(ExitCode::kLogOrScript), 2);
    EXPECT_EQ(static_cast<int>(ExitCode::kInputOutput), 3);
}

}  // namespace
}  // namespace kuravel
