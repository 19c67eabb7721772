#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "log/line_scan.h"

namespace kuravel {

// A place in a block of the log where a pass over lines nobody looks at
// stops: the start of a line that begins with a stop byte, or of a line that
// may be longer than a line can be. With the line ends in the block's text in
// front of it, counted as linescan::countLineEnds counts them (an LF right
// behind a CR counted where the LF stands).
struct LineStop {
    std::uint32_t offset = 0;  // from the start of the block's text
    std::uint32_t crs = 0;
    std::uint32_t crLfs = 0;

    friend bool operator==(const LineStop&, const LineStop&) = default;
};

// The line stops of text[0, size), in order, into `found`: the starts of the
// lines whose first byte is one of `stops`, and the start of every line in
// which two of the text's 64-byte chunks hold no CR (so every line longer
// than kMaxLine that lies in the text). The byte in front of the text tells
// where its first line ends; whether a line starts at its first byte is not
// known, and none is found there. False, with `found` emptied, where more
// than `most` stops are found: the block is then scanned as it is read.
// Reads up to kScanPadding bytes past size, and the byte in front of text.
bool FindLineStops(const char* text, std::size_t size, const linescan::StopBytes& stops,
                   std::size_t most, std::vector<LineStop>& found);

}  // namespace kuravel
