#pragma once

#include <cstdint>
#include <string>

#include "errors.h"
#include "history_rebuild.h"
#include "run.h"

// What the front ends tell the user about a run, in the program's own words
// (UTF-8): the window program shows it in a message box, kuravel-run prints it.

namespace kuravel {

// "回送メッセージはありません。" or "回送メッセージが N 個ありました。", then a
// line for each of: messages left out as forwarded before, mails refused for
// their recipient, messages left out for a faulty directive line ("12, 40
// 行目の回送記録行に誤りがあるため…"), the message the log ends in, a script
// that had changed since the last run, and the
// host profiles the run used ("ホストプロファイル: NAME, ...").
// The window program groups the digits of its counts (CountStyle::kGrouped);
// kuravel-run writes them plain, for scripts.
enum class CountStyle { kPlain, kGrouped };
std::string ResultText(const RunResult& result, CountStyle style = CountStyle::kPlain);

// A count with its thousands grouped by commas: 2600000 is "2,600,000".
std::string GroupedDigits(std::int64_t number);

// "回送の記録をアップロードスクリプトから作り直しました（メッセージ N 個）。",
// and a line more when the next run cuts off an entry left unfinished.
std::string RebuiltText(const RebuiltHistory& rebuilt, CountStyle style = CountStyle::kPlain);

// The message of a failed run: for the data file "FILE が見つかりません",
// "FILE(N) に誤りがあります" or "メールオプションが多すぎます"; for a failed
// write to the script
// "出力エラー！（ディスクがいっぱいかもしれません）"; otherwise the file and the
// system's reason, and below them the error's detail when it has one.
std::string ErrorText(const RunError& error);

// A path as the user reads it.
std::string DisplayPath(const std::filesystem::path& path);

}  // namespace kuravel
