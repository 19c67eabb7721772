#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "run_messages.h"

// How the windows' messages (UTF-8) write the program's Shift-JIS texts,
// quoted names and large numbers.
namespace kuravel::window_logic {

// Shift-JIS bytes as UTF-8; bytes that are no CP932 character become U+FFFD.
std::string FromSjis(std::string_view sjis);

// "「text」".
std::string Quoted(std::string_view utf8);

// A count with its thousands grouped by commas (run_messages.h).
using kuravel::GroupedDigits;

}  // namespace kuravel::window_logic
