#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "log/line_scan.h"
#include "log/line_stops.h"
#include "log/padded_line.h"
#include "platform_file.h"

namespace kuravel {

// The byte that marks the end of an old text file's text: it ends the text
// where nothing but line ends and further Ctrl-Z bytes follow it to the
// end of the file. Anywhere else it is a byte of its line.
inline constexpr char kCtrlZ = 0x1A;

// The bytes that may follow an end mark: line ends and Ctrl-Z.
constexpr bool IsEndMarkByte(char c) {
    return c == '\r' || c == '\n' || c == kCtrlZ;
}

// The first bytes that mark a line: a set of byte values.
using FirstByteSet = std::array<bool, 256>;

// Behind a block's text, kPaddedReach bytes can be read: a line inside the
// block is a PaddedLine, and the scans of line_scan.h read no further.
static_assert(kPaddedReach >= linescan::kScanPadding);

// One block of a file as the line reader takes it. `text` can be read
// kPaddedReach bytes past `size`.
struct Block {
    const char* text = nullptr;
    std::size_t size = 0;
    std::int64_t offset = 0;       // of text[0] in the file (for a pipe: counted from the start)
    bool startsInLineEnd = false;  // its first byte is the LF of a CR LF whose
                                   // CR ended the block before
    // The block ends in line ends and Ctrl-Z bytes from endBytesFrom on (0:
    // it holds nothing else), and endMarkFrom is the first Ctrl-Z among them
    // (size: none): where the text ends unless the file goes on with other
    // bytes.
    std::size_t endBytesFrom = 0;
    std::size_t endMarkFrom = 0;
    bool fileEnd = false;  // the file had no more bytes (size is 0)
    int error = 0;         // the system's error of a failed read (size is 0)
    // The block's line stops (line_stops.h) for the stop bytes given to the
    // source as version stopsVersion, found while the block was read ahead;
    // version 0: not looked for.
    std::uint64_t stopsVersion = 0;
    std::span<const LineStop> lineStops;

    // Nothing comes after this block.
    bool last() const { return fileEnd || error != 0; }
};

// The blocks of a file, in order. A regular file larger than one block is
// read ahead by threads of their own, a few blocks in front of the reader:
// reading then costs the reader nothing but the wait for a block it is
// faster than. The threads also find the block's line stops for the reader,
// so that its search for the next line worth looking at costs the reader
// next to nothing. Each thread reads every kReadingThreads-th block, at the
// block's own place in the file: together they keep ahead of a reader that
// is faster than one of them. Anything else (a small file, a pipe, a device)
// is read when the reader asks for the next block, so nothing waits on a
// read that nobody asked for.
class BlockSource {
  public:
    // Small enough that a block stays in the processor's cache while its
    // lines are scanned; large enough that the read calls cost little.
    static constexpr std::size_t kBlockSize = 128 << 10;
    // Read ahead: one block in the reader's hands, the rest being filled.
    // The thread, once the slots are full, sleeps until the reader has given
    // up some again: waking it costs the reader a system call, which it
    // then makes once for every kWakeEvery blocks instead of once a block.
    // Copying a block out of the system's file cache takes a fraction of
    // the time the run takes to scan it, so the threads stay well ahead.
    static constexpr std::uint32_t kSlots = 8;
    // Threads that read ahead: two keep ahead of a reader that passes over
    // nearly every line (measured; a third costs the reader more in waking
    // them than it saves). Fewer on a machine with fewer processors to spare.
    static constexpr unsigned kReadingThreads = 2;

    BlockSource();
    ~BlockSource();
    BlockSource(const BlockSource&) = delete;
    BlockSource& operator=(const BlockSource&) = delete;

    // Starts on the open file at its file position; the file stays the
    // caller's and must stay open until stop(). Reads ahead when readAhead
    // is true, which needs a regular file; the blocks read ahead come with
    // their line stops for the stop bytes last given to changeStops().
    void start(platform::File& file, bool readAhead);

    // The line stops of the blocks read from now on are those of `stops`.
    // Gives the version of them that those blocks name (Block::stopsVersion).
    std::uint64_t changeStops(const linescan::StopBytes& stops);

    // The next block. The block handed out before is given up: its text
    // may be overwritten from now on. Not to be called again after a
    // block that is last().
    const Block& next();

    // Ends the reading ahead and leaves the file position behind the blocks
    // handed out; the file is no longer touched afterwards.
    void stop() noexcept;

  private:
    static constexpr std::uint32_t kWakeEvery = kSlots / 2;

    struct Slot {
        std::unique_ptr<char[]> storage;  // the byte in front of the text, then the text
        char* text = nullptr;
        Block block;
        // The sequence number of the block in it, plus one, once it is filled.
        std::atomic<std::uint32_t> ready{0};
        std::vector<LineStop> lineStops;  // Block::lineStops
    };

    // A block holds at most this many line stops (a few per message): one
    // with more is scanned by its reader, so that memory stays bounded.
    static constexpr std::size_t kMostLineStops = 4096;

    void fillNext(Slot& slot);                        // at the file position
    void fillAt(Slot& slot, std::uint32_t sequence);  // at the block's own place
    void failed(Slot& slot, int error);               // the block of a failed read
    // The block of the bytes read. afterCr: the byte in front of it is a CR.
    void finish(Slot& slot, std::size_t bytes, bool afterCr, std::int64_t offset);
    // The blocks from `first` on, every `step`-th.
    void readAheadLoop(std::uint32_t first, std::uint32_t step) noexcept;
    void findLineStops(Slot& slot);
    Slot& slotOf(std::uint32_t sequence) { return slots_[sequence % kSlots]; }

    platform::File* file_ = nullptr;
    bool afterCr_ = false;          // the block before ended with a CR (fillNext's own)
    std::int64_t nextOffset_ = 0;   // where fillNext's next block starts
    std::int64_t startOffset_ = 0;  // where block 0 starts in the file (read ahead)
    Slot slots_[kSlots];
    std::vector<std::thread> threads_;
    bool readingAhead_ = false;
    // Blocks given up by the reader, counted from the start modulo 2^32
    // (only differences count).
    std::atomic<std::uint32_t> given_{0};
    std::atomic<bool> stopping_{false};
    std::uint32_t nextSequence_ = 0;  // the reader's next block
    bool holding_ = false;            // the reader holds block nextSequence_ - 1
    bool ended_ = false;              // the block handed out last was short: the file ends there
    Block endBlock_;                  // the block handed out then
    // The stop bytes the thread finds line stops for, and their version.
    std::mutex stopsMutex_;
    linescan::StopBytes stops_;
    std::uint64_t stopsVersion_ = 0;
};

}  // namespace kuravel
