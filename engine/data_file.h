#pragma once

#include <string>
#include <string_view>

#include "fixed_string.h"
#include "run_state.h"

namespace kuravel {

// Reads the forwarding data file named by DataFileName into the run state:
// names, net IDs, the board map and the mail options. Throws FatalError with
// exit code 1 for a missing file, a bad board map line (also a 91st one) and
// a 21st mail option line.
void LoadDataFile(RunState& s);

// The normalised word list of a line: its words, each followed by one blank.
FixedString<255> NormalizeWords(std::string_view line);

// A number word, as board and message numbers are written: an optional
// sign, then decimal digits, or '$' and hexadecimal digits, with nothing
// after them. Returns false when the word is no such number.
bool ParseNumber(std::string_view word, long long& value);

}  // namespace kuravel
