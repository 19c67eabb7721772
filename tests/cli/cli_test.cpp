#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cp932.h"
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
        writeFile(dir.file("BAD.KVD"), "N\r\nN\r\nN\r\nA\r\nB\r\nC\r\n-\r\n; boards\r\n12\r\n");
        writeFile(dir.file("NOIDS.KVD"), "A\r\nA\r\nB\r\nNETA\r\n");

        // The destination NETB. Paths relative to the folder the command
        // runs in: the list file's fields hold at most 64 bytes.
        DestinationList list;
        const std::array<std::string, kDestColumns> row = {"NETB", "NETB.KVD", "sub/", "NETB.PAD",
                                                           "XTERM"};
        for (int col = 0; col < kDestColumns; ++col)
            list.setCell(col, 1, row[static_cast<std::size_t>(col)]);
        list.setDestCount(1);
        DestinationListFile(listFile).save(list);
        std::filesystem::create_directory(dir.file("sub"));
    }

    // Runs kuravel-run with standard output and error going to files, in
    // the test's folder when inFolder is set, reading input on standard input.
    Outcome run(const std::vector<std::string>& args, bool inFolder = false,
                const std::string& input = "/dev/null") {
        const std::string out = dir.file("stdout"), err = dir.file("stderr");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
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
    const std::string listFile = dir.file("kuravel.DAT");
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
    const Outcome result = run({"--list", listFile, logFile, "NETB"}, true);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, kNoMessages);
    EXPECT_TRUE(std::filesystem::exists(dir.file("sub/NETB.PAD")));
}

// A log of the host that the shipped profile is for: the profile is taken
// by its signature, or as named, and the output says so.
TEST_F(KuravelRun, HostProfilesChosenByTheLogOrByName) {
    writeFile(logFile,
              "MAIN (A,C,E,F,H,M,R,W,Q) > n\r\n"
              "[RET]:read  S:skip  0:end >s\r\n"
              "NO CARRIER\r\n");
    const std::string used = "\nホストプロファイル: next-prev-reply\n";
    EXPECT_EQ(run({"--data", dataFile, "--out", script, logFile}).out,
              "回送メッセージはありません。" + used);
    EXPECT_EQ(run({"--host-profile", "none", "--data", dataFile, "--out", script, logFile}).out,
              kNoMessages);

    const std::string mine = dir.file("mine.kvp");
    writeFile(mine, "signature line \"NEVER\"\nend line \"//\"\n");
    EXPECT_EQ(run({"--host-profile", mine, "--data", dataFile, "--out", script, logFile}).out,
              "回送メッセージはありません。\nホストプロファイル: mine\n");

    writeFile(mine, "signature line \"NEVER\"\nend lines \"//\"\n");
    const Outcome faulty =
        run({"--host-profile", mine, "--data", dataFile, "--out", script, logFile});
    EXPECT_EQ(faulty.exitCode, 3);
    EXPECT_EQ(faulty.err, "kuravel-run: " + mine +
                              ":2: unknown place 'lines' (there are line, begins and column N)\n");
    const Outcome missing =
        run({"--host-profile", "no-such-host", "--data", dataFile, "--out", script, logFile});
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_NE(missing.err.find("no-such-host: no such file"), std::string::npos) << missing.err;
}

// A user's own profiles are in kuravel/profiles of the configuration folder:
// chosen by the log's signature beside the shipped one, or named, and one of
// a shipped profile's name stands in for it.
TEST_F(KuravelRun, UserProfilesComeFromTheConfigurationFolder) {
    const std::filesystem::path profiles = dir.path() / "config" / "kuravel" / "profiles";
    std::filesystem::create_directories(profiles);
    writeFile(profiles / "mine.kvp",
              "signature line \"MAIN (A,C,E,F,H,M,R,W,Q) > Q\"\n"
              "end line \"//\"\n");
    ASSERT_EQ(::setenv("XDG_CONFIG_HOME", (dir.path() / "config").c_str(), 1), 0);
    EXPECT_EQ(run({"--data", dataFile, "--out", script, logFile}).out,
              "回送メッセージはありません。\nホストプロファイル: mine\n");
    EXPECT_EQ(run({"--host-profile", "mine", "--data", dataFile, "--out", script, logFile}).out,
              "回送メッセージはありません。\nホストプロファイル: mine\n");

    writeFile(profiles / "next-prev-reply.kvp", "signature line \"NEVER\"\nend line \"//\"\n");
    writeFile(logFile, "[RET]:read  S:skip  0:end >s\r\nNO CARRIER\r\n");
    EXPECT_EQ(run({"--data", dataFile, "--out", script, logFile}).out, kNoMessages);
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(KuravelRun, AMissingLogCreatesNoScript) {
    EXPECT_EQ(run({"--data", dataFile, "--out", script, dir.file("NONE.LOG")}).exitCode, 3);
    EXPECT_FALSE(std::filesystem::exists(script));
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
    EXPECT_EQ(result.err, "kuravel-run: " + log + ": " + GetParam().reason + "\n");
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
                                        "通常のファイルではありません"},
                      // Refused at once: opening a pipe would wait for a
                      // writer, reading a device would never end.
                      UnreadableLogCase{"fifo",
                                        [](const test::TempDir& dir) {
                                            const std::string fifo = dir.file("LOG");
                                            return ::mkfifo(fifo.c_str(), 0600) == 0 ? fifo : "";
                                        },
                                        "通常のファイルではありません"},
                      UnreadableLogCase{
                          "device", [](const test::TempDir&) { return std::string("/dev/zero"); },
                          "通常のファイルではありません"},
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
    // Room for the script's history as well.
    test::FaultFolder disk(dir.path() / "disk", 160 << 10);
    if (!disk.isSmallDisk())
        GTEST_SKIP() << "a small disk is a tmpfs, which only root can mount " << disk.unusable();
    const std::string small = disk.file("out.PAD");
    writeFile(dataFile,
              "KANTO\r\nKANTO\r\nSHUTOKEN\r\nNETA\r\nNETB\r\nNONE\r\n-\r\n3 12\r\n99\r\n");

    // The entries of an earlier run, then what this run appends where there
    // is room: the same as on a roomy disk with the same history.
    writeFile(logFile, boardMessages(10));
    ASSERT_EQ(run({"--data", dataFile, "--out", small, logFile}).exitCode, 0);
    const std::string earlier = readFile(small);
    writeFile(script, earlier);
    std::filesystem::copy_file(small + ".history", script + ".history");
    writeFile(logFile, boardMessages(2500));
    ASSERT_EQ(run({"--data", dataFile, "--out", script, logFile}).exitCode, 0);
    const std::string roomy = readFile(script);
    ASSERT_GT(roomy.size(), 256u << 10);

    const Outcome result = run({"--data", dataFile, "--out", small, logFile});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "kuravel-run: 出力エラー！（ディスクがいっぱいかもしれません）\n");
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
    EXPECT_EQ(result.err, "kuravel-run: " + missing + " が見つかりません\n");
}

INSTANTIATE_TEST_SUITE_P(KuravelRun, AnyPath,
                         ::testing::Values(PathCase{"accent", "josé", "café"},
                                           PathCase{"japanese", "回送ログ", "ネット"},
                                           PathCase{"emoji", "\xf0\x9f\x93\x81",
                                                    "\xf0\x9f\x93\x9d"},
                                           PathCase{"not_utf8", "dir\xff", "log\xe9"}),
                         [](const auto& p) { return std::string(p.param.name); });

// The README's example, as the user has it: in Shift-JIS, and converted to
// UTF-8 by a Linux tool, with Linux line ends.
class Example : public KuravelRun {
  protected:
    Example() {
        const std::filesystem::path examples = KURAVEL_EXAMPLES_DIR;
        std::filesystem::copy_file(examples / "MIDORI.LOG", log);
        std::filesystem::copy_file(examples / "SAKURA.KVD", data);
    }
    // The script and its history: the next run starts afresh.
    void removeScript() const {
        std::filesystem::remove(pad);
        std::filesystem::remove(pad + ".history");
    }
    std::vector<std::string> form(std::vector<std::string> more) const {
        std::vector<std::string> args = {"--data", data, "--out", pad};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    const std::string log = dir.file("MIDORI.LOG");
    const std::string data = dir.file("SAKURA.KVD");
    const std::string pad = dir.file("SAKURA.PAD");
};

const std::string kThreeForwarded = "回送メッセージが 3 個ありました。\n";
const std::string kExampleReport =
    "line\tkind\tboard\tnumber\tsender\tdate\tsubject\tfate\tto\n"
    "19\tboard\t3\t1234\tUSER0001\t96/05/12 21:34:56\tオフ会のお知らせ\tforwarded\t12\n"
    "33\tboard\t5\t1240\tUSER0055\t96/05/12 23:05:10\tRe:)京都の宿\tforwarded\t14\n"
    "46\tboard\t3\t1241\tUSER0003\t96/05/13 00:12:40\t売ります\tnot-read\t\n"
    "53\tboard\t3\t1242\tUSER0009\t96/05/13 07:45:02\tローカルな話題\tlocal\t\n"
    "65\tboard\t8\t1243\tUSER0012\t96/05/13 09:30:18\t今日の天気\tboard-not-mapped\t\n"
    "78\tmail\t0\t0\tUSER0002\t96/05/13 10:02:11\t資料の件\tforwarded\tHANAKO01\n";

TEST_F(Example, ReportsEveryMessageToAFileOrStandardOutput) {
    const std::string report = dir.file("report.tsv");
    Outcome result = run(form({"--report", report, log}));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, kThreeForwarded);
    EXPECT_EQ(readFile(report), kExampleReport);

    // On standard output the report has it to itself; the result goes to
    // standard error.
    removeScript();
    result = run(form({"--report", "-", log}));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, kExampleReport);
    EXPECT_EQ(result.err, "kuravel-run: " + kThreeForwarded);
}

// "-" as the log reads standard input, and as --out writes the script to
// standard output, with the result on standard error: the same bytes as
// with files, and no file named "-".
TEST_F(Example, StandardInputAndOutputStandForTheLogAndTheScript) {
    Outcome result = run(form({log}));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string written = readFile(pad);

    removeScript();
    result = run({"--data", data, "--out", "-", "-"}, true, log);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, written);
    EXPECT_EQ(result.err, "kuravel-run: " + kThreeForwarded);
    EXPECT_FALSE(std::filesystem::exists(dir.file("-")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("-.history")));

    // From standard input into a script file, and from a file to standard
    // output: each the same script.
    result = run(form({"-"}), false, log);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, kThreeForwarded);
    EXPECT_EQ(readFile(pad), written);
    result = run({"--data", data, "--out", "-", log});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, written);

    // Both the script and the report cannot have standard output.
    result = run({"--data", data, "--out", "-", "--report", "-", log});
    EXPECT_EQ(result.exitCode, 64);
}

TEST_F(Example, AReportIsNeverWrittenOverTheRunsOwnFiles) {
    writeFile(pad, "EW1;x;Y\r\n");
    const std::string logBefore = readFile(log), dataBefore = readFile(data);
    for (const std::string& same : {log, data, pad, dir.path().string() + "/./MIDORI.LOG"}) {
        const Outcome result = run(form({"--report", same, log}));
        EXPECT_EQ(result.exitCode, 3) << same;
        EXPECT_NE(result.err.find("同じファイルです"), std::string::npos) << result.err;
    }
    EXPECT_EQ(readFile(log), logBefore);
    EXPECT_EQ(readFile(data), dataBefore);
    EXPECT_EQ(readFile(pad), "EW1;x;Y\r\n");
}

TEST_F(Example, ADryRunTouchesNoFileButTheReport) {
    const Outcome real = run(form({log}));
    ASSERT_EQ(real.exitCode, 0);
    const std::string written = readFile(pad);
    for (const std::string& before : std::vector<std::string>{"", "EW1;x;Y\r\n//\r\nS\r\n\x1a"}) {
        removeScript();
        if (!before.empty())
            writeFile(pad, before);
        const auto folderBefore = std::distance(std::filesystem::directory_iterator(dir.path()),
                                                std::filesystem::directory_iterator());
        const Outcome dry = run(form({"--dry-run", "--report", "-", log}));
        EXPECT_EQ(dry.exitCode, 0) << dry.err;
        EXPECT_EQ(dry.out, kExampleReport);
        EXPECT_EQ(dry.err, "kuravel-run: " + kThreeForwarded);
        if (before.empty())
            EXPECT_FALSE(std::filesystem::exists(pad));
        else
            EXPECT_EQ(readFile(pad), before);
        // stdout and stderr are the test's own files.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  folderBefore);
    }
    EXPECT_NE(written, "");
}

// After a run, a dry run says what running again would do: leave out what
// the script's history has. The history is read, never changed.
TEST_F(Example, ADryRunAsksTheScriptsHistoryWithoutChangingIt) {
    ASSERT_EQ(run(form({log})).exitCode, 0);
    const std::string history = pad + ".history";
    ASSERT_TRUE(std::filesystem::exists(history));
    const std::string historyBefore = readFile(history), scriptBefore = readFile(pad);
    const auto filesBefore = std::distance(std::filesystem::directory_iterator(dir.path()),
                                           std::filesystem::directory_iterator());

    const Outcome dry = run(form({"--dry-run", "--report", "-", log}));
    EXPECT_EQ(dry.exitCode, 0) << dry.err;
    std::string expected = kExampleReport;
    for (const char* to : {"\tforwarded\t12\n", "\tforwarded\t14\n", "\tforwarded\tHANAKO01\n"})
        expected.replace(expected.find(to), std::string(to).size(), "\talready-forwarded\t\n");
    EXPECT_EQ(dry.out, expected);
    EXPECT_NE(dry.err.find("回送済みのため除いたメッセージが 3 個ありました。"), std::string::npos)
        << dry.err;
    EXPECT_EQ(readFile(history), historyBefore);
    EXPECT_EQ(readFile(pad), scriptBefore);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              filesBefore);

    // With --resend a run would forward them again, and the dry run says so.
    EXPECT_EQ(run(form({"--dry-run", "--resend", "--report", "-", log})).out, kExampleReport);
}

TEST_F(Example, Utf8LogAndDataFileGiveTheShiftJisScript) {
    ASSERT_EQ(run(form({log})).exitCode, 0);
    const std::string expected = readFile(pad);
    removeScript();

    // What iconv -f CP932 -t UTF-8 and an editor saving with LF make of them.
    std::string utf8Log, utf8Data;
    {
        const std::string sjisLog = readFile(log), sjisData = readFile(data);
        utf8Log = codec::utf8FromCp932(sjisLog);
        for (char c : codec::utf8FromCp932(sjisData)) {
            if (c != '\r')
                utf8Data += c;
        }
    }
    writeFile(log, "\xef\xbb\xbf" + utf8Log);
    writeFile(data, utf8Data);
    const Outcome result = run(form({log}));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, kThreeForwarded + "ログは UTF-8 でした。\n");
    EXPECT_EQ(readFile(pad), expected);

    // Told to take it as Shift-JIS, the run does, as before.
    removeScript();
    EXPECT_EQ(run(form({"--log-encoding", "sjis", log})).out, kThreeForwarded);
    EXPECT_NE(readFile(pad), expected);
}

TEST_F(Example, CheckShowsWhatTheDataFileSays) {
    const Outcome result = run({"--check", "--data", data});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    for (const char* shown :
         {"SAKURA.KVD (sjis)\n", "name line 1           KANTO TOKYO\n",
          "source net ID         MIDORI\n", "destination net ID    SAKURA\n",
          "mail recipient        SYSOP01\n", "board map             3 -> 12\n",
          "                      5 -> 14\n", "mail options          KAEDE01 KAEDE MOMIJI\n"})
        EXPECT_NE(result.out.find(shown), std::string::npos) << shown << "\n" << result.out;
    EXPECT_FALSE(std::filesystem::exists(pad));
}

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

// The command line, case by case: each option and form, what goes to
// standard output and error, and the exit status. "{dir}" in an argument or
// a message stands for the test's folder, which holds NETA.LOG, NETB.KVD,
// BAD.KVD, the list kuravel.DAT with the destination NETB, and sub/.
struct CommandLineCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::string out;          // all of standard output; its beginning where outBegins
    std::string err;          // all of standard error but its last line end and the usage lines
    bool showsUsage = false;  // the usage lines follow the message
    bool outBegins = false;
    bool inFolder = false;
    friend void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.name; }
};

class CommandLine : public KuravelRun, public ::testing::WithParamInterface<CommandLineCase> {
  protected:
    std::string inDir(std::string text) const {
        const std::string token = "{dir}";
        for (std::size_t at; (at = text.find(token)) != std::string::npos;)
            text.replace(at, token.size(), dir.path().string());
        return text;
    }
};

TEST_P(CommandLine, ExitsWithItsStatusAndSaysWhatItShould) {
    const CommandLineCase& c = GetParam();
    std::vector<std::string> args;
    for (const std::string& arg : c.args)
        args.push_back(inDir(arg));
    const Outcome result = run(args, c.inFolder);

    EXPECT_EQ(result.exitCode, c.exitCode);
    if (c.outBegins)
        EXPECT_TRUE(result.out.starts_with(c.out)) << result.out;
    else
        EXPECT_EQ(result.out, c.out);
    std::string err = inDir(c.err);
    if (c.showsUsage)
        err +=
            "\nusage: kuravel-run [--list FILE] LOG NET\n"
            "       kuravel-run --data FILE --out FILE [--format NAME] LOG\n"
            "       kuravel-run --check --data FILE";
    if (!err.empty())
        err += "\n";
    EXPECT_EQ(result.err, err);
}

const std::string kUsageStart = "usage: kuravel-run [--list FILE] LOG NET\n";
const std::vector<std::string> kDataForm = {"--data", "{dir}/NETB.KVD", "--out", "{dir}/out.PAD"};

std::vector<std::string> dataForm(std::vector<std::string> more) {
    std::vector<std::string> args = kDataForm;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// A usage error: exit status 64, the message and the usage lines.
CommandLineCase usage(const char* name, std::vector<std::string> args, std::string says) {
    return {name, std::move(args), 64, "", "kuravel-run: " + says, true};
}

INSTANTIATE_TEST_SUITE_P(
    KuravelRun, CommandLine,
    ::testing::Values(
        // Help and version, on standard output.
        CommandLineCase{"help", {"--help"}, 0, kUsageStart, "", false, true},
        CommandLineCase{"help_letter", {"-h"}, 0, kUsageStart, "", false, true},
        CommandLineCase{
            "help_before_anything", {"--help", "--bogus"}, 0, kUsageStart, "", false, true},
        CommandLineCase{"version", {"--version"}, 0, "kuravel-run " KURAVEL_VERSION "\n", ""},
        CommandLineCase{"version_with_a_form", dataForm({"--version", "{dir}/NETA.LOG"}), 0,
                        "kuravel-run " KURAVEL_VERSION "\n", ""},
        // The two forms, and how option values are written.
        CommandLineCase{"data_form", dataForm({"{dir}/NETA.LOG"}), 0, kNoMessages, ""},
        CommandLineCase{
            "values_after_equals",
            {"--data={dir}/NETB.KVD", "--out={dir}/out.PAD", "--format=XTERM", "{dir}/NETA.LOG"},
            0,
            kNoMessages,
            ""},
        CommandLineCase{"format", dataForm({"--format", "KTXKTBBS", "{dir}/NETA.LOG"}), 0,
                        kNoMessages, ""},
        CommandLineCase{"operands_after_double_dash", dataForm({"--", "-a.LOG"}), 3, "",
                        "kuravel-run: -a.LOG: No such file or directory"},
        CommandLineCase{"list_form",
                        {"--list", "{dir}/kuravel.DAT", "{dir}/NETA.LOG", "NETB"},
                        0,
                        kNoMessages,
                        "",
                        false,
                        false,
                        true},
        // What the run finds, each with its exit status.
        CommandLineCase{"list_without_the_net",
                        {"--list", "{dir}/kuravel.DAT", "{dir}/NETA.LOG", "NETC"},
                        64,
                        "",
                        "kuravel-run: no destination named NETC in {dir}/kuravel.DAT"},
        CommandLineCase{"list_missing",
                        {"--list", "{dir}/NONE.DAT", "{dir}/NETA.LOG", "NETB"},
                        3,
                        "",
                        "kuravel-run: {dir}/NONE.DAT: No such file or directory"},
        CommandLineCase{"data_file_missing",
                        {"--data", "{dir}/NONE.KVD", "--out", "{dir}/out.PAD", "{dir}/NETA.LOG"},
                        1,
                        "",
                        "kuravel-run: {dir}/NONE.KVD が見つかりません"},
        CommandLineCase{"data_file_faulty",
                        {"--data", "{dir}/BAD.KVD", "--out", "{dir}/out.PAD", "{dir}/NETA.LOG"},
                        1,
                        "",
                        "kuravel-run: {dir}/BAD.KVD(9) に誤りがあります"},
        CommandLineCase{"log_missing", dataForm({"{dir}/NONE.LOG"}), 3, "",
                        "kuravel-run: {dir}/NONE.LOG: No such file or directory"},
        CommandLineCase{"script_is_a_folder",
                        {"--data", "{dir}/NETB.KVD", "--out", "{dir}/sub", "{dir}/NETA.LOG"},
                        3,
                        "",
                        "kuravel-run: {dir}/sub: Is a directory"},
        // Usage errors.
        usage("nothing", {}, "expected LOG and NET"),
        usage("three_operands", {"a.LOG", "NETB", "more"}, "expected LOG and NET"),
        usage("unknown_option", {"--bogus", "a.LOG", "NETB"}, "unknown option --bogus"),
        usage("unknown_letter", {"-x", "a.LOG", "NETB"}, "unknown option -x"),
        usage("value_to_a_flag", {"--help=yes"}, "--help takes no value"),
        usage("list_and_data", {"--list", "k.DAT", "--data", "d", "--out", "p", "a.LOG"},
              "--list does not go with --data, --out or --format"),
        usage("data_without_out", {"--data", "d", "a.LOG"}, "--data and --out go together"),
        usage("two_logs", dataForm({"a.LOG", "b.LOG"}), "expected one LOG after --data and --out"),
        usage("no_value", {"a.LOG", "--data"}, "--data needs a value"),
        usage("twice", {"--out", "p", "--out", "q", "--data", "d", "a.LOG"}, "--out given twice"),
        usage("format_case", dataForm({"--format", "wterm", "a.LOG"}),
              "unknown format wterm (WTERM, XTERM, KTap or KTXKTBBS)"),
        usage("log_encoding_unknown", dataForm({"--log-encoding", "latin1", "a.LOG"}),
              "unknown log encoding latin1 (auto, sjis or utf-8)"),
        usage("check_with_a_log", {"--check", "--data", "d", "a.LOG"}, "--check reads no LOG"),
        usage("check_with_out", {"--check", "--data", "d", "--out", "p"},
              "--check takes --data FILE alone"),
        usage("check_without_data", {"--check"}, "--check needs --data FILE"),
        CommandLineCase{
            "check_missing_ids",
            {"--check", "--data", "{dir}/NOIDS.KVD"},
            1,
            "",
            "kuravel-run: {dir}/NOIDS.KVD: 5 番目のデータ行 (回送先のネット ID) がありません"},
        usage("net_not_shift_jis", {"a.LOG", "NET\xf0\x9f\x98\x80"},
              "NET cannot be written in Shift-JIS: NET\xf0\x9f\x98\x80"),
        usage("empty_log", dataForm({""}), "LOG is empty")),
    [](const auto& p) { return std::string(p.param.name); });

// ---- every message exactly once

// Board 3 goes to board 12 of NETB, every message addressed.
const std::string kForwardingData =
    "KANTO\r\nKANTO\r\nSHUTOKEN\r\nNETA\r\nNETB\r\nNONE\r\n-\r\n3 12\r\n99\r\n";

// A log of `count` board messages (numbers 1 up) with `bodyLines` lines each,
// large enough that a run can be stopped while it writes.
std::string longMessages(int count, int bodyLines, std::string_view sender = "USER0001") {
    std::string log;
    for (int i = 1; i <= count; ++i) {
        char header[96];
        std::snprintf(header, sizeof header, "Message   %04d is from: %.*s\r\n", i,
                      static_cast<int>(sender.size()), sender.data());
        log += header;
        log += "date: 96/05/12 21:34:56 board:  3\r\ntitle:Entry\r\n----\r\n\r\n";
        log += "[RET]:read  N:next >\r\n\r\n";
        for (int line = 0; line < bodyLines; ++line)
            log += "A line of the text of the message, long enough to count\r\n";
    }
    return log + "MAIN (A,C,E,F,H,J) :\r\nBye\r\n";
}

// A kuravel-run started and not yet waited for.
pid_t spawnRun(const std::vector<std::string>& args, const std::string& out) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv{const_cast<char*>(KURAVEL_RUN)};
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, KURAVEL_RUN, &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The exit status, or 128 + the signal that ended it.
int waitFor(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class ExactlyOnce : public KuravelRun {
  protected:
    ExactlyOnce() {
        writeFile(dataFile, kForwardingData);
        writeFile(logFile, longMessages(2000, 120));
        clean = dir.file("clean.PAD");
        const Outcome first = run({"--data", dataFile, "--out", clean, logFile});
        EXPECT_EQ(first.exitCode, 0) << first.err;
        expected = readFile(clean);
        EXPECT_GT(expected.size(), 10u << 20);
    }
    std::vector<std::string> args(const std::string& pad) const {
        return {"--data", dataFile, "--out", pad, logFile};
    }
    std::string clean;
    std::string expected;  // one uninterrupted run's script
};

struct StopCase {
    const char* name;
    int signal;
    int delayMs;
    friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
};

class StoppedRuns : public ExactlyOnce, public ::testing::WithParamInterface<StopCase> {};

// A run stopped at some moment, then run again until it finishes, leaves
// the script one uninterrupted run writes: SIGKILL anywhere, and SIGINT,
// SIGTERM and SIGHUP at an entry boundary with their exit statuses.
TEST_P(StoppedRuns, RunAgainUntilDoneGiveTheScriptOfOneRun) {
    const StopCase& c = GetParam();
    const std::string pad = dir.file("stopped.PAD");
    int status = -1;
    int stoppedRuns = 0;
    // Where the machine is so fast, or so busy, that the first run ends
    // before its stop arrives, the whole case starts again from an empty
    // script and no history, with its stops sooner.
    for (int sooner = 1; sooner <= 8 && stoppedRuns == 0; sooner *= 2) {
        writeFile(pad, "");  // a script that exists, as one the terminal program emptied
        std::filesystem::remove(pad + ".history");
        status = -1;
        for (int attempt = 0; attempt < 40 && status != 0; ++attempt) {
            const pid_t pid = spawnRun(args(pad), dir.file("out.txt"));
            ASSERT_GT(pid, 0);
            // A SIGKILL loses a run's work whole, so only the first few are
            // killed; the others run to their end. Later stops come later, so
            // that the runs get on also where starting takes long.
            const bool stop = c.signal != SIGKILL || attempt < 4;
            if (stop) {
                ::usleep(static_cast<useconds_t>((c.delayMs + 15 * attempt) * 1000 / sooner));
                ::kill(pid, c.signal);
            }
            status = waitFor(pid);
            if (status == 0)
                break;
            ++stoppedRuns;
            const int expectedStatus = 128 + c.signal;
            EXPECT_EQ(status, expectedStatus) << "attempt " << attempt;
            const std::string now = readFile(pad);
            if (c.signal != SIGKILL) {
                // Stopped behind a whole entry, all of it on the disk.
                EXPECT_EQ(now, expected.substr(0, now.size()));
                EXPECT_TRUE(now.empty() || now.ends_with("//\r\nS\r\n"));
            }
        }
    }
    EXPECT_EQ(status, 0);
    EXPECT_GT(stoppedRuns, 0) << "every run ended before it was stopped";
    EXPECT_EQ(readFile(pad), expected) << stoppedRuns << " runs stopped";
}

INSTANTIATE_TEST_SUITE_P(
    KuravelRun, StoppedRuns,
    ::testing::Values(StopCase{"kill_early", SIGKILL, 5}, StopCase{"kill_later", SIGKILL, 25},
                      StopCase{"kill_late", SIGKILL, 60}, StopCase{"interrupt", SIGINT, 15},
                      StopCase{"terminate", SIGTERM, 30}, StopCase{"hang_up", SIGHUP, 10}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ExactlyOnce, TwoRunsAtOnceGiveTheScriptOfOne) {
    const std::string pad = dir.file("both.PAD");
    const pid_t first = spawnRun(args(pad), dir.file("first.txt"));
    const pid_t second = spawnRun(args(pad), dir.file("second.txt"));
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    const int a = waitFor(first), b = waitFor(second);
    // One writes; the other waits for nothing: it is refused (3), or it came
    // after the first and left every message out (0).
    EXPECT_TRUE((a == 0 && (b == 0 || b == 3)) || (b == 0 && a == 3)) << a << " " << b;
    EXPECT_EQ(readFile(pad), expected);
}

TEST_F(ExactlyOnce, ASecondRunLeavesOutWhatWentAndResendSendsItAgain) {
    const Outcome again = run(args(clean));
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, kNoMessages.substr(0, kNoMessages.size() - 1) +
                             "\n回送済みのため除いたメッセージが 2000 個ありました。\n");
    EXPECT_EQ(readFile(clean), expected);

    std::vector<std::string> resend = args(clean);
    resend.insert(resend.begin(), "--resend");
    const Outcome resent = run(resend);
    EXPECT_EQ(resent.exitCode, 0) << resent.err;
    EXPECT_EQ(resent.out, "回送メッセージが 2000 個ありました。\n");
    EXPECT_EQ(readFile(clean), expected + expected);
}

TEST_F(ExactlyOnce, ALostStandardOutputIsExit3AndTheResultGoesToStandardError) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);  // nobody reads
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    const std::string err = dir.file("err.txt");
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string pad = dir.file("piped.PAD");
    const int status = spawnAndWait(args(pad), actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    EXPECT_EQ(status, 3);
    EXPECT_NE(readFile(err).find("回送メッセージが 2000 個ありました。"), std::string::npos)
        << readFile(err);
    EXPECT_EQ(readFile(pad), expected);
}

// The next net's run takes the origin line of a message whose sender has a
// ">" in it.
TEST_F(KuravelRun, TheSecondHopOfASenderWithAnArrowRunsThrough) {
    writeFile(dataFile, kForwardingData);
    writeFile(logFile, longMessages(1, 1, "AB>CD"));
    const Outcome first = run({"--data", dataFile, "--out", script, logFile});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string entry = readFile(script);
    const std::size_t start = entry.find("%%%%% ");
    ASSERT_NE(start, std::string::npos);
    const std::string origin = entry.substr(start, entry.find("\r\n", start) - start);
    EXPECT_EQ(origin.find('>'), 23u) << origin;
    EXPECT_GE(origin.size(), 61u) << origin;

    // On NETB the message comes with its origin line; NETB forwards to NETC.
    const std::string nextData = dir.file("NETC.KVD");
    writeFile(nextData,
              "KANTO\r\nKANTO\r\nSHUTOKEN\r\nNETB\r\nNETC\r\nNONE\r\n-\r\n3 12\r\n99\r\n");
    const std::string nextLog = dir.file("NETB.LOG");
    writeFile(
        nextLog,
        "Message   0007 is from: AB>CD\r\ndate: 96/05/13 10:00:00 board:  3\r\ntitle:Entry\r\n"
        "----\r\n\r\n[RET]:read  N:next >\r\n\r\n" +
            origin + "\r\nText\r\nMAIN (A,C,E,F,H,J) :\r\nBye\r\n");
    const Outcome second = run({"--data", nextData, "--out", dir.file("NETC.PAD"), nextLog});
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.out, "回送メッセージが 1 個ありました。\n");
}

}  // namespace
}  // namespace kuravel
