#include "line_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace kuravel {
namespace {

// The first CR in [begin, end), as the readers must find it.
const char* firstCr(const char* begin, const char* end) {
    for (const char* p = begin; p < end; ++p) {
        if (*p == '\r')
            return p;
    }
    return nullptr;
}

// Every start, length and CR position up to a few 16-byte loads, with CRs
// also just behind the end (in the padding the vector search may read) and
// none at all: both searches find the first CR inside the range only.
TEST(FindCr, BothSearchesFindTheFirstCrInsideTheRange) {
    constexpr std::size_t kText = 80;
    std::string buffer(kText + linescan::kScanPadding, 'x');
    for (std::size_t start = 0; start < 17; ++start) {
        for (std::size_t length = 0; start + length <= kText; ++length) {
            // kText stands for no CR at all; positions from the end on lie
            // outside the range.
            for (std::size_t cr = start; cr <= kText; ++cr) {
                std::fill(buffer.begin(), buffer.end(), 'x');
                if (cr < kText)
                    buffer[cr] = '\r';
                buffer[kText + 3] = '\r';  // in the padding
                const char* begin = buffer.data() + start;
                const char* end = begin + length;
                const char* expected = firstCr(begin, end);
                EXPECT_EQ(linescan::findCrPlain(begin, end), expected)
                    << start << " " << length << " " << cr;
#if defined(__SSE2__)
                EXPECT_EQ(linescan::findCrSse2(begin, end), expected)
                    << start << " " << length << " " << cr;
#endif
                EXPECT_EQ(linescan::findCr(begin, end), expected);
            }
        }
    }
}

TEST(FindCr, FindsTheFirstOfSeveralAndBytesAbove0x7F) {
    // 0x8D has the low bits of CR: a signed or masked compare would take it.
    std::string buffer = "\x8d\x8d\xe0\x0d\x8d\x0d";
    buffer.resize(buffer.size() + linescan::kScanPadding, '\0');
    const char* begin = buffer.data();
    EXPECT_EQ(linescan::findCrPlain(begin, begin + 6), begin + 3);
#if defined(__SSE2__)
    EXPECT_EQ(linescan::findCrSse2(begin, begin + 6), begin + 3);
#endif
}

}  // namespace
}  // namespace kuravel
