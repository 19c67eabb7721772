#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>

#include "line_scan.h"

namespace kuravel {

// The byte that ends a text file's text: what follows it does not count.
inline constexpr char kCtrlZ = 0x1A;

// The first bytes that mark a line (BlockSource::start).
using FirstByteSet = std::array<bool, 256>;

// One block of a file as the line reader takes it: the bytes in front of the
// first Ctrl-Z, and the index of their CRs (line_scan.h). `text` can be read
// linescan::kScanPadding bytes past `size`.
struct Block {
    const char* text = nullptr;
    std::size_t size = 0;
    const linescan::CrOffset* crs = nullptr;
    std::size_t crCount = 0;
    // With marks (BlockSource::start): line i is the line that ends at CR i.
    // Line 0 starts at the block's first byte, or behind the LF of a CR LF
    // whose CR ended the block before, or (when the block begins inside a
    // line) before the block; then its mark and count are no line's.
    std::size_t lines = 0;                   // lines 0 to lines - 1 have a byte behind
                                             // their line end; only they are marked
    const std::uint32_t* counted = nullptr;  // counted[i]: the bytes that lines 0 to
                                             // i - 1 hold, each at most kMaxLine
    const std::uint32_t* marked = nullptr;   // the marked lines in order, then `lines`
    bool ctrlZ = false;                      // a Ctrl-Z ends the text inside this block
    bool fileEnd = false;                    // the file had no more bytes (size is 0)
    int error = 0;                           // the errno of a failed read (size is 0)

    // Nothing comes after this block.
    bool last() const { return ctrlZ || fileEnd || error != 0; }
};

// The blocks of a file, in order. A regular file larger than one block is
// read ahead by a thread of its own, a few blocks in front of the reader:
// reading and indexing then cost the reader nothing but the wait for a block
// it is faster than. Anything else (a small file, a pipe, a device) is read
// when the reader asks for the next block, so nothing waits on a read that
// nobody asked for.
class BlockSource {
  public:
    // Small enough that a block stays in the processor's cache while its
    // lines are scanned; large enough that the read calls cost little.
    static constexpr std::size_t kBlockSize = 64 << 10;
    static_assert(kBlockSize <= linescan::kMaxIndexed);
    // Read ahead: one block in the reader's hands, the rest being filled.
    // The thread, once the slots are full, sleeps until the reader has given
    // up some again: waking it costs the reader a system call, which it
    // then makes once for every kSlots / 2 blocks instead of once a block.
    static constexpr std::uint32_t kSlots = 8;

    BlockSource();
    ~BlockSource();
    BlockSource(const BlockSource&) = delete;
    BlockSource& operator=(const BlockSource&) = delete;

    // Starts on the open file fd, which stays the caller's and must stay
    // open until stop(). Reads ahead when readAhead is true. With marks, the
    // lines whose first byte is in it are marked, so that the reader can pass
    // over the lines between them at once.
    void start(int fd, bool readAhead, const FirstByteSet* marks = nullptr);

    // The next block. The block handed out before is given up: its text and
    // index may be overwritten from now on. Not to be called again after a
    // block that is last().
    const Block& next();

    // Ends the reading ahead; the file is no longer touched afterwards.
    void stop() noexcept;

  private:
    static constexpr std::uint32_t kWakeEvery = kSlots / 2;

    struct Slot {
        std::unique_ptr<char[]> text;
        std::unique_ptr<linescan::CrOffset[]> crs;
        std::unique_ptr<std::uint32_t[]> counted;
        std::unique_ptr<std::uint32_t[]> marked;
        Block block;
    };

    void fill(Slot& slot);
    void mark(Slot& slot);
    void readAheadLoop() noexcept;
    Slot& slotOf(std::uint32_t sequence) { return slots_[sequence % kSlots]; }

    int fd_ = -1;
    const FirstByteSet* marks_ = nullptr;
    bool afterCr_ = false;  // the block before ended with a CR (fill's own)
    Slot slots_[kSlots];
    std::thread thread_;
    // Blocks counted from the start, modulo 2^32 (only differences count).
    std::atomic<std::uint32_t> filled_{0};  // by the thread
    std::atomic<std::uint32_t> given_{0};   // given up by the reader
    std::atomic<bool> stopping_{false};
    std::uint32_t nextSequence_ = 0;  // the reader's next block
    bool holding_ = false;            // the reader holds block nextSequence_ - 1
};

}  // namespace kuravel
