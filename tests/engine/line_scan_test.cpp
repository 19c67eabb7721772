#include "line_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kuravel {
namespace {

using linescan::CrOffset;

// The index as the readers need it, written out plainly.
std::vector<CrOffset> expectedIndex(const std::string& text, std::size_t size) {
    std::vector<CrOffset> offsets;
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] == '\r')
            offsets.push_back(static_cast<CrOffset>(i));
    }
    return offsets;
}

// Indexes the first `size` bytes of text one way, in a buffer whose padding
// is filled with CRs (which must not be indexed), into an index with just
// the room the functions may use.
template <typename Index>
std::vector<CrOffset> indexWith(Index index, const std::string& text, std::size_t size) {
    std::string buffer = text.substr(0, size);
    buffer.resize(size + linescan::kScanPadding, '\r');
    std::vector<CrOffset> out(size + linescan::kIndexSlack);
    out.resize(index(buffer.data(), size, out.data()));
    return out;
}

void expectEveryWayAgrees(const std::string& text, std::size_t size, const std::string& what) {
    const auto expected = expectedIndex(text, size);
    EXPECT_EQ(indexWith(linescan::indexCrsPlain, text, size), expected) << what;
#if defined(__SSE2__)
    EXPECT_EQ(indexWith(linescan::indexCrsSse2, text, size), expected) << what;
#endif
    EXPECT_EQ(indexWith(linescan::indexCrs, text, size), expected) << what;
}

TEST(IndexCrs, EveryWayIndexesTheCrsBeforeTheSize) {
    // Lines of every length from 0 to 40 one after the other (from none to
    // dozens of CRs in one 64-byte group), cut at every size up to a few
    // groups; CRs only; no CR at all.
    std::string lines;
    for (std::size_t length = 0; length <= 40; ++length)
        lines += std::string(length, 'x') + "\r\n";
    for (const std::string& text : {lines, std::string(100, '\r'), std::string(300, 'y')}) {
        for (std::size_t size = 0; size <= std::min<std::size_t>(text.size(), 260); ++size)
            expectEveryWayAgrees(text, size, "size " + std::to_string(size));
    }
}

TEST(IndexCrs, AWholeBlock) {
    // All CRs: the index is full to its last entry.
    expectEveryWayAgrees(std::string(linescan::kMaxIndexed, '\r'), linescan::kMaxIndexed,
                         "all CRs");
    // Bytes above 0x7F, among them 0x8D with the low bits of a CR, and a CR
    // at the last offset.
    std::string text;
    for (std::size_t i = 0; text.size() < linescan::kMaxIndexed; ++i)
        text += (i % 5 == 0) ? '\r' : static_cast<char>(0x80 + i % 128);
    text.back() = '\r';
    expectEveryWayAgrees(text, text.size(), "high bytes");
}

}  // namespace
}  // namespace kuravel
