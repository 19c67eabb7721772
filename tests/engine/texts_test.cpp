#include "recognition/host_texts.h"
#include "message_texts.h"
#include "script/script_texts.h"

#include <gtest/gtest.h>

#include "cp932.h"

namespace kuravel {
namespace {

struct TextCase {
    std::string_view bytes;
    const char* text;  // UTF-8
};

TEST(Texts, BytesAreTheCp932EncodingOfTheirText) {
    using namespace texts;
    const TextCase cases[] = {
        {kNoMessagesForwarded, "回送メッセージはありません。"},
        {kForwardedBefore, "回送メッセージが "},
        {kForwardedAfter, " 個ありました。"},
        {kNotFound, " が見つかりません"},
        {kBadLineOpen, "("},
        {kBadLineClose, ") に誤りがあります"},
        {kTooManyMailOptions, "メールオプションが多すぎます"},
        {kWriteFailed, "出力エラー！（ディスクがいっぱいかもしれません）"},
        {kHistoryFailed, "回送の記録を読み書きできません"},
        {kHistoryRebuiltBefore, "回送の記録をアップロードスクリプトから作り直しました（メッセージ "},
        {kHistoryRebuiltAfter, " 個）。"},
        {kCutEntryAtEnd, "終わりの書きかけのメッセージは次の回送で切り取ります。"},
        {kScriptReplaced, "アップロードスクリプトが回送中に削除されたか置き換えられました。次の回送で書き直します。"},
        {kHistoryUnusable, "回送の記録が空か壊れているか古い形式です。kuravel-run --rebuild-history でアップロードスクリプトから作り直してください"},
        {kScriptInUse, "ほかの回送がこのアップロードスクリプトを使っています"},
        {kSameFile, "ログまたは回送データファイルと同じファイルです"},
        {kNotRegularFile, "通常のファイルではありません"},
        {kStopped, "回送を中断しました。次の回送で続きから回送します。"},
        {kLeftOutBefore, "回送済みのため除いたメッセージが "},
        {kHostProfilesUsed, "ホストプロファイル: "},
        {kSourceNetId, "回送元のネット ID"},
        {kDestNetId, "回送先のネット ID"},
        {kDataLineBefore, " 番目のデータ行 ("},
        {kMissingAfter, ") がありません"},
        {kOnlyBlanks, " が空白だけです"},
        {kLogWasUtf8, "ログは UTF-8 でした"},
        {kReplacedBefore, "（Shift-JIS で表せない文字 "},
        {kReplacedAfter, " 個を 〓 にしました）"},
        {kFullStop, "。"},
        {kRefusedBefore, "宛先が正しくないため回送しなかったメッセージが "},
        {kBadOriginLinesBefore, " 行目の回送記録行に誤りがあるため回送しなかったメッセージが "},
        {kLogEndsInBodyBefore,
         "ログがメッセージの途中で終わっているため回送しなかったメッセージが "},
        {kScriptChanged,
         "アップロードスクリプトは前回の回送の後に変更されていたため、切り詰めずに追記しました。"},
        {kDirectiveMark, "%%%%%"},
        {kMessageHeader, "Message "},
        {kIsFrom, "is from: "},
        {kPrivateHeader, "Private Message "},
        {kPrivate, "Private"},
        {kGuest, "GUEST"},
        {kReplyPrefix, "Re:"},
        {kCollapsedReplyPrefix, "Re:)"},
        {kReadPrompt, "[RET]:read  N:next"},
        {kConfirmPrompt, "これでよろしいですか？ (Y/N/"},
        {kEnterMessagePrompt, "メッセージを入力して"},
        {kDeletePrompt, "削除してよろしいですか？ (Y/N)"},
        {kDeleteQuestion, "削除してよろしいですか？"},
        {kEchoLine, "  <"},
        {kEndPrivateMessage, "Private Message"},
        {kEndMainMenu, "/ main menu"},
        {kEndChannelStar, "*CH"},
        {kEndMainMenuA, "MAIN (A,C,E,F,H,"},
        {kEndMainMenuB, "MAIN (A,C,D,E,F,"},
        {kEndReadMenu, "READ (R,I,S,L"},
        {kEndWhichNumber, "何番を読みますか？ (0:end)"},
        {kEndDeleteQuestion, "削除しますか？ (Y/N)"},
        {kEndSearchDone, "検索終了"},
        {kEndNoUnread, "未読なし"},
        {kEndNoMessages, "No messages "},
        {kEndSearching, "検索中"},
        {kEndSkipJa, "スキップ"},
        {kEndSkip, "Skip"},
        {kEndChannel, "CH"},
        {kEndUserPromptRead, "[RET]:read  U:user  S:skip"},
        {kEndUserPromptNext, "[RET]:next  U:user  S:skip"},
        {kBodyEndSlashes, "//"},
        {kBodyEndDot, "."},
        {kBodyEndDots, ".."},
        {kBodyEndWideSlashes, "／／"},
    };
    for (const auto& c : cases) {
        const auto encoded = codec::cp932FromUtf8(c.text);
        ASSERT_TRUE(encoded.has_value()) << c.text;
        EXPECT_EQ(c.bytes, *encoded) << c.text;
    }
}

}  // namespace
}  // namespace kuravel
