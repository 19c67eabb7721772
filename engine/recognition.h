#pragma once

#include <string>
#include <string_view>

#include "fixed_string.h"
#include "run_state.h"

namespace kuravel {

// A message header line: "Message " with "is from: " at column 15 or later,
// or "Private Message ", and no "GUEST" anywhere in it.
bool IsHeaderLine(std::string_view line);

// Walks the log from CurLine to the next message to forward. True when one
// was found and the log has not ended; CurLine then holds the first body
// line behind its directive lines.
bool FindNextMessage(RunState& s);

// The answer typed at the reading prompt in CurLine: 0 or 1 character,
// upper-cased.
FixedString<1> ReadAnswer(RunState& s);

// Sets MsgNo, Sender, BoardNo, MsgDate and Subject from HeadLine1 to HeadLine3.
void ParseHeader(RunState& s);

// True when CurLine is host output that ends a message body.
bool IsEndOfMessage(const RunState& s);
// The same test for a line in hand.
bool IsEndOfMessage(std::string_view line);

}  // namespace kuravel
