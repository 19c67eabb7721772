#include "log/line_stops.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kuravel {
namespace {

// The line stops of text as the rules give them, byte by byte: a line
// starts behind a CR that no LF follows and behind the LF of a CR LF (not at
// the text's first byte, which is not known); it stops a pass when it begins
// with a stop byte, or when two 64-byte chunks of the text inside it hold no
// CR. `before` is the byte in front of the text.
std::vector<LineStop> plainStops(const std::string& text, char before,
                                 const std::array<bool, 256>& stops) {
    const auto at = [&](std::ptrdiff_t i) { return i < 0 ? before : text[i]; };
    std::vector<bool> startsLine(text.size() + 1, false);
    for (std::size_t i = 1; i < text.size(); ++i)
        startsLine[i] = (at(i - 1) == '\r' && text[i] != '\n') ||
                        (at(i - 1) == '\n' && at(i - 2) == '\r' && i >= 2);
    // i == 1 behind an LF: the CR in front of it is the byte in front.
    if (text.size() > 1 && text[0] == '\n' && before == '\r')
        startsLine[1] = true;
    std::vector<bool> stopsAt(text.size(), false);
    for (std::size_t i = 1; i < text.size(); ++i)
        stopsAt[i] = startsLine[i] && stops[static_cast<unsigned char>(text[i])];
    const auto noCr = [&](std::size_t chunk) {
        for (std::size_t i = chunk; i < std::min(chunk + 64, text.size()); ++i)
            if (text[i] == '\r')
                return false;
        return true;
    };
    for (std::size_t chunk = 64; chunk < text.size(); chunk += 64) {
        if (!noCr(chunk) || !noCr(chunk - 64))
            continue;
        // The line that holds the chunks, behind the LF a line end may
        // have left at the first of them.
        std::size_t start = chunk - 63;
        while (start > 0 && !startsLine[start])
            --start;
        stopsAt[start] = true;
    }
    std::vector<LineStop> found;
    std::uint32_t crs = 0;
    std::uint32_t crLfs = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (stopsAt[i])
            found.push_back({static_cast<std::uint32_t>(i), crs, crLfs});
        crs += text[i] == '\r' ? 1 : 0;
        crLfs += text[i] == '\n' && at(static_cast<std::ptrdiff_t>(i) - 1) == '\r' ? 1 : 0;
    }
    return found;
}

TEST(LineStops, AreTheMarkedAndLongLinesWithTheLineEndsInFrontOfThem) {
    // Random texts of the bytes that matter, in lines of every length (long
    // ones among them), behind each byte in front of them that matters.
    std::array<bool, 256> set{};
    set['M'] = set['P'] = set['='] = true;
    for (std::size_t b = 0x80; b < 256; ++b)
        set[b] = true;
    const linescan::StopBytes stops(set);
    std::mt19937 random(7);
    const std::string alphabet = "MP=ab\r\n\x82 ";
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const std::size_t size = random() % 1500;
        while (text.size() < size) {
            if (random() % 9 == 0)
                text += std::string(random() % 400, 'x');  // a long stretch without CR
            text += alphabet[random() % alphabet.size()];
        }
        for (const char before : {'\r', '\n', 'x'}) {
            // The byte in front, the text, then padding that holds every byte
            // that matters, which must not be found.
            std::string buffer = before + text + std::string(linescan::kScanPadding, 'M');
            buffer.replace(1 + text.size(), 4, "\r\nM\r");
            std::vector<LineStop> found;
            ASSERT_TRUE(FindLineStops(buffer.data() + 1, text.size(), stops, SIZE_MAX, found));
            EXPECT_EQ(found, plainStops(text, before, set)) << "round " << round;
        }
    }
}

TEST(LineStops, MoreThanTheMostAreNone) {
    std::array<bool, 256> set{};
    set['M'] = true;
    const linescan::StopBytes stops(set);
    const std::string buffer =
        "\r" + std::string(10, 'x') + "\r\nM\r\nM\r\nM\r\n" + std::string(64, 'x');
    std::vector<LineStop> found;
    EXPECT_TRUE(FindLineStops(buffer.data() + 1, buffer.size() - 65, stops, 3, found));
    EXPECT_EQ(found.size(), 3u);
    EXPECT_FALSE(FindLineStops(buffer.data() + 1, buffer.size() - 65, stops, 2, found));
    EXPECT_TRUE(found.empty());
}

}  // namespace
}  // namespace kuravel
