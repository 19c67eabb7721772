#pragma once

#include "message_fate.h"
#include "report_format.h"

namespace kuravel::report {

// The row of one message the run told of: its texts in UTF-8, the kind
// "board" or "mail" (a private message), the numbers in decimal, the
// fate's name and where it went.
RowFields FieldsOf(const MessageOutcome& outcome);

}  // namespace kuravel::report
