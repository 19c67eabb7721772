#pragma once

#include <string_view>

// The texts the windows show, as the Shift-JIS bytes the program holds them in;
// codec::fromCp932 turns them into what Qt shows. The readable text stands
// beside each constant; a test checks the bytes against its CP932 encoding.

namespace kuravel::ui::texts {

// ---- Main window
inline constexpr std::string_view kMainCaption = "Kuravel for Windows";  // "Kuravel for Windows"
inline constexpr std::string_view kRunSettings = "\x89\xf1\x91\x97\x90\xdd\x92\xe8";  // "回送設定"
inline constexpr std::string_view kLogFile =
    "\x83\x8d\x83O\x83t\x83\x40\x83"
    "C\x83\x8b";                                              // "ログファイル"
inline constexpr std::string_view kBrowse = "\x8eQ\x8f\xc6";  // "参照"
inline constexpr std::string_view kDestination = "\x89\xf1\x91\x97\x90\xe6";  // "回送先"
inline constexpr std::string_view kStart = "\x8aJ\x8en";                      // "開始"
inline constexpr std::string_view kQuit = "\x8fI\x97\xb9";                    // "終了"
inline constexpr std::string_view kAbout = "About";                           // "About"
inline constexpr std::string_view kHelp = "Help";                             // "Help"
inline constexpr std::string_view kDestinationSettings =
    "\x91\x8a\x8e\xe8\x90\xe6\x90\xdd\x92\xe8";  // "相手先設定"
inline constexpr std::string_view kDestinationList =
    "\x89\xf1\x91\x97\x90\xe6\x83\x8a\x83X\x83g";                   // "回送先リスト"
inline constexpr std::string_view kNew = "\x90V\x8bK";              // "新規"
inline constexpr std::string_view kEdit = "\x95\xd2\x8fW";          // "編集"
inline constexpr std::string_view kDelete = "\x8d\xed\x8f\x9c";     // "削除"
inline constexpr std::string_view kWarningTitle = "\x8cx\x8d\x90";  // "警告"
inline constexpr std::string_view kHelpFile =
    "\x83w\x83\x8b\x83v\x83t\x83\x40\x83"
    "C\x83\x8b ";  // "ヘルプファイル "

// ---- Headings of the destination grid
inline constexpr std::string_view kHeadingNetName =
    "\x83l\x83"
    "b\x83g\x96\xbc";  // "ネット名"
inline constexpr std::string_view kHeadingDataFile =
    "\x83"
    "f\x81[\x83\x5e\x83t\x83\x40\x83"
    "C\x83\x8b";  // "データファイル"
inline constexpr std::string_view kHeadingOutDir =
    "\x8fo\x97\xcd\x83"
    "f\x83"
    "B\x83\x8c\x83N\x83g\x83\x8a";  // "出力ディレクトリ"
inline constexpr std::string_view kHeadingPadFile =
    "PAD\x83t\x83\x40\x83"
    "C\x83\x8b\x96\xbc";                                                   // "PADファイル名"
inline constexpr std::string_view kHeadingFormat = "PAD\x8c\x60\x8e\xae";  // "PAD形式"

// ---- File-open dialog: description and pattern of each filter pair
inline constexpr std::string_view kFilterLogDescription =
    "\x83\x8d\x83\x4f\x83\x74\x83\x40\x83\x43\x83\x8b\x20\x28\x2a\x2e\x4c\x4f\x47\x29";  // "ログファイル
                                                                                         // (*.LOG)"
inline constexpr std::string_view kFilterLogPattern = "*.LOG";  // "*.LOG"
inline constexpr std::string_view kFilterTextDescription =
    "\x83\x65\x83\x4c\x83\x58\x83\x67\x83\x74\x83\x40\x83\x43\x83\x8b\x20\x28\x2a\x2e\x54\x58\x54"
    "\x29";  // "テキストファイル (*.TXT)"
inline constexpr std::string_view kFilterTextPattern = "*.TXT";  // "*.TXT"
inline constexpr std::string_view kFilterDataDescription =
    "\x83\x66\x81\x5b\x83\x5e\x83\x74\x83\x40\x83\x43\x83\x8b\x20\x28\x2a\x2e\x4b\x56\x44"
    "\x29";                                                      // "データファイル (*.KVD)"
inline constexpr std::string_view kFilterDataPattern = "*.KVD";  // "*.KVD"
inline constexpr std::string_view kFilterAllDescription =
    "\x91\x53\x83\x74\x83\x40\x83\x43\x83\x8b\x20\x28\x2a\x2e\x2a\x29";  // "全ファイル (*.*)"
inline constexpr std::string_view kFilterAllPattern = "*.*";             // "*.*"

// ---- Buttons of the toolkit's OK and Cancel kinds
inline constexpr std::string_view kOk = "OK";  // "OK"
inline constexpr std::string_view kCancel =
    "\x83\x4c\x83\x83\x83\x93\x83\x5a\x83\x8b";  // "キャンセル"

// ---- Destination dialog
inline constexpr std::string_view kNetName =
    "\x83l\x83"
    "b\x83g\x96\xbc";  // "ネット名"
inline constexpr std::string_view kDataFile =
    "\x83"
    "f\x81[\x83\x5e\x83t\x83\x40\x83"
    "C\x83\x8b";  // "データファイル"
inline constexpr std::string_view kDirectory =
    "\x83"
    "f\x83"
    "B\x83\x8c\x83N\x83g\x83\x8a";  // "ディレクトリ"
inline constexpr std::string_view kFileName =
    "\x83t\x83\x40\x83"
    "C\x83\x8b\x96\xbc";  // "ファイル名"
inline constexpr std::string_view kOutputFormat = "\x8fo\x97\xcd\x8c\x60\x8e\xae";  // "出力形式"
inline constexpr std::string_view kRadioKtap = "KTap";                              // "KTap"
inline constexpr std::string_view kRadioKtxktbbs = "KTXKtbbs";                      // "KTXKtbbs"
inline constexpr std::string_view kRadioWterm = "WTERM";                            // "WTERM"
inline constexpr std::string_view kRadioXterm = "XTERM";                            // "XTERM"

// ---- Folder chooser
inline constexpr std::string_view kDirCaption =
    "\x50\x41\x44\x20\x83\x66\x83\x42\x83\x8c\x83\x4e\x83\x67\x83\x8a";  // "PAD ディレクトリ"
inline constexpr std::string_view kFolder = "\x83t\x83H\x83\x8b\x83_";   // "フォルダ"
inline constexpr std::string_view kDrive =
    "\x83h\x83\x89\x83"
    "C\x83u";  // "ドライブ"

// ---- Status window
inline constexpr std::string_view kResultCaption =
    "Kuravel for Windows \x8f\xf3\x8b\xb5\x95\x5c\x8e\xa6";  // "Kuravel for Windows 状況表示"
inline constexpr std::string_view kLogFileName =
    "\x83\x8d\x83O\x83t\x83\x40\x83"
    "C\x83\x8b\x96\xbc";  // "ログファイル名"
inline constexpr std::string_view kOutFileName =
    "\x8fo\x97\xcd\x83t\x83\x40\x83"
    "C\x83\x8b\x96\xbc";                                                // "出力ファイル名"
inline constexpr std::string_view kClose = "\x95\xc2\x82\xb6\x82\xe9";  // "閉じる"
inline constexpr std::string_view kStop = "\x92\x86\x8e~";              // "中止"
inline constexpr std::string_view kReportButton = "\x8c\x8b\x89\xca\x88\xea\x97\x97";  // "結果一覧"
inline constexpr std::string_view kReportCaption =
    "\x89\xf1\x91\x97\x82\xcc\x8c\x8b\x89\xca";  // "回送の結果"
inline constexpr std::string_view kLogEncodingShiftJis =
    "\x83\x8d\x83O: Shift-JIS";                                               // "ログ: Shift-JIS"
inline constexpr std::string_view kLogEncodingUtf8 = "\x83\x8d\x83O: UTF-8";  // "ログ: UTF-8"
inline constexpr std::string_view kReplacedOpen = "\x81i\x81\xac ";           // "（〓 "
inline constexpr std::string_view kReplacedClose = " \x8c\xc2\x81j";          // " 個）"

// ---- About box
inline constexpr std::string_view kAboutCaption =
    "\x83o\x81[\x83W\x83\x87\x83\x93\x8f\xee\x95\xf1";                   // "バージョン情報"
inline constexpr std::string_view kProductName = "Kuravel for Windows";  // "Kuravel for Windows"
inline constexpr std::string_view kVersion = "Version 0.09";             // "Version 0.09"
inline constexpr std::string_view kCopyright =
    "Copyright (C) 1996 Kuravel developers";  // "Copyright (C) 1996 Kuravel developers"

// ---- Refusal of text that Shift-JIS cannot hold: opening, field name, closing
inline constexpr std::string_view kNotShiftJisOpen = "\x81u";  // "「"
inline constexpr std::string_view kNotShiftJisClose =
    "\x81v\x82\xc9 Shift-JIS "
    "\x82\xc5\x95\x5c\x82\xb9\x82\xc8\x82\xa2\x95\xb6\x8e\x9a\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82"
    "\xb7\x81"
    "B";  // "」に Shift-JIS で表せない文字があります。"
inline constexpr std::string_view kProgramLocation =
    "\x83v\x83\x8d\x83O\x83\x89\x83\x80\x82\xcc\x8f\xea\x8f\x8a";  // "プログラムの場所"

// ---- Refusals, failures and the list file
// clang-format off
inline constexpr std::string_view kInternalError =
    "\x83v\x83\x8d\x83O\x83\x89\x83\x80\x82\xcc\x93\xe0\x95\x94\x83G\x83\x89\x81[\x82\xc5\x82\xb7: ";  // "プログラムの内部エラーです: "
inline constexpr std::string_view kListFileCaption =
    "\x89\xf1\x91\x97\x90\xe6\x83\x8a\x83X\x83g: ";  // "回送先リスト: "
inline constexpr std::string_view kUnknownFileType =
    "\x95s\x96\xbe";  // "不明"
// clang-format on

}  // namespace kuravel::ui::texts
