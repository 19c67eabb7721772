#pragma once

#include <array>
#include <string>
#include <string_view>

// The report of a run as text: one line per message header the run
// recognised, its fields separated by tabs, UTF-8, after a line of the column
// names. Used by kuravel-run for --report and by the window program to copy
// the report.

namespace kuravel::report {

inline constexpr std::array<std::string_view, 9> kColumnNames = {
    "line", "kind", "board", "number", "sender", "date", "subject", "fate", "to"};

// The fields of one row in the order of kColumnNames, UTF-8.
using RowFields = std::array<std::string, kColumnNames.size()>;

// A field as the report holds it: a backslash, a tab, an LF and a CR are
// written as \\, \t, \n and \r, every other control byte as \xHH, so that a
// row is always one line of nine fields.
std::string EscapedField(std::string_view utf8);

// The line of the column names, with its LF.
std::string HeaderLine();

// One row as a line, with its LF.
std::string RowLine(const RowFields& fields);

}  // namespace kuravel::report
