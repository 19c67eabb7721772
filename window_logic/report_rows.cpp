// The report's rows kept while the run goes on.
#include "report_rows.h"

#include <array>
#include <cstring>
#include <limits>

namespace kuravel::window_logic {

// Keeps each message as a fixed-size row plus its four texts packed end to end in a byte chunk.
// Adding takes a row chunk whenever the count reaches a multiple of kRowsPerChunk, and a text
// chunk when the texts do not fit; reading undoes the same arithmetic to find chunk and offset.
// The counters have no lock of their own.
void ReportRows::add(const MessageOutcome& outcome) {
    // A text is a field of one header line, far below the 64 KiB a length holds.
    const std::array<std::string_view, 4> texts = {
        outcome.sender.substr(0, std::numeric_limits<std::uint16_t>::max()),
        outcome.date.substr(0, std::numeric_limits<std::uint16_t>::max()),
        outcome.subject.substr(0, std::numeric_limits<std::uint16_t>::max()),
        outcome.to.substr(0, std::numeric_limits<std::uint16_t>::max())};
    std::size_t bytes = 0;
    for (const std::string_view text : texts)
        bytes += text.size();

    if (size_ % kRowsPerChunk == 0)
        rowChunks_.push_back(rowSupply_.take());
    // A row's texts are not split: with 1,048,500 bytes used, 100 more would pass 1,048,576, so
    // the last 76 bytes stay unused.
    if (textUsed_ + bytes > kTextChunkBytes) {
        textChunks_.push_back(textSupply_.take());
        textUsed_ = 0;
    }

    Row& row = rowChunks_.back()[size_ % kRowsPerChunk];
    row.line = outcome.line;
    row.textStart = (textChunks_.size() - 1) * kTextChunkBytes + textUsed_;
    row.board = outcome.board;
    row.number = outcome.number;
    row.isPrivate = outcome.isPrivate;
    row.fate = outcome.fate;
    char* out = textChunks_.back().get() + textUsed_;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // An empty view may hold a null pointer, which memcpy must not get even for a length of
        // zero.
        if (!texts[i].empty())
            std::memcpy(out, texts[i].data(), texts[i].size());
        out += texts[i].size();
        row.textLength[i] = static_cast<std::uint16_t>(texts[i].size());
    }
    textUsed_ += bytes;
    ++size_;
}

// Waits for both supply threads to end; rows already kept stay readable.
void ReportRows::finish() {
    rowSupply_.stop();
    textSupply_.stop();
}

std::string_view ReportRows::text(std::size_t index, Text which) const {
    const Row& fields = row(index);
    const auto field = static_cast<std::size_t>(which);
    std::size_t start = fields.textStart;
    for (std::size_t i = 0; i < field; ++i)
        start += fields.textLength[i];
    // With textStart 1,048,586 and a 5-byte sender, the date lies in chunk 1 at offset 15.
    const char* chunk = textChunks_[fields.textStart / kTextChunkBytes].get();
    return {chunk + start % kTextChunkBytes, fields.textLength[field]};
}

}  // namespace kuravel::window_logic
