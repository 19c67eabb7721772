#include "log/block_source.h"

#include <algorithm>
#include <cstring>

#include "fixed_string.h"

namespace kuravel {

BlockSource::BlockSource() = default;

BlockSource::~BlockSource() {
    stop();
}

void BlockSource::start(platform::File& file, bool readAhead) {
    stop();
    file_ = &file;
    afterCr_ = false;
    nextOffset_ = std::max<std::int64_t>(file.position(), 0);  // a pipe has none
    nextSequence_ = 0;
    holding_ = false;
    ended_ = false;
    for (std::uint32_t i = 0; i < (readAhead ? kSlots : 1); ++i) {
        Slot& slot = slots_[i];
        if (!slot.storage) {
            // Zeroed, so the padding the scans read past the text is defined.
            slot.storage = std::make_unique<char[]>(1 + kBlockSize + kPaddedReach);
            slot.text = slot.storage.get() + 1;
        }
        slot.ready.store(0);
    }
    readingAhead_ = readAhead;
    if (readAhead) {
        startOffset_ = file.position();
        given_.store(0);
        stopping_.store(false);
        // One processor for the reader and one for what it feeds.
        const unsigned spare = std::max(std::thread::hardware_concurrency(), 3u) - 2;
        const unsigned count = std::min(kReadingThreads, spare);
        for (unsigned i = 0; i < count; ++i)
            threads_.emplace_back(&BlockSource::readAheadLoop, this, i, count);
    }
}

void BlockSource::stop() noexcept {
    if (!readingAhead_) {
        file_ = nullptr;
        return;
    }
    readingAhead_ = false;
    stopping_.store(true);
    // A change of given_ wakes the threads that wait for a free slot.
    given_.fetch_add(1, std::memory_order_release);
    given_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
    threads_.clear();
    // The threads read at their own places; the file position goes behind
    // what the reader has taken, as reading it block by block would leave it.
    if (startOffset_ >= 0)
        file_->seek(startOffset_ + static_cast<std::int64_t>(nextSequence_) *
                                       static_cast<std::int64_t>(kBlockSize));
    file_ = nullptr;
}

std::uint64_t BlockSource::changeStops(const linescan::StopBytes& stops) {
    const std::lock_guard lock(stopsMutex_);
    stops_ = stops;
    return ++stopsVersion_;
}

const Block& BlockSource::next() {
    if (!readingAhead_) {
        fillNext(slots_[0]);
        return slots_[0].block;
    }
    if (holding_) {
        // A thread waits for a free slot only for a block kSlots or more in
        // front of the reader, with its blocks before that one filled; so
        // the reader can give up kWakeEvery more blocks, and the change that
        // wakes the thread comes.
        const std::uint32_t given = given_.fetch_add(1, std::memory_order_release) + 1;
        if (given % kWakeEvery == 0)
            given_.notify_all();
    }
    if (ended_)
        return endBlock_;
    Slot& slot = slotOf(nextSequence_);
    const std::uint32_t wanted = nextSequence_ + 1;
    std::uint32_t ready = slot.ready.load(std::memory_order_acquire);
    while (ready != wanted) {
        slot.ready.wait(ready, std::memory_order_acquire);
        ready = slot.ready.load(std::memory_order_acquire);
    }
    ++nextSequence_;
    holding_ = true;
    const Block& block = slot.block;
    if (!block.last() && block.size < kBlockSize) {
        // A short block ends the file, as a read at its end would find it.
        // (The blocks behind it were read later: had the file grown in
        // between, they would not follow it.)
        ended_ = true;
        endBlock_ = Block{};
        endBlock_.text = block.text + block.size;
        endBlock_.fileEnd = true;
    }
    return block;
}

void BlockSource::readAheadLoop(std::uint32_t first, std::uint32_t step) noexcept {
    for (std::uint32_t sequence = first;; sequence += step) {
        // The slot is free once the reader has given up the block that was
        // in it, kSlots blocks before this one.
        for (;;) {
            // stop() sets stopping_ before it changes given_ and wakes the
            // threads, so stopping_ is looked at after given_ is: having taken
            // given_'s last value, the thread sees that it is stopping, and
            // having taken an earlier value, it does not sleep, as given_ is
            // no longer that value. The other way round, it could see
            // stopping_ false, then the last given_, and sleep with no one
            // left to wake it.
            const std::uint32_t given = given_.load(std::memory_order_acquire);
            if (stopping_.load())
                return;
            if (sequence - given < kSlots)
                break;
            given_.wait(given, std::memory_order_acquire);
        }
        Slot& slot = slotOf(sequence);
        fillAt(slot, sequence);
        findLineStops(slot);
        slot.ready.store(sequence + 1, std::memory_order_release);
        slot.ready.notify_one();
        if (slot.block.last())
            return;
    }
}

void BlockSource::findLineStops(Slot& slot) {
    Block& block = slot.block;
    if (block.size == 0)
        return;
    linescan::StopBytes stops;
    std::uint64_t version = 0;
    {
        const std::lock_guard lock(stopsMutex_);
        stops = stops_;
        version = stopsVersion_;
    }
    if (!stops.representable() ||
        !FindLineStops(block.text, block.size, stops, kMostLineStops, slot.lineStops))
        return;
    block.stopsVersion = version;
    block.lineStops = slot.lineStops;
}

void BlockSource::fillNext(Slot& slot) {
    const platform::ReadResult read = file_->read(slot.text, kBlockSize);
    if (read.error != 0) {
        failed(slot, read.error);
        return;
    }
    finish(slot, read.bytes, afterCr_, nextOffset_);
    afterCr_ = slot.block.size > 0 && slot.text[slot.block.size - 1] == '\r';
    nextOffset_ += static_cast<std::int64_t>(read.bytes);
}

void BlockSource::fillAt(Slot& slot, std::uint32_t sequence) {
    const std::int64_t offset =
        startOffset_ + static_cast<std::int64_t>(sequence) * static_cast<std::int64_t>(kBlockSize);
    // Behind the first block, the byte in front of the block is read along:
    // whether it is a CR decides where the block's first line starts.
    const std::size_t before = sequence > 0 ? 1 : 0;
    if (before == 0)
        slot.text[-1] = 0;  // no byte: the line stops are found as behind none
    const platform::ReadResult read = file_->readAt(slot.text - before, before + kBlockSize,
                                                    offset - static_cast<std::int64_t>(before));
    if (read.error != 0) {
        failed(slot, read.error);
        return;
    }
    const std::size_t got = read.bytes;
    const bool afterCr = before > 0 && got > 0 && slot.text[-1] == '\r';
    finish(slot, got > before ? got - before : 0, afterCr, offset);
}

void BlockSource::failed(Slot& slot, int error) {
    slot.block = Block{};
    slot.block.text = slot.text;
    slot.block.error = error;
}

void BlockSource::finish(Slot& slot, std::size_t bytes, bool afterCr, std::int64_t offset) {
    Block& block = slot.block;
    block = Block{};
    block.text = slot.text;
    block.offset = offset;
    if (bytes == 0) {
        block.fileEnd = true;
        return;
    }
    block.size = bytes;
    std::size_t from = bytes;
    while (from > 0 && IsEndMarkByte(slot.text[from - 1]))
        --from;
    block.endBytesFrom = from;
    const auto* z = static_cast<const char*>(std::memchr(slot.text + from, kCtrlZ, bytes - from));
    block.endMarkFrom = z != nullptr ? static_cast<std::size_t>(z - slot.text) : bytes;
    // The one place that joins a CR LF split by the block end: the reader
    // passes over the LF.
    block.startsInLineEnd = afterCr && block.size > 0 && slot.text[0] == '\n';
}

}  // namespace kuravel
