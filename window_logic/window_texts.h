#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// How the windows' messages (UTF-8) write the program's Shift-JIS texts,
// quoted names and large numbers.
namespace kuravel::window_logic {

// Shift-JIS bytes as UTF-8; bytes that are no CP932 character become U+FFFD.
std::string FromSjis(std::string_view sjis);

// "「text」".
std::string Quoted(std::string_view utf8);

// A count with its thousands grouped by commas: 2600000 is "2,600,000".
std::string GroupedDigits(std::int64_t number);

}  // namespace kuravel::window_logic
