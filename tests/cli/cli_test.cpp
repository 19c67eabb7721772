#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "destination_list.h"
#include "fault_folder.h"
#include "test_support.h"

extern char** environ;

namespace kuravel {
namespace {

using test::readFile;
using test::writeFile;

const std::string kNoMessages = "回送メッセージはありません。\n";

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Starts kuravel-run with the given file actions and waits for it.
int spawnAndWait(const std::vector<std::string>& args, const posix_spawn_file_actions_t& actions) {
    std::vector<char*> argv{const_cast<char*>(KURAVEL_RUN)};
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, KURAVEL_RUN, &actions, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

class KuravelRun : public ::testing::Test {
  protected:
    KuravelRun() {
        writeFile(dataFile, "KANTO\r\nKANTO\r\n\r\nNETA\r\nNETB\r\nNONE\r\n-\r\n3 12\r\n99\r\n");
        writeFile(logFile, "MAIN (A,C,E,F,H,M,R,W,Q) > Q\r\nNO CARRIER\r\n");
    }

    // Runs kuravel-run with standard output and error going to files, in
    // the test's folder when inFolder is set.
    Outcome run(const std::vector<std::string>& args, bool inFolder = false) {
        const std::string out = dir.file("stdout"), err = dir.file("stderr");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        if (inFolder)
            posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
        Outcome outcome;
        outcome.exitCode = spawnAndWait(args, actions);
        posix_spawn_file_actions_destroy(&actions);
        outcome.out = readFile(out);
        outcome.err = readFile(err);
        return outcome;
    }

    test::TempDir dir;
    const std::string dataFile = dir.file("NETB.KVD");
    const std::string logFile = dir.file("NETA.LOG");
    const std::string script = dir.file("out.PAD");
};

TEST_F(KuravelRun, DataFormCreatesOrAppendsTheScript) {
    Outcome result = run({"--data", dataFile, "--out", script, logFile});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, kNoMessages);
    EXPECT_EQ(result.err, "");  // no progress when standard error is not a terminal
    EXPECT_EQ(readFile(script), "");

    writeFile(script, "EW1;x;Y\r\n\x1a");
    result = run({"--data=" + dataFile, "--out=" + script, "--format", "KTap", logFile});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(readFile(script), "EW1;x;Y\r\n");
}

TEST_F(KuravelRun, ListFormRunsTheDestinationOfTheName) {
    const std::string listFile = dir.file("kuravel.DAT");
    DestinationList list;
    // Paths relative to the folder the command runs in: the list file's
    // fields hold at most 64 bytes.
    const std::array<std::string, kDestColumns> row = {"NETB", "NETB.KVD", "sub/", "NETB.PAD",
                                                       "XTERM"};
    for (int col = 0; col < kDestColumns; ++col)
        list.setCell(col, 1, row[static_cast<std::size_t>(col)]);
    list.setDestCount(1);
    DestinationListFile(listFile).save(list);
    std::filesystem::create_directory(dir.file("sub"));

    Outcome result = run({"--list", listFile, logFile, "NETB"}, true);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, kNoMessages);
    EXPECT_TRUE(std::filesystem::exists(dir.file("sub/NETB.PAD")));

    result = run({"--list", listFile, logFile, "NETC"}, true);
    EXPECT_EQ(result.exitCode, 64);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("NETC"), std::string::npos) << result.err;
}

TEST_F(KuravelRun, AMissingDataFileExitsWith1) {
    const Outcome result = run({"--data", dir.file("NONE.KVD"), "--out", script, logFile});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, dir.file("NONE.KVD") + " が見つかりません\n");
}

TEST_F(KuravelRun, ABadBoardMapLineExitsWith1) {
    writeFile(dataFile, "N\r\nN\r\nN\r\nA\r\nB\r\nC\r\n-\r\n; boards\r\n12\r\n");
    const Outcome result = run({"--data", dataFile, "--out", script, logFile});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, dataFile + "(9) に誤りがあります\n");
}

TEST_F(KuravelRun, OtherInputOutputErrorsExitWith3) {
    const std::string missingLog = dir.file("NONE.LOG");
    Outcome result = run({"--data", dataFile, "--out", script, missingLog});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err, missingLog + ": No such file or directory\n");
    EXPECT_FALSE(std::filesystem::exists(script));

    std::filesystem::create_directory(script);
    result = run({"--data", dataFile, "--out", script, logFile});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err, script + ": Is a directory\n");
}

// Logs that exist but cannot be read: the run stops with the system's
// reason and the script keeps every byte.
struct UnreadableLogCase {
    const char* name;
    std::string (*make)(const test::TempDir& dir);  // the log's path, empty when there is none
    const char* reason;
    friend void PrintTo(const UnreadableLogCase& c, std::ostream* os) { *os << c.name; }
};

class UnreadableLog : public KuravelRun, public ::testing::WithParamInterface<UnreadableLogCase> {};

TEST_P(UnreadableLog, ExitsWith3AndLeavesTheScriptAsItWas) {
    const std::string log = GetParam().make(dir);
    if (log.empty())
        GTEST_SKIP() << "no such log can be made here";
    const std::string before = "EW1;x;Y\r\n//\r\nS\r\n";
    writeFile(script, before);
    const Outcome result = run({"--data", dataFile, "--out", script, log});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err, log + ": " + GetParam().reason + "\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(readFile(script), before);
}

INSTANTIATE_TEST_SUITE_P(
    KuravelRun, UnreadableLog,
    ::testing::Values(UnreadableLogCase{"folder",
                                        [](const test::TempDir& dir) {
                                            std::filesystem::create_directory(dir.file("LOG"));
                                            return dir.file("LOG");
                                        },
                                        "Is a directory"},
                      // Opens and measures, but the first read fails: the
                      // process's memory at address 0.
                      UnreadableLogCase{"read_error",
                                        [](const test::TempDir&) {
                                            const std::string mem = "/proc/self/mem";
                                            return std::filesystem::exists(mem) ? mem : "";
                                        },
                                        "Input/output error"}),
    [](const auto& p) { return std::string(p.param.name); });

// Board messages on board 3.
std::string boardMessages(int count) {
    std::string log;
    for (int i = 1; i <= count; ++i) {
        char header[64];
        std::snprintf(header, sizeof header, "Message   %04d is from: USER0001\r\n", i);
        log += header;
        log += "date: 96/05/12 21:34:56 board:  3\r\ntitle:Entry\r\n----\r\n\r\n";
        log += "[RET]:read  N:next >\r\n\r\nFirst line of the text\r\nSecond line\r\n";
    }
    return log + "MAIN (A,C,E,F,H,J) :\r\nBye\r\n";
}

TEST_F(KuravelRun, AFullDiskExitsWith2AndKeepsEverythingWrittenBefore) {
    test::FaultFolder disk(dir.path() / "disk", 32 << 10);
    if (!disk.isSmallDisk())
        GTEST_SKIP() << "a small disk is a tmpfs, which only root can mount " << disk.unusable();
    const std::string small = disk.file("out.PAD");
    writeFile(dataFile,
              "KANTO\r\nKANTO\r\nSHUTOKEN\r\nNETA\r\nNETB\r\nNONE\r\n-\r\n3 12\r\n99\r\n");

    // The entries of an earlier run, then what this run appends where there is room.
    writeFile(logFile, boardMessages(10));
    ASSERT_EQ(run({"--data", dataFile, "--out", small, logFile}).exitCode, 0);
    const std::string earlier = readFile(small);
    writeFile(script, earlier);
    writeFile(logFile, boardMessages(1000));
    ASSERT_EQ(run({"--data", dataFile, "--out", script, logFile}).exitCode, 0);
    const std::string roomy = readFile(script);
    ASSERT_GT(roomy.size(), 64u << 10);

    const Outcome result = run({"--data", dataFile, "--out", small, logFile});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "出力エラー！（ディスクがいっぱいかもしれません）\n");
    EXPECT_EQ(result.out, "");
    const std::string kept = readFile(small);
    EXPECT_GT(kept.size(), earlier.size());
    EXPECT_LT(kept.size(), roomy.size());
    EXPECT_EQ(kept, roomy.substr(0, kept.size()));
}

// Names that Shift-JIS holds and names it does not, in folders of both kinds:
// a path is only the name of a file.
struct PathCase {
    const char* name;
    const char* folder;
    const char* file;  // the stem of the log, data file and script
    friend void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }
};

class AnyPath : public KuravelRun, public ::testing::WithParamInterface<PathCase> {};

TEST_P(AnyPath, ForwardsAsWithAsciiNames) {
    const std::filesystem::path examples = KURAVEL_EXAMPLES_DIR;
    ASSERT_EQ(run({"--data", (examples / "SAKURA.KVD").string(), "--out", script,
                   (examples / "MIDORI.LOG").string()})
                  .exitCode,
              0);
    const std::string expected = readFile(script);
    ASSERT_FALSE(expected.empty());

    const std::filesystem::path folder = dir.path() / GetParam().folder;
    std::filesystem::create_directories(folder);
    const std::string stem = GetParam().file;
    std::filesystem::copy_file(examples / "MIDORI.LOG", folder / (stem + ".LOG"));
    std::filesystem::copy_file(examples / "SAKURA.KVD", folder / (stem + ".KVD"));
    const Outcome result =
        run({"--data", (folder / (stem + ".KVD")).string(), "--out",
             (folder / (stem + ".PAD")).string(), (folder / (stem + ".LOG")).string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "回送メッセージが 3 個ありました。\n");
    EXPECT_EQ(readFile((folder / (stem + ".PAD")).string()), expected);
}

TEST_P(AnyPath, NamesTheFileAsGivenWhenItIsMissing) {
    const std::filesystem::path folder = dir.path() / GetParam().folder;
    const std::string missing = (folder / (std::string(GetParam().file) + ".KVD")).string();
    const Outcome result = run({"--data", missing, "--out", script, logFile});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, missing + " が見つかりません\n");
}

INSTANTIATE_TEST_SUITE_P(KuravelRun, AnyPath,
                         ::testing::Values(PathCase{"accent", "josé", "café"},
                                           PathCase{"japanese", "回送ログ", "ネット"},
                                           PathCase{"emoji", "\xf0\x9f\x93\x81",
                                                    "\xf0\x9f\x93\x9d"},
                                           PathCase{"not_utf8", "dir\xff", "log\xe9"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(KuravelRun, ShowsProgressOnATerminal) {
    writeFile(logFile, "aaaa\r\nbbbb\r\ncccc\r\n");
    termios raw{};
    cfmakeraw(&raw);
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, &raw, nullptr), 0);
    const std::string out = dir.file("stdout");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, slave, 2);
    posix_spawn_file_actions_addclose(&actions, master);
    const int exitCode = spawnAndWait({"--data", dataFile, "--out", script, logFile}, actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(slave);

    std::string shown;
    char buffer[256];
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, static_cast<std::size_t>(n));
    ::close(master);

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(shown,
              "\rkuravel-run:   0%\rkuravel-run:  22%\rkuravel-run:  44%\rkuravel-run:  66%"
              "\rkuravel-run: 100%\n");
    EXPECT_EQ(readFile(out), kNoMessages);
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* says;
    friend void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }
};

class UsageErrors : public KuravelRun, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(UsageErrors, ExitWith64AndSayWhatIsWrong) {
    const Outcome result = run(GetParam().args);
    EXPECT_EQ(result.exitCode, 64);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(GetParam().says), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("usage: kuravel-run"), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    KuravelRun, UsageErrors,
    ::testing::Values(
        UsageCase{"nothing", {}, "expected LOG and NET"},
        UsageCase{"three_arguments", {"a.LOG", "NETB", "more"}, "expected LOG and NET"},
        UsageCase{"unknown_option", {"--bogus", "a.LOG", "NETB"}, "unknown option --bogus"},
        UsageCase{"list_and_data",
                  {"--list", "k.DAT", "--data", "d", "--out", "p", "a.LOG"},
                  "--list does not go with"},
        UsageCase{"data_without_out", {"--data", "d", "a.LOG"}, "--data and --out go together"},
        UsageCase{"no_value", {"a.LOG", "--data"}, "--data needs a value"},
        UsageCase{
            "twice", {"--out", "p", "--out", "q", "--data", "d", "a.LOG"}, "--out given twice"},
        UsageCase{"format_case",
                  {"--data", "d", "--out", "p", "--format", "wterm", "a.LOG"},
                  "unknown format wterm"},
        UsageCase{"net_not_shift_jis",
                  {"a.LOG", "NET\xf0\x9f\x98\x80"},
                  "NET cannot be written in Shift-JIS"},
        UsageCase{"empty_log", {"--data", "d", "--out", "p", ""}, "LOG is empty"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(KuravelRun, HelpPrintsTheUsage) {
    const Outcome result = run({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out.starts_with("usage: kuravel-run [--list FILE] LOG NET\n")) << result.out;
    EXPECT_EQ(result.err, "");
}

}  // namespace
}  // namespace kuravel
