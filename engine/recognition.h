#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "fixed_string.h"
#include "padded_copy.h"
#include "run_state.h"
#include "texts.h"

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

namespace recognition_detail {

// The menu footer's place: at column 67, up to kFooterEnd bytes from the
// start of the line.
inline constexpr std::size_t kMainMenuIndex = 66;
inline constexpr std::size_t kFooterEnd = kMainMenuIndex + texts::kEndMainMenu.size();

// The first bytes of the host output that ends a message body, but for the
// menu footer, which may stand behind anything.
inline constexpr std::array<bool, 256> kEndFirstBytes = [] {
    std::array<bool, 256> first{};
    for (const char c : {'M', 'P', '*', 'R', 'C', '[', '0', texts::kEndWhichNumber[0],
                         texts::kEndDeleteQuestion[0]})
        first[static_cast<unsigned char>(c)] = true;
    return first;
}();

// IsEndOfMessage in full, for any line.
bool endsMessage(std::string_view line);

}  // namespace recognition_detail

// The same test for a line in hand, which must be readable past its end up
// to kFooterEnd bytes from its start: a line buffer's text is, and so is a
// view of the log reader's, which can be read kLinePadding bytes past its
// end. It is made for every body line: most are decided inline by their
// first byte and the bytes at the footer's place, which are compared also
// where they lie behind the line's end. Whether a line is long enough to
// hold the footer, or is empty, is a branch that the processor would often
// mispredict for body text. The full test decides the rest.
inline bool IsEndOfMessage(std::string_view line) {
    using namespace recognition_detail;
    static_assert(kFooterEnd <= kLinePadding && kFooterEnd <= LineBuf::kCapacity);
    const bool mayHoldFooter = std::memcmp(line.data() + kMainMenuIndex, texts::kEndMainMenu.data(),
                                           texts::kEndMainMenu.size()) == 0;
    if (!mayHoldFooter && !kEndFirstBytes[static_cast<unsigned char>(line.data()[0])]) [[likely]]
        return false;
    return endsMessage(line);
}

}  // namespace kuravel
