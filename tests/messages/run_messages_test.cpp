/*
 * Pins the exact Japanese wording that a user gets after a run, for results through ResultText and
 * for failures through ErrorText. The tests fill in a RunResult or RunError by hand and compare
 * the whole text, so a change of wording, line order or punctuation shows up here.
 */
#include "run_messages.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace kuravel {
namespace {

TEST(ResultText, NamesTheCount) {
    EXPECT_EQ(ResultText({0}), "回送メッセージはありません。");
    // A negative count is worded like zero rather than printed.
    EXPECT_EQ(ResultText({-1}), "回送メッセージはありません。");
    EXPECT_EQ(ResultText({1}), "回送メッセージが 1 個ありました。");
    // Counts beyond 16 bits are reported as they are.
    EXPECT_EQ(ResultText({40000}), "回送メッセージが 40000 個ありました。");
}

TEST(ResultText, NamesTheHostProfilesUsed) {
    RunResult result;
    result.forwarded = 2;
    result.hostProfiles = {"next-prev-reply", "mine"};
    EXPECT_EQ(ResultText(result),
              "回送メッセージが 2 個ありました。\nホストプロファイル: next-prev-reply, mine");
}

TEST(ResultText, NamesWhatWasLeftOutAndWhy) {
    RunResult result;
    result.leftOutAsForwarded = 3;
    EXPECT_EQ(ResultText(result),
              "回送メッセージはありません。\n回送済みのため除いたメッセージが 3 個ありました。");
    // The same result is filled further, so the 3 left out above still count. The lines keep a
    // fixed order: forwarded, already forwarded, refused recipients, changed script.
    result.forwarded = 2;
    result.refusedRecipient = 1;
    result.scriptChangedSinceLastRun = true;
    EXPECT_EQ(
        ResultText(result),
        "回送メッセージが 2 個ありました。\n"
        "回送済みのため除いたメッセージが 3 個ありました。\n"
        "宛先が正しくないため回送しなかったメッセージが 1 個ありました。\n"
        "アップロードスクリプトは前回の回送の後に変更されていたため、切り詰めずに追記しました。");
}

TEST(ResultText, NamesTheFaultyLinesAndTheMessageTheLogEndsIn) {
    RunResult result;
    result.forwarded = 1;
    result.badOriginLines = {12};
    result.logEndsInBody = true;
    EXPECT_EQ(
        ResultText(result),
        "回送メッセージが 1 個ありました。\n"
        "12 行目の回送記録行に誤りがあるため回送しなかったメッセージが 1 個ありました。\n"
        "ログがメッセージの途中で終わっているため回送しなかったメッセージが 1 個ありました。");
    result.logEndsInBody = false;
    // Only the first five line numbers are listed and "…" stands for the rest, but the count still
    // covers all six. With logEndsInBody cleared, its line disappears.
    result.badOriginLines = {3, 40, 77, 90, 101, 150};
    EXPECT_EQ(ResultText(result),
              "回送メッセージが 1 個ありました。\n"
              "3, 40, 77, 90, 101, … 行目の回送記録行に誤りがあるため回送しなかったメッセージが 6 "
              "個ありました。");
}

TEST(ErrorText, SaysWhatFailedWhere) {
    struct Case {
        RunError error;
        const char* text;
    };
    // The arguments after the path are a line number, a system error code and a detail text. The
    // 12 appears as "(12)" behind the path, ENOENT under kInputOutput as the system's own English
    // message, and the detail in brackets. The texts for too many mail options and for a failed
    // script write leave the path out.
    const Case cases[] = {
        {RunError(Failure::kDataFileMissing, "/d/NET.KVD", 0, ENOENT),
         "/d/NET.KVD が見つかりません"},
        {RunError(Failure::kDataFileBadLine, "/d/NET.KVD", 12), "/d/NET.KVD(12) に誤りがあります"},
        {RunError(Failure::kTooManyMailOptions, "/d/NET.KVD"), "メールオプションが多すぎます"},
        {RunError(Failure::kScriptWriteFailed, "/p/S.PAD", 0, ENOSPC),
         "出力エラー！（ディスクがいっぱいかもしれません）"},
        {RunError(Failure::kInputOutput, "/l/x.LOG", 0, ENOENT),
         "/l/x.LOG: No such file or directory"},
        {RunError(Failure::kHistory, "/p/S.PAD.history", 0, 0, "file is not a database"),
         "/p/S.PAD.history: 回送の記録を読み書きできません (file is not a database)"},
        {RunError(Failure::kScriptInUse, "/p/S.PAD"),
         "/p/S.PAD: ほかの回送がこのアップロードスクリプトを使っています"},
        {RunError(Failure::kSameFile, "/p/S.PAD"),
         "/p/S.PAD: ログまたは回送データファイルと同じファイルです"},
        {RunError(Failure::kNotRegularFile, "/l/fifo"), "/l/fifo: 通常のファイルではありません"},
        {RunError(Failure::kStoppedByInterrupt, ""),
         "回送を中断しました。次の回送で続きから回送します。"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorText(c.error), c.text);
}

}  // namespace
}  // namespace kuravel
