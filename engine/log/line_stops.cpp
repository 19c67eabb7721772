#include "log/line_stops.h"

#include <algorithm>
#include <bit>

namespace kuravel {

namespace {

// The bits set in x: found at each line stop only, where the library
// routine that std::popcount calls on the baseline x86-64 costs little.
std::uint32_t countBits(std::uint64_t x) {
    return static_cast<std::uint32_t>(std::popcount(x));
}

std::uint64_t bitsBelow(std::size_t n) {
    return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}

// The line stops of text's lines as one chunk of them is searched: the
// line ends in front of the chunk, and where the lines go on from the chunk
// before.
class StopSearch {
  public:
    StopSearch(const char* text, const linescan::StopBytes& stops, std::size_t most,
               std::vector<LineStop>& found)
        : text_(text), stops_(stops), most_(most), found_(found) {}

    // The marked line starts among the chunk's first n bytes (n at most 64),
    // found bit by bit. False when there are more than the most.
    bool addMarked(std::size_t chunk, std::size_t n) {
        const linescan::ChunkMasks masks = linescan::masksOfChunk(text_ + chunk, stops_);
        const std::uint64_t valid = bitsBelow(n);
        const char* p = text_ + chunk;
        // Behind a CR in front of the chunk; behind the LF of a CR LF that
        // ended it (not known at the text's first byte).
        const std::uint64_t crBefore = p[-1] == '\r' ? 1 : 0;
        const std::uint64_t startBefore = chunk >= 2 && p[-1] == '\n' && p[-2] == '\r' ? 1 : 0;
        const std::uint64_t crs = masks.crs & valid;
        const std::uint64_t crLfs = (crs << 1 | crBefore) & masks.lfs & valid;
        std::uint64_t starts = linescan::lineStartsOf(crs, masks.lfs, crBefore, startBefore);
        if (chunk == 0)
            starts &= ~std::uint64_t{1};
        for (std::uint64_t marked = starts & masks.stops & valid; marked != 0;
             marked &= marked - 1) {
            const auto at = static_cast<std::size_t>(std::countr_zero(marked));
            const std::uint64_t below = bitsBelow(at);
            if (!add({static_cast<std::uint32_t>(chunk + at), crs_ + countBits(crs & below),
                      crLfs_ + countBits(crLfs & below)}))
                return false;
        }
        return true;
    }

    // The start of the line that holds the chunk in front of this one and
    // this one, neither with a CR: behind the last CR in front of them (the
    // byte in front of the text included), or where the text starts.
    bool addLongLine(std::size_t chunk) {
        const char* const first = text_ + chunk - 64;
        // Looking back to the byte in front of the text, whose CR starts a
        // line at the text's first bytes; none found is the text's start.
        const char* const start =
            std::max(linescan::lineStartBehindLastCr(first, text_ - 1), text_);
        // In front of it, the line ends in front of the chunk before, and the
        // LF of a CR LF at that chunk's first byte.
        LineStop stop{static_cast<std::uint32_t>(start - text_), crsBefore_, crLfsBefore_};
        if (start > first) {
            const linescan::LineEnds ends = linescan::countLineEnds(first, start);
            stop.crs += static_cast<std::uint32_t>(ends.crs);
            stop.crLfs += static_cast<std::uint32_t>(ends.crLfs);
        }
        return add(stop);
    }

    // The chunk is searched: its line ends are in front of the next.
    void passed(const linescan::LineEnds& ends) {
        crsBefore_ = crs_;
        crLfsBefore_ = crLfs_;
        crs_ += static_cast<std::uint32_t>(ends.crs);
        crLfs_ += static_cast<std::uint32_t>(ends.crLfs);
    }

  private:
    bool add(const LineStop& stop) {
        if (!found_.empty() && found_.back().offset >= stop.offset)
            return true;  // a line may be both
        if (found_.size() == most_)
            return false;
        found_.push_back(stop);
        return true;
    }

    const char* text_;
    const linescan::StopBytes& stops_;
    std::size_t most_;
    std::vector<LineStop>& found_;
    std::uint32_t crs_ = 0;  // in front of the chunk
    std::uint32_t crLfs_ = 0;
    std::uint32_t crsBefore_ = 0;  // in front of the chunk before
    std::uint32_t crLfsBefore_ = 0;
};

}  // namespace

// Whole chunks are looked at by the vector scan that tells whether a stop
// byte stands behind a line end in them at all; only those are searched bit
// by bit, as is the last chunk, which ends inside.
bool FindLineStops(const char* text, std::size_t size, const linescan::StopBytes& stops,
                   std::size_t most, std::vector<LineStop>& found) {
    found.clear();
    StopSearch search(text, stops, most, found);
    bool crInChunkBefore = true;
    bool inLongLine = false;
    for (std::size_t chunk = 0; chunk < size; chunk += 64) {
        const std::size_t left = size - chunk;
        linescan::ChunkScan scan;
        if (left >= 64) {
            scan = linescan::scanChunk(text + chunk, stops);
        } else {
            scan.ends = linescan::countLineEnds(text + chunk, text + size);
            scan.anyCr = scan.ends.crs != 0;
            scan.markedBehindLineEnd = true;
        }
        if (!scan.anyCr && !crInChunkBefore) {
            if (!inLongLine && !search.addLongLine(chunk))
                return (found.clear(), false);
            inLongLine = true;
        } else {
            inLongLine = false;
        }
        if (scan.markedBehindLineEnd && !search.addMarked(chunk, std::min<std::size_t>(left, 64)))
            return (found.clear(), false);
        search.passed(scan.ends);
        crInChunkBefore = scan.anyCr;
    }
    return true;
}

}  // namespace kuravel
