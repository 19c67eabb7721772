#include "block_source.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kuravel {

namespace {

constexpr char kCtrlZ = 0x1A;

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

void BlockSource::start(int fd, bool readAhead) {
    stop();
    fd_ = fd;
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
}

}  // namespace kuravel
