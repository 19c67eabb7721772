#include "block_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "fixed_string.h"

namespace kuravel {

namespace {

ssize_t readSome(int fd, char* dst, std::size_t size) {
    ssize_t n;
    do {
        n = ::read(fd, dst, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

}  // namespace

BlockSource::BlockSource() = default;

BlockSource::~BlockSource() {
    stop();
}

void BlockSource::start(int fd, bool readAhead, const FirstByteSet* marks) {
    stop();
    fd_ = fd;
    marks_ = marks;
    afterCr_ = false;
    nextSequence_ = 0;
    holding_ = false;
    for (std::uint32_t i = 0; i < (readAhead ? kSlots : 1); ++i) {
        Slot& slot = slots_[i];
        if (!slot.text) {
            // Zeroed, so the padding the index reads past the text is
            // defined. The index is read only as far as it is written.
            slot.text = std::make_unique<char[]>(kBlockSize + linescan::kScanPadding);
            slot.crs = std::make_unique_for_overwrite<linescan::CrOffset[]>(kBlockSize +
                                                                            linescan::kIndexSlack);
        }
        if (marks_ != nullptr && !slot.counted) {
            slot.counted = std::make_unique_for_overwrite<std::uint32_t[]>(kBlockSize + 1);
            slot.marked = std::make_unique_for_overwrite<std::uint32_t[]>(kBlockSize + 1);
        }
    }
    if (readAhead) {
        filled_.store(0);
        given_.store(0);
        stopping_.store(false);
        thread_ = std::thread(&BlockSource::readAheadLoop, this);
    }
}

void BlockSource::stop() noexcept {
    if (thread_.joinable()) {
        stopping_.store(true);
        // A change of given_ wakes the thread if it waits for a free slot.
        given_.fetch_add(1, std::memory_order_release);
        given_.notify_one();
        thread_.join();
    }
    fd_ = -1;
}

const Block& BlockSource::next() {
    if (!thread_.joinable()) {
        fill(slots_[0]);
        return slots_[0].block;
    }
    if (holding_) {
        // The thread waits for a free slot only with all of them full, so
        // within any kSlots blocks given up one wakes it.
        const std::uint32_t given = given_.fetch_add(1, std::memory_order_release) + 1;
        if (given % kWakeEvery == 0)
            given_.notify_one();
    }
    std::uint32_t filled = filled_.load(std::memory_order_acquire);
    while (filled == nextSequence_) {
        filled_.wait(filled, std::memory_order_acquire);
        filled = filled_.load(std::memory_order_acquire);
    }
    holding_ = true;
    return slotOf(nextSequence_++).block;
}

void BlockSource::readAheadLoop() noexcept {
    for (std::uint32_t sequence = 0;; ++sequence) {
        // The slot is free once the reader has given up the block that was
        // in it, kSlots blocks before this one.
        for (;;) {
            if (stopping_.load())
                return;
            const std::uint32_t given = given_.load(std::memory_order_acquire);
            if (sequence - given < kSlots)
                break;
            given_.wait(given, std::memory_order_acquire);
        }
        Slot& slot = slotOf(sequence);
        fill(slot);
        filled_.store(sequence + 1, std::memory_order_release);
        filled_.notify_one();
        if (slot.block.last())
            return;
    }
}

void BlockSource::fill(Slot& slot) {
    Block& block = slot.block;
    block = Block{};
    block.text = slot.text.get();
    block.crs = slot.crs.get();
    const ssize_t n = readSome(fd_, slot.text.get(), kBlockSize);
    if (n < 0) {
        block.error = errno;
        return;
    }
    if (n == 0) {
        block.fileEnd = true;
        return;
    }
    const auto* z =
        static_cast<const char*>(std::memchr(slot.text.get(), kCtrlZ, static_cast<std::size_t>(n)));
    block.ctrlZ = z != nullptr;
    block.size =
        block.ctrlZ ? static_cast<std::size_t>(z - slot.text.get()) : static_cast<std::size_t>(n);
    block.crCount = linescan::indexCrs(slot.text.get(), block.size, slot.crs.get());
    if (marks_ != nullptr)
        mark(slot);
    afterCr_ = block.size > 0 && slot.text[block.size - 1] == '\r';
}

void BlockSource::mark(Slot& slot) {
    Block& block = slot.block;
    const char* text = slot.text.get();
    // Lines the reader takes whole from this block: a byte behind the line end.
    std::size_t lines = block.crCount;
    while (lines > 0 && std::size_t{block.crs[lines - 1]} + 2 >= block.size)
        --lines;
    // Where line 0 starts, as the reader finds it: behind the LF that
    // completes a CR LF split by the block end.
    std::size_t start = afterCr_ && text[0] == '\n' ? 1 : 0;
    std::uint32_t counted = 0;
    std::size_t marked = 0;
    for (std::size_t i = 0; i < lines; ++i) {
        const std::size_t cr = block.crs[i];
        slot.counted[i] = counted;
        counted += static_cast<std::uint32_t>(std::min(cr - start, kMaxLine));
        // An empty line's first byte is its CR, which marks nothing.
        slot.marked[marked] = static_cast<std::uint32_t>(i);
        marked += (*marks_)[static_cast<unsigned char>(text[start])] ? 1 : 0;
        start = cr + 1 + (text[cr + 1] == '\n' ? 1 : 0);
    }
    slot.counted[lines] = counted;
    slot.marked[marked] = static_cast<std::uint32_t>(lines);
    block.lines = lines;
    block.counted = slot.counted.get();
    block.marked = slot.marked.get();
}

}  // namespace kuravel
