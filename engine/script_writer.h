#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fixed_string.h"
#include "run_state.h"

namespace kuravel {

// Appends the current message to OutFile in the format OutFormat, copying its
// body from the log. A failed write throws FatalError with exit code 2.
void WriteMessage(RunState& s);

FixedString<80> BuildOriginLine(const RunState& s);

namespace scriptwriter_detail {
// WriteScriptLine for a line that does not fit the buffer: writes the buffer
// out first, and turns a failed write into the run's failure.
void writeScriptLineSlow(RunState& s, std::string_view line);
}  // namespace scriptwriter_detail

// Writes a line and CR LF to OutFile; a failed write throws FatalError (exit 2).
// Called for every line of the script, so the common case, a line that fits
// the write buffer, is inline.
inline void WriteScriptLine(RunState& s, std::string_view line) {
    if (!s.OutFile.appendLineIfFits(line))
        scriptwriter_detail::writeScriptLineSlow(s, line);
}

// WriteScriptLine for a line that can be read kLinePadding bytes past its
// end, as the log reader's views can (TextReader::readLineView).
inline void WriteScriptPaddedLine(RunState& s, std::string_view line) {
    if (!s.OutFile.appendPaddedLineIfFits(line))
        scriptwriter_detail::writeScriptLineSlow(s, line);
}

FixedString<80> PadToWidth(std::string_view text, std::size_t width);
FixedString<4> ZeroPad(std::int16_t value, int width);

}  // namespace kuravel
