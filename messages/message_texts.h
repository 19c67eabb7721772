#pragma once

#include <string_view>

// The program's own messages about a run, as the Shift-JIS bytes they are on
// screen. The readable text stands beside each constant; a test checks the
// bytes against a CP932 encoding of that text.

namespace kuravel::texts {

// One constant a line, its text beside it.
// clang-format off

inline constexpr std::string_view kNoMessagesForwarded =
    "\x89\xf1\x91\x97\x83\x81\x83"
    "b\x83Z\x81[\x83W\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81"
    "B";  // "回送メッセージはありません。"
inline constexpr std::string_view kForwardedBefore =
    "\x89\xf1\x91\x97\x83\x81\x83"
    "b\x83Z\x81[\x83W\x82\xaa ";  // "回送メッセージが "
inline constexpr std::string_view kForwardedAfter =
    " \x8c\xc2\x82\xa0\x82\xe8\x82\xdc\x82\xb5\x82\xbd\x81"
    "B";  // " 個ありました。"
inline constexpr std::string_view kNotFound =
    " \x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1";  // " が見つかりません"
inline constexpr std::string_view kBadLineOpen = "(";                     // "("
inline constexpr std::string_view kBadLineClose =
    ") \x82\xc9\x8c\xeb\x82\xe8\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7";  // ") に誤りがあります"
inline constexpr std::
    string_view
        kTooManyMailOptions =
            "\x83\x81\x81["
            "\x83\x8b\x83I\x83v\x83V\x83\x87\x83\x93\x82\xaa\x91\xbd\x82\xb7\x82\xac\x82\xdc\x82"
            "\xb7";  // "メールオプションが多すぎます"
inline constexpr std::string_view kWriteFailed =
    "\x8fo\x97\xcd\x83G\x83\x89\x81[\x81I\x81i\x83"
    "f\x83"
    "B\x83X\x83N\x82\xaa\x82\xa2\x82\xc1\x82\xcf\x82\xa2\x82\xa9\x82\xe0\x82\xb5\x82\xea\x82\xdc"
    "\x82\xb9\x82\xf1\x81j";  // "出力エラー！（ディスクがいっぱいかもしれません）"

// clang-format on

}  // namespace kuravel::texts
