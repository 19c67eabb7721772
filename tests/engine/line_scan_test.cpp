/*
 * Checks the byte scanning in linescan against results worked out the slow way. The CR search runs
 * over each length from 0 to 70 with CRs lying just past the end, and the 64-byte chunk masks are
 * compared with masks built one byte at a time. Sets that StopBytes cannot hold must say so
 * through representable().
 */
#include "log/line_scan.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace kuravel {
namespace {

using linescan::kScanPadding;

// The text in a buffer whose padding is all CRs, which must not be found.
std::string padded(const std::string& text) {
    return text + std::string(kScanPadding, '\r');
}

TEST(FindCr, FindsTheFirstCrBeforeTheEndOnly) {
    // A CR at every place of a few vectors, and none: at or past the end it
    // is not found.
    for (std::size_t size = 0; size <= 70; ++size) {
        // At size 0 the range is empty and the byte it points at is already a padding CR, yet the
        // result must be null.
        const std::string none = padded(std::string(size, 'x'));
        EXPECT_EQ(linescan::findCr(none.data(), none.data() + size), nullptr) << size;
        for (std::size_t at = 0; at < size; ++at) {
            std::string text(size, '\x8d');  // a byte with the low bits of a CR
            // With size 20 and at 10, CRs stand at 10 and 13, and only the pointer to 10 passes.
            text[at] = '\r';
            if (at + 3 < size)
                text[at + 3] = '\r';
            const std::string bytes = padded(text);
            EXPECT_EQ(linescan::findCr(bytes.data(), bytes.data() + size), bytes.data() + at)
                << size << " " << at;
        }
    }
}

std::uint64_t plainMask(const std::string& bytes, const std::array<bool, 256>& set) {
    std::uint64_t mask = 0;
    // Byte i sets bit i, so bytes needs at least 64 bytes; widening before the shift keeps bits 32
    // to 63.
    for (std::size_t i = 0; i < 64; ++i)
        mask |= std::uint64_t{set[static_cast<unsigned char>(bytes[i])]} << i;
    return mask;
}

TEST(StopBytes, MasksTheBytesOfSmallSetsAndOfTheHighHalf) {
    std::string bytes;
    for (std::size_t i = 0; i < 64; ++i)
        bytes += static_cast<char>(i * 37 % 256);
    bytes[5] = 'M';
    // The last byte of the chunk, so bit 63 must be set.
    bytes[63] = 'P';
    bytes[20] = '=';
    std::array<bool, 256> headers{};
    headers['M'] = headers['P'] = headers['='] = true;
    std::array<bool, 256> high = headers;
    for (std::size_t b = 0x80; b < 256; ++b)
        high[b] = true;
    bytes[9] = bytes[40] = '\r';
    bytes[41] = '\n';
    std::array<bool, 256> cr{};
    cr['\r'] = true;
    std::array<bool, 256> lf{};
    lf['\n'] = true;
    // The CR and LF masks must come out the same whatever the stop set, even an empty one.
    for (const auto& set : {headers, high, std::array<bool, 256>{}}) {
        const linescan::StopBytes stops(set);
        ASSERT_TRUE(stops.representable());
        const linescan::ChunkMasks masks = linescan::masksOfChunk(bytes.data(), stops);
        EXPECT_EQ(masks.stops, plainMask(bytes, set));
        EXPECT_EQ(masks.crs, plainMask(bytes, cr));
        EXPECT_EQ(masks.lfs, plainMask(bytes, lf));
    }
}

TEST(StopBytes, LargerSetsAreNotRepresentable) {
    std::array<bool, 256> five{};
    for (char c : {'a', 'b', 'c', 'd', 'e'})
        five[static_cast<unsigned char>(c)] = true;
    EXPECT_FALSE(linescan::StopBytes(five).representable());
    std::array<bool, 256> partHigh{};
    // One high byte alone is refused, though the whole high half is accepted above.
    partHigh[0x89] = true;
    EXPECT_FALSE(linescan::StopBytes(partHigh).representable());
}

}  // namespace
}  // namespace kuravel
