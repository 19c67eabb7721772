// The messages of failed runs: which file and line, and what to do.
#include <gtest/gtest.h>

#include "failure_messages.h"

using namespace kuravel;
using namespace kuravel::window_logic;

TEST(FailureMessages, EachOfTheProgramsFailuresNamesItsFileAndWhatToDo) {
    // The settings hold the paths the run worked with. The last case's "/elsewhere" is none of
    // them, so its message can only speak of a file, without a role.
    RunSettings settings;
    settings.logFile = "/logs/NETA.LOG";
    settings.dataFile = "/data/NETB.KVD";
    settings.scriptFile = "/pad/OUT.PAD";
    // The 8 passed to the bad line error comes back in the text as the line number. The detail
    // "empty" of the history error does not appear, because one text covers an empty, a damaged
    // and an old history alike.
    const struct {
        RunError error;
        std::string message;
    } cases[] = {
        {RunError(Failure::kDataFileMissing, settings.dataFile),
         "/data/NETB.KVD が見つかりません\n「編集」で回送先のデータファイルを正しい場所に直すか、"
         "ファイルをその場所に戻してください。"},
        {RunError(Failure::kDataFileBadLine, settings.dataFile, 8),
         "データファイル: /data/NETB.KVD の 8 行目に誤りがあります。\n"
         "ボードの対応は「回送元のボード番号 回送先のボード番号」の二つの数で書きます。\n"
         "データファイルを直してから、もう一度「開始」を押してください。"},
        {RunError(Failure::kScriptWriteFailed, settings.scriptFile),
         "出力エラー！（ディスクがいっぱいかもしれません）\n出力ファイル: /pad/OUT.PAD\n"
         "ディスクの空きを確かめてから、もう一度「開始」を押してください。"},
        {RunError(Failure::kTooManyMailOptions, settings.dataFile),
         "メールオプションが多すぎます\nデータファイル: /data/NETB.KVD\n"
         "メールオプションは 20 行までです。データファイルを直してから、もう一度「開始」を押して"
         "ください。"},
        // The window's own way to make the history again, not kuravel-run's.
        {RunError(Failure::kHistoryUnusable, "/pad/OUT.PAD.history", 0, 0, "empty"),
         "回送の記録「/pad/OUT.PAD.history」が空か壊れているか古い形式です。\n"
         "回送先リストでこの回送先の行を右クリックし、「回送記録の作り直し…」でアップロード"
         "スクリプトから作り直してから、もう一度「開始」を押してください。"},
        {RunError(Failure::kInputOutput, "/elsewhere", 0, 0),
         "ファイル「/elsewhere」を扱えません。"},
    };
    // Whole messages are compared, so a changed word, line break or path in the wording needs a
    // change here as well.
    for (const auto& c : cases)
        EXPECT_EQ(RunFailureMessage(c.error, settings), c.message);
}

TEST(FailureMessages, AFileThatIsNoFileIsNamedByItsRole) {
    RunSettings settings;
    // The same path stands in the settings and in the error, which is how the message can call it
    // the log file.
    settings.logFile = "/logs";
    EXPECT_EQ(RunFailureMessage(RunError(Failure::kNotRegularFile, "/logs"), settings),
              "ログファイル「/logs」を読み込めません。\n理由: 通常のファイルではありません");
}
