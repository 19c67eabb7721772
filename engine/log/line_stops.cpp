#include "log/line_stops.h"

#include <bit>

namespace kuravel {

namespace {

// The bits of mask below bit n (n at most 64).
std::uint32_t bitsBelow(std::uint64_t mask, std::size_t n) {
    const std::uint64_t below = n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
    return static_cast<std::uint32_t>(std::popcount(mask & below));
}

}  // namespace

// The chunks are looked at through the masks of their CRs, LFs and stop
// bytes: a line starts behind a CR that no LF follows and behind the LF of
// a CR LF, and the line ends in front of a place follow from the same masks.
bool FindLineStops(const char* text, std::size_t size, const linescan::StopBytes& stops,
                   std::size_t most, std::vector<LineStop>& found) {
    found.clear();
    std::uint32_t crs = 0;  // in front of the chunk
    std::uint32_t crLfs = 0;
    // Of the chunk before: its last byte is a CR, a line starts behind it
    // (the chunk's first byte), its masks and the line ends in front of it.
    std::uint64_t crBefore = text[-1] == '\r' ? 1 : 0;
    std::uint64_t startBefore = 0;
    std::uint64_t crLfsBefore = 0;
    LineStop before;  // the line ends in front of the chunk before
    bool crInChunkBefore = true;
    bool inLongLine = false;
    const auto add = [&](LineStop stop) {
        if (!found.empty() && found.back().offset >= stop.offset)
            return true;  // a line may be both
        if (found.size() == most)
            return false;
        found.push_back(stop);
        return true;
    };
    for (std::size_t chunk = 0; chunk < size; chunk += 64) {
        const linescan::ChunkMasks masks = linescan::masksOfChunk(text + chunk, stops);
        const std::size_t left = size - chunk;
        const std::uint64_t valid = left >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << left) - 1;
        const std::uint64_t crMask = masks.crs & valid;
        const std::uint64_t afterCr = crMask << 1 | crBefore;
        const std::uint64_t crLfMask = afterCr & masks.lfs & valid;
        std::uint64_t starts = (afterCr & ~masks.lfs) | crLfMask << 1 | startBefore;
        if (chunk == 0)
            starts &= ~std::uint64_t{1};
        // A line that holds two chunks without a CR: its start is behind the
        // last CR in front of the first of them (the byte in front of the
        // text included), or where the text starts.
        if (crMask == 0 && !crInChunkBefore) {
            if (!inLongLine) {
                const char* start = text;
                for (const char* q = text + chunk - 64; q >= text; --q) {
                    if (q[-1] == '\r') {
                        start = q + (q[0] == '\n' ? 1 : 0);
                        break;
                    }
                }
                const auto offset = static_cast<std::size_t>(start - text);
                LineStop stop{static_cast<std::uint32_t>(offset), before.crs, before.crLfs};
                // Only the LF of a CR LF can stand in front of it in that chunk.
                if (offset + 64 > chunk)
                    stop.crLfs += bitsBelow(crLfsBefore, offset + 64 - chunk);
                if (!add(stop))
                    return (found.clear(), false);
            }
            inLongLine = true;
        } else {
            inLongLine = false;
        }
        for (std::uint64_t marked = starts & masks.stops & valid; marked != 0;
             marked &= marked - 1) {
            const auto at = static_cast<std::size_t>(std::countr_zero(marked));
            const LineStop stop{static_cast<std::uint32_t>(chunk + at), crs + bitsBelow(crMask, at),
                                crLfs + bitsBelow(crLfMask, at)};
            if (!add(stop))
                return (found.clear(), false);
        }
        before = {static_cast<std::uint32_t>(chunk), crs, crLfs};
        crs += static_cast<std::uint32_t>(std::popcount(crMask));
        crLfs += static_cast<std::uint32_t>(std::popcount(crLfMask));
        crInChunkBefore = crMask != 0;
        crBefore = crMask >> 63;
        startBefore = crLfMask >> 63;
        crLfsBefore = crLfMask;
    }
    return true;
}

}  // namespace kuravel
