#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "message_fate.h"
#include "prefaulted_blocks.h"

namespace kuravel::window_logic {

// The outcomes of a run as the status window keeps them while the run goes
// on: the numbers of each message, and its texts as the log's Shift-JIS bytes,
// one after the other. Keeping a message costs a copy of a few bytes and no
// decoding; the report table decodes only what it shows. The run waits for
// every add(), so the storage grows by fixed chunks that are never moved
// (nothing already kept is copied again), and until finish() threads of their
// own make the next chunks ready, their pages mapped.
class ReportRows {
  public:
    enum class Text : std::uint8_t { kSender, kDate, kSubject, kTo };

    // Filled by add() in full.
    struct Row {
        std::int64_t line;
        // Where this row's texts begin among all texts kept. They lie in one
        // chunk, one after the other in the order of Text.
        std::size_t textStart;
        std::int16_t board;
        std::int16_t number;
        bool isPrivate;
        Fate fate;
        std::uint16_t textLength[4];
    };

    void add(const MessageOutcome& outcome);
    // No more rows come: frees the chunks made ready ahead.
    void finish();

    std::size_t size() const { return size_; }
    const Row& row(std::size_t index) const {
        return rowChunks_[index / kRowsPerChunk][index % kRowsPerChunk];
    }
    // The Shift-JIS bytes of one of a row's texts.
    std::string_view text(std::size_t index, Text which) const;

  private:
    static constexpr std::size_t kRowsPerChunk = std::size_t{1} << 14;
    // Far more than the longest texts of a row, 4 lengths of 16 bits.
    static constexpr std::size_t kTextChunkBytes = std::size_t{1} << 20;
    // A run fills a chunk in milliseconds; readying one takes less.
    static constexpr std::size_t kChunksAhead = 2;

    std::vector<std::unique_ptr<Row[]>> rowChunks_;
    std::vector<std::unique_ptr<char[]>> textChunks_;
    PrefaultedBlocks<Row> rowSupply_{kRowsPerChunk, kChunksAhead};
    PrefaultedBlocks<char> textSupply_{kTextChunkBytes, kChunksAhead};
    std::size_t size_ = 0;
    std::size_t textUsed_ = kTextChunkBytes;  // of the last text chunk: none yet
};

}  // namespace kuravel::window_logic
