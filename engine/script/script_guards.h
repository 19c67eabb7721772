#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "fixed_string.h"
#include "log/padded_line.h"
#include "run.h"

// What keeps the text of a message from changing the upload script's
// commands. The terminal program reads the script line by line and posts
// whatever stands between an entry's command lines and its end lines; a line
// of the message that it would take as a command or as the end of the text,
// or bytes that some reader takes as the end of a line or of a string, would
// let the message write commands of its own. Every text that reaches the
// script passes through these functions.
//
// Lines taken as commands or ends inside an entry, by format:
//   every format  "//", ".", "..", "／／": the hosts' end of a text
//   WTERM         "S" (its closing command), lines "EW…;" / "EM…;" (its commands)
//   XTERM         "//" (its end line)
//   KTap          "." (its end line), any line beginning with "*" (its commands)
//   KTXKTBBS      "@" (its closing command), lines beginning "EW:" / "EM:"
// Letters compare in either case, and blanks and tabs at the end of a line
// do not count. Such a line gets a blank in front.

namespace kuravel {

// NUL, LF and Ctrl-Z: a reader that ends strings at NUL, lines at LF or the
// text at Ctrl-Z would see an end there.
constexpr bool IsBreakingByte(unsigned char c) {
    return c == '\0' || c == '\n' || c == 0x1A;
}

// The offset of the first breaking byte in text, or text.size().
std::size_t FindBreakingByte(std::string_view text);

// The length of text without a Shift-JIS lead byte at its end that has lost
// its trail byte (a Shift-JIS reader would pair it with the byte after it:
// a field separator or the line end).
std::size_t WholeCharactersLength(std::string_view text);

// text cut to at most maxBytes bytes, never inside a double-byte character.
std::string_view CutWhole(std::string_view text, std::size_t maxBytes);

// text (a line: at most kMaxLine bytes are taken) with each breaking byte made
// a blank and a lone lead byte at its end dropped.
LineBuf CleanText(std::string_view text);

// Whether the terminal program of `format` would take the line, standing
// inside an entry, as a command or as the end of the text.
bool IsCommandLike(ScriptFormat format, std::string_view line);

// Whether GuardLine would change the line. Cheap for the common line: its
// first and last bytes and a scan for breaking bytes.
bool LineNeedsGuard(ScriptFormat format, std::string_view line);
// The same for a line whose padding the scan may read past its end.
bool LineNeedsGuard(ScriptFormat format, PaddedLine line);

// A line of the message (directive line or body line, of any length) as it
// may stand in an entry: lines of at most kMaxLine bytes, the blank included,
// cut between whole characters and joined by CR LF; each cleaned, with a
// blank in front when it is command-like.
std::string GuardLine(ScriptFormat format, std::string_view line);

// The subject as the format's command lines take it: cleaned; in WTERM, whose
// command line separates its fields with ";", each ";" the full-width "；";
// where it stands on a line of its own (XTERM, KTXKTBBS), guarded as a line.
// A subject has at most 80 bytes (MessageHeader::subject), so it fits.
LineBuf GuardSubject(ScriptFormat format, std::string_view subject);

// A mail recipient or net ID that may be written as one: letters, digits,
// "-", "_" and whole double-byte characters, at least one of them.
bool IsPlainWord(std::string_view word);

}  // namespace kuravel
