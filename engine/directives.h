#pragma once

#include <cstdint>

#include "run_state.h"

namespace kuravel {

// Decides whether the current message goes to the destination: the board
// filter, then the directive lines at the start of its body, read from
// CurLine on. Throws FatalError with exit code 2 for a malformed origin line.
bool EvaluateDirectives(RunState& s);

// The destination board of a source board number.
std::int16_t MapBoard(const RunState& s, std::int16_t board);

}  // namespace kuravel
