// The rebuild of a destination's history from the list: which script, the
// question, and what the user is told of each way it ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "cp932.h"
#include "history_rebuilding.h"
#include "list_fixture.h"
#include "platform_file.h"

using namespace kuravel;
using namespace kuravel::window_logic;

namespace {

// A folder of the test's own, removed with it.
class ScriptFolder : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so every test starts with an empty
    // folder. The random suffix keeps test programs that run at the same time apart.
    ScriptFolder()
        : folder_(std::filesystem::temp_directory_path() /
                  ("kuravel-rebuild-" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(folder_);
    }
    ~ScriptFolder() override { std::filesystem::remove_all(folder_); }

    // The folder as a list's output folder cell holds it.
    std::string outDir() const { return folder_.string() + "/"; }
    std::filesystem::path file(const std::string& name) const { return folder_ / name; }

    // A list whose destination SAKURA writes its script into the folder.
    DestinationList listWithScript(const std::string& padFile) const {
        // ListOf fills the whole row; only the folder and the file name are replaced, so the other
        // cells keep its values.
        DestinationList list = ListOf({"SAKURA"});
        list.setCell(kOutDir, 1, outDir());
        list.setCell(kPadFile, 1, padFile);
        return list;
    }

    // For tests that need a plan, not a refusal. The ASSERT macros cannot be used in a function
    // that returns a value, so a refusal is reported with its text first, and std::get then throws
    // and ends the test.
    RebuildPlan plan(const DestinationList& list) const {
        const auto planned = PlanRebuild(list, 1, ScriptFormat::kWterm);
        if (const auto* refusal = std::get_if<RebuildRefusal>(&planned))
            ADD_FAILURE() << refusal->message;
        return std::get<RebuildPlan>(planned);
    }

    // Binary mode keeps CRLF as it is on Windows. The temporary stream closes at the end of the
    // statement, so the bytes are in the file before the next step reads it.
    static void write(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

  private:
    std::filesystem::path folder_;
};

// A WTERM entry of board 12, message number of the source board 5.
std::string entry(int number, bool whole = true) {
    // The number stands in both the subject and the header line, which makes each entry distinct.
    // With whole false the text stops before the "//" line, like an entry whose writing was broken
    // off.
    std::string text = "EW12;Subject " + std::to_string(number) +
                       ";Y\r\n%%%%% NETA    USER0001 > NETB     [05 " + std::to_string(number) +
                       " 96/05/12 21:34:56]\r\n\r\nHello.\r\n";
    return whole ? text + "//\r\nS\r\n" : text;
}

// Numbers run upward from 1000: entries(2) gives 1000 and 1001, so a further entry 3000 repeats
// neither.
std::string entries(int count) {
    std::string text;
    for (int number = 1000; number < 1000 + count; ++number)
        text += entry(number);
    return text;
}

}  // namespace

TEST_F(ScriptFolder, ARebuildNeedsAHighlightedRowWithAScript) {
    // Each of rows 2 to 4 lacks one thing: the folder, the file name, and the script itself, as
    // the test's folder is still empty. Rows 0 and 5 lie just outside the list.
    DestinationList list = ListOf({"SAKURA", "HANA", "KIKU", "UME"});
    list.setCell(kOutDir, 2, "");
    list.setCell(kPadFile, 3, "");
    list.setCell(kOutDir, 4, outDir());
    const struct {
        int row;
        std::string message;
    } cases[] = {
        {0, "回送記録を作り直す回送先の行をクリックして選んでください。"},
        {5, "回送記録を作り直す回送先の行をクリックして選んでください。"},
        {2, "「HANA」のディレクトリが設定されていません。"},
        {3, "「KIKU」のファイル名が設定されていません。"},
        {4, "アップロードスクリプト「" + outDir() +
                "UME.PAD」はまだありません。回送の記録は最初の回送で作られます。"},
    };
    for (const auto& c : cases) {
        const auto planned = PlanRebuild(list, c.row, ScriptFormat::kWterm);
        // ASSERT leaves the test here, since std::get on the next line would throw if a plan came
        // back.
        ASSERT_TRUE(std::holds_alternative<RebuildRefusal>(planned)) << c.row;
        EXPECT_EQ(std::get<RebuildRefusal>(planned).message, c.message);
    }
}

// The highlighted row decides, not the last row of its name; its format, or
// the last run's where it names none.
TEST_F(ScriptFolder, TheRowsScriptIsReadInTheRowsFormatAfterTheQuestion) {
    // SAKURA stands in rows 1 and 3, but only row 1 gets the other file name, so the expected path
    // shows which row was used.
    DestinationList list = ListOf({"SAKURA", "HANA", "SAKURA"});
    for (int row = 1; row <= 3; ++row)
        list.setCell(kOutDir, row, outDir());
    list.setCell(kPadFile, 1, "\x8d\xf7.PAD");  // 桜.PAD
    list.setCell(kFormatName, 1, "KTap");
    list.setCell(kFormatName, 2, "");
    // Named from Shift-JIS as the list names it: a UTF-8 string would be
    // taken for the ANSI code page on Windows.
    write(codec::pathFromCp932(outDir() + "\x8d\xf7.PAD"), "");
    // An empty script is enough, because planning asks for the file to exist and not for messages
    // in it.
    write(file("HANA.PAD"), "");

    // The last run's format differs from the row's, so the result tells them apart: row 1 gives
    // its own KTap, and row 2, which names none, falls back to XTERM.
    const auto first = std::get<RebuildPlan>(PlanRebuild(list, 1, ScriptFormat::kXterm));
    EXPECT_EQ(first.script, codec::pathFromCp932(outDir() + "\x8d\xf7.PAD"));
    EXPECT_EQ(first.format, ScriptFormat::kKtap);
    EXPECT_EQ(first.question,
              "アップロードスクリプト「" + outDir() +
                  "桜.PAD」にあるメッセージから回送の記録を作り直します。\n"
                  "スクリプトの横にある回送の記録は、作り直した記録で置き換わります。"
                  "スクリプトから消したメッセージは、次の回送でもう一度書き込まれます。");
    const auto second = std::get<RebuildPlan>(PlanRebuild(list, 2, ScriptFormat::kXterm));
    EXPECT_EQ(second.script, file("HANA.PAD"));
    EXPECT_EQ(second.format, ScriptFormat::kXterm);
}

TEST_F(ScriptFolder, TheResultSaysHowManyMessagesTheHistoryHolds) {
    // The third script has two whole entries and a broken one; only the whole ones are counted,
    // and the message adds a sentence about the rest.
    const struct {
        std::string script;
        std::string message;
    } cases[] = {
        {"", "回送の記録をアップロードスクリプトから作り直しました（メッセージ 0 個）。"},
        {entries(1200),
         "回送の記録をアップロードスクリプトから作り直しました（メッセージ 1,200 個）。"},
        {entries(2) + entry(3000, false),
         "回送の記録をアップロードスクリプトから作り直しました（メッセージ 2 個）。\n"
         "終わりの書きかけのメッセージは次の回送で切り取ります。"},
    };
    // The cases share one script name, so from the second on the rebuild replaces the history left
    // by the case before.
    for (const auto& c : cases) {
        write(file("SAKURA.PAD"), c.script);
        const RebuildOutcome outcome = RebuildPlannedHistory(plan(listWithScript("SAKURA.PAD")));
        EXPECT_TRUE(outcome.rebuilt) << c.message;
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_TRUE(std::filesystem::is_regular_file(file("SAKURA.PAD.history")));
    }
}

TEST_F(ScriptFolder, AFailedRebuildSaysWhyAndWhatToDo) {
    // The plans are made while nothing stands in the way, because these failures arise between the
    // question and the rebuild. A folder named like a script passes the planning and is refused
    // only by the rebuild.
    write(file("SAKURA.PAD"), entries(2));
    const RebuildPlan sakura = plan(listWithScript("SAKURA.PAD"));
    std::filesystem::create_directory(file("FOLDER.PAD"));
    const RebuildPlan folder = plan(listWithScript("FOLDER.PAD"));
    const std::string script = "アップロードスクリプト「" + outDir();
    // Another run holds the script's lock meanwhile.
    platform::File run;
    // run is declared outside the lambda so that the lock outlasts it and is still held while the
    // rebuild runs.
    const auto lockScript = [&run, this] {
        ASSERT_EQ(run.open(file("SAKURA.PAD"), platform::OpenMode::kReadAppend), 0);
        ASSERT_EQ(run.lock(), 0);
    };
    // The order matters: the last case removes the script that the first one has to open and lock.
    const struct {
        const char* what;
        RebuildPlan plan;
        std::function<void()> before;
        std::string message;
    } cases[] = {
        {"in use", sakura, lockScript,
         outDir() + "SAKURA.PAD: ほかの回送がこのアップロードスクリプトを使っています\n"
                    "回送が終わってから、もう一度「回送記録の作り直し…」を選んでください。"},
        {"a folder", folder, [] {},
         script + "FOLDER.PAD」を読み込めません。\n理由: 通常のファイルではありません"},
        {"removed after the question", sakura,
         [this] { std::filesystem::remove(file("SAKURA.PAD")); },
         script + "SAKURA.PAD」はまだありません。回送の記録は最初の回送で作られます。"},
    };
    for (const auto& c : cases) {
        c.before();
        const RebuildOutcome outcome = RebuildPlannedHistory(c.plan);
        // Closing gives up the lock, so the later cases meet their own failure and not the one for
        // a script in use.
        run.close();
        EXPECT_FALSE(outcome.rebuilt) << c.what;
        EXPECT_EQ(outcome.message, c.message) << c.what;
    }
    // No failed rebuild may leave a history behind, not even a partly written one.
    EXPECT_FALSE(std::filesystem::exists(file("SAKURA.PAD.history")));
}
