#include "run_messages.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace kuravel {
namespace {

TEST(ResultText, NamesTheCount) {
    EXPECT_EQ(ResultText({0}), "回送メッセージはありません。");
    EXPECT_EQ(ResultText({-1}), "回送メッセージはありません。");
    EXPECT_EQ(ResultText({1}), "回送メッセージが 1 個ありました。");
    // Counts beyond 16 bits are reported as they are.
    EXPECT_EQ(ResultText({40000}), "回送メッセージが 40000 個ありました。");
}

TEST(ErrorText, SaysWhatFailedWhere) {
    struct Case {
        RunError error;
        const char* text;
    };
    const Case cases[] = {
        {RunError(Failure::kDataFileMissing, "/d/NET.KVD", 0, ENOENT),
         "/d/NET.KVD が見つかりません"},
        {RunError(Failure::kDataFileBadLine, "/d/NET.KVD", 12), "/d/NET.KVD(12) に誤りがあります"},
        {RunError(Failure::kTooManyMailOptions, "/d/NET.KVD"), "メールオプションが多すぎます"},
        {RunError(Failure::kBadOriginLine, "/l/みどり.LOG", 3),
         "/l/みどり.LOG(3) に誤りがあります"},
        {RunError(Failure::kScriptWriteFailed, "/p/S.PAD", 0, ENOSPC),
         "出力エラー！（ディスクがいっぱいかもしれません）"},
        {RunError(Failure::kInputOutput, "/l/x.LOG", 0, ENOENT),
         "/l/x.LOG: No such file or directory"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorText(c.error), c.text);
}

}  // namespace
}  // namespace kuravel
