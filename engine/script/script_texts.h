#pragma once

#include <string_view>

// Texts of the upload script's own, as the Shift-JIS bytes they are in the
// script. The readable text stands beside each constant; a test checks the
// bytes against a CP932 encoding of that text.

namespace kuravel::texts {

// One constant a line, its text beside it.
// clang-format off

// ---- Body lines that end the text of a posting on the destination host
inline constexpr std::string_view kBodyEndSlashes = "//";              // "//"
inline constexpr std::string_view kBodyEndDot = ".";                   // "."
inline constexpr std::string_view kBodyEndDots = "..";                 // ".."
inline constexpr std::string_view kBodyEndWideSlashes = "\x81^\x81^";  // "／／"

// clang-format on

}  // namespace kuravel::texts
