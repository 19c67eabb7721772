#pragma once

#include <string_view>

// What the run knows of the host system's screen output: the texts of its
// message headers, its prompts and the output that ends a message body, as
// the Shift-JIS bytes they are in the log. Only the message scanner reads
// them, in the tests its code makes on a line; the rows of Kuravel's own
// host's profile (builtin_profile.cpp), from which it takes its tables and
// its prompts after a header, hold the same texts, and a test holds the two
// equal (the prompts here are the tests' own). The readable text stands
// beside each constant; a test checks the bytes against a CP932 encoding of
// that text.

namespace kuravel::texts {

// One constant a line, its text beside it.
// clang-format off

// ---- Directives
inline constexpr std::string_view kDirectiveMark = "%%%%%";  // "%%%%%"
// ---- Header lines
inline constexpr std::string_view kMessageHeader = "Message ";          // "Message "
inline constexpr std::string_view kIsFrom = "is from: ";                // "is from: "
inline constexpr std::string_view kPrivateHeader = "Private Message ";  // "Private Message "
inline constexpr std::string_view kPrivate = "Private";                 // "Private"
inline constexpr std::string_view kGuest = "GUEST";                     // "GUEST"
inline constexpr std::string_view kReplyPrefix = "Re:";                 // "Re:"
inline constexpr std::string_view kCollapsedReplyPrefix = "Re:)";       // "Re:)"
// ---- Prompts after a header
inline constexpr std::string_view kReadPrompt = "[RET]:read  N:next";  // "[RET]:read  N:next"
inline constexpr std::string_view
    kConfirmPrompt =
        "\x82\xb1\x82\xea\x82\xc5\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81H "
        "(Y/N/";  // "これでよろしいですか？ (Y/N/"
inline constexpr std::string_view kEnterMessagePrompt =
    "\x83\x81\x83"
    "b\x83Z\x81[\x83W\x82\xf0\x93\xfc\x97\xcd\x82\xb5\x82\xc4";  // "メッセージを入力して"
inline constexpr std::string_view kDeletePrompt =
    "\x8d\xed\x8f\x9c\x82\xb5\x82\xc4\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81H "
    "(Y/N)";  // "削除してよろしいですか？ (Y/N)"
inline constexpr std::string_view
    kDeleteQuestion =
        "\x8d\xed\x8f\x9c\x82\xb5\x82\xc4\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9"
        "\x81H";                                      // "削除してよろしいですか？"
inline constexpr std::string_view kEchoLine = "  <";  // "  <"
// ---- Host output that ends a message body
inline constexpr std::string_view kEndPrivateMessage = "Private Message";  // "Private Message"
inline constexpr std::string_view kEndMainMenu = "/ main menu";            // "/ main menu"
inline constexpr std::string_view kEndChannelStar = "*CH";                 // "*CH"
inline constexpr std::string_view kEndMainMenuA = "MAIN (A,C,E,F,H,";      // "MAIN (A,C,E,F,H,"
inline constexpr std::string_view kEndMainMenuB = "MAIN (A,C,D,E,F,";      // "MAIN (A,C,D,E,F,"
inline constexpr std::string_view kEndReadMenu = "READ (R,I,S,L";          // "READ (R,I,S,L"
inline constexpr std::string_view kEndWhichNumber =
    "\x89\xbd\x94\xd4\x82\xf0\x93\xc7\x82\xdd\x82\xdc\x82\xb7\x82\xa9\x81H (0:end)";  // "何番を読みますか？
                                                                                      // (0:end)"
inline constexpr std::string_view kEndDeleteQuestion =
    "\x8d\xed\x8f\x9c\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81H (Y/N)";  // "削除しますか？ (Y/N)"
inline constexpr std::string_view kEndReport = "0";                        // "0"
inline constexpr std::string_view kEndSearchDone = "\x8c\x9f\x8d\xf5\x8fI\x97\xb9";  // "検索終了"
inline constexpr std::string_view kEndNoUnread = "\x96\xa2\x93\xc7\x82\xc8\x82\xb5";  // "未読なし"
inline constexpr std::string_view kEndNoMessages = "No messages ";             // "No messages "
inline constexpr std::string_view kEndSearching = "\x8c\x9f\x8d\xf5\x92\x86";  // "検索中"
inline constexpr std::string_view kEndSkipJa =
    "\x83X\x83L\x83"
    "b\x83v";                                          // "スキップ"
inline constexpr std::string_view kEndSkip = "Skip";   // "Skip"
inline constexpr std::string_view kEndChannel = "CH";  // "CH"
inline constexpr std::string_view kEndUserPromptRead =
    "[RET]:read  U:user  S:skip";  // "[RET]:read  U:user  S:skip"
inline constexpr std::string_view kEndUserPromptNext =
    "[RET]:next  U:user  S:skip";  // "[RET]:next  U:user  S:skip"
// clang-format on

}  // namespace kuravel::texts
