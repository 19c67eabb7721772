/*
 * Turns a message's outcome into the strings of a report row, its CP932 texts converted to UTF-8.
 */
#include "message_report.h"

#include <string>

#include "cp932.h"

namespace kuravel::report {

RowFields FieldsOf(const MessageOutcome& outcome) {
    // Values stand in kColumnNames order, and raw: RowLine does the escaping.
    return {std::to_string(outcome.line),          outcome.isPrivate ? "mail" : "board",
            std::to_string(outcome.board),         std::to_string(outcome.number),
            codec::utf8FromCp932(outcome.sender),  codec::utf8FromCp932(outcome.date),
            codec::utf8FromCp932(outcome.subject), std::string(FateName(outcome.fate)),
            codec::utf8FromCp932(outcome.to)};
}

}  // namespace kuravel::report
