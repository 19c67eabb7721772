#pragma once

#include <array>
#include <string_view>

#include "message_fate.h"
#include "report_format.h"

// The report as the windows show it, in Japanese: the headings of its columns
// (those of the report file, report_format.h, in the same order), the kind of
// a message and each fate's name. The report file keeps its English words,
// which scripts read.
namespace kuravel::window_logic {

inline constexpr std::array<std::string_view, report::kColumnNames.size()> kReportHeadings = {
    "行", "種類", "ボード", "番号", "発信者", "日付", "題名", "結果", "回送先"};

// "メール" for a private message, "ボード" for a posting on a board.
std::string_view KindText(bool isPrivate);

// The fate's Japanese name; a fate the table does not have yet shows its
// report name (FateName).
std::string_view FateText(Fate fate);

// Whether the table has a Japanese name for the fate.
bool HasFateText(Fate fate);

// What follows the 回送先 column's text: for a faulty directive line that
// column holds the line's number, not a destination, so it reads "40 行目".
std::string_view ToColumnSuffix(Fate fate);

}  // namespace kuravel::window_logic
