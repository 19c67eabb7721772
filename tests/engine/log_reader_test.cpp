#include "log_reader.h"

#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "test_support.h"

namespace kuravel {
namespace {

const std::string kSeparator(60, '=');

std::string crlfLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

class LogReaderTest : public ::testing::Test {
  protected:
    LogReaderTest() { s.host = &host; }

    void openLog(const std::string& bytes) {
        const std::string path = dir.file("test.LOG");
        test::writeFile(path, bytes);
        s.LogSize = static_cast<std::int64_t>(bytes.size());
        s.LogFile.open(path);
    }

    std::string readLine() {
        ReadLogLine(s, s.CurLine);
        return s.CurLine.str();
    }

    test::TempDir dir;
    test::RecordingHost host;
    RunState s;
};

// ---------------------------------------------------------------- separator blocks

struct BlockCase {
    const char* name;
    std::vector<std::string> lines;
    std::string result;
    std::int64_t lineNo;  // after one call
    friend void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }
};

class SeparatorBlocks : public LogReaderTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(SeparatorBlocks, OneCallDropsTheBlockAndReturnsTheLineBehindIt) {
    openLog(crlfLines(GetParam().lines));
    EXPECT_EQ(readLine(), GetParam().result);
    EXPECT_EQ(s.LineNo, GetParam().lineNo);
}

INSTANTIATE_TEST_SUITE_P(
    ReadLogLine, SeparatorBlocks,
    ::testing::Values(
        // The closing separator takes the line after it along.
        BlockCase{"closing_third", {kSeparator, "a", "b", kSeparator, "X", "Y", "Z"}, "Y", 6},
        BlockCase{"closing_first", {kSeparator, kSeparator, "X", "Y"}, "Y", 4},
        BlockCase{"no_closing", {kSeparator, "a", "b", "c", "d", "e"}, "d", 5},
        // The line handed out is not tested again.
        BlockCase{"result_is_a_separator", {kSeparator, "a", "b", "c", kSeparator}, kSeparator, 5},
        // The reads past the end still count.
        BlockCase{"only_line", {kSeparator}, "", 5},
        // Exactly 60 '=', compared before trimming.
        BlockCase{"59_equals", {std::string(59, '='), "a"}, std::string(59, '='), 1},
        BlockCase{"61_equals", {std::string(61, '='), "a"}, std::string(61, '='), 1},
        BlockCase{"trailing_blank", {kSeparator + " ", "a"}, kSeparator, 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LogReaderTest, SeparatorAsTheLastLineYieldsAnEmptyLine) {
    openLog(crlfLines({"x", kSeparator}));
    readLine();
    EXPECT_EQ(readLine(), "");
    EXPECT_EQ(s.LineNo, 6);
    EXPECT_TRUE(s.LogFile.eof());
}

// ---------------------------------------------------------------- lines and counts

TEST_F(LogReaderTest, CountsBytesAsReadAndLeavesOutSeparatorBlocks) {
    openLog(crlfLines({"abc \t", kSeparator, "a", kSeparator, "b", "next", "last"}));
    EXPECT_EQ(readLine(), "abc");
    EXPECT_EQ(s.BytesRead, 5);  // before trimming
    EXPECT_EQ(readLine(), "next");
    EXPECT_EQ(s.BytesRead, 5 + 60);  // only the opening separator counts
    EXPECT_EQ(s.LineNo, 6);
}

TEST_F(LogReaderTest, LongLineGivesItsFirst255Bytes) {
    openLog(std::string(300, 'x') + "\r\nnext\r\n");
    EXPECT_EQ(readLine(), std::string(255, 'x'));
    EXPECT_EQ(s.LineNo, 1);
    EXPECT_EQ(s.BytesRead, 255);
    EXPECT_EQ(readLine(), "next");
}

TEST_F(LogReaderTest, CtrlZEndsTheLog) {
    openLog(
        "a\r\nb\x1a"
        "c\r\nd\r\n");
    EXPECT_EQ(readLine(), "a");
    EXPECT_EQ(readLine(), "b");
    EXPECT_TRUE(s.LogFile.eof());
    EXPECT_EQ(readLine(), "");
    EXPECT_EQ(s.BytesRead, 2);
}

// ---------------------------------------------------------------- progress

TEST_F(LogReaderTest, ProgressIsReportedOnlyWhenThePercentageChanges) {
    // 200 lines of one byte in a log of 600 bytes: the percentage grows by
    // one every six lines and ends at 33, as line ends are not counted.
    openLog(crlfLines(std::vector<std::string>(200, "x")));
    while (!s.LogFile.eof())
        readLine();
    std::vector<int> expected(33);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(host.progress, expected);
    EXPECT_EQ(s.Progress, 33);
}

TEST_F(LogReaderTest, ProgressOfALogBeyond2GiB) {
    openLog("abc\r\n");
    s.LogSize = 3'000'000'000;
    s.BytesRead = 2'499'999'997;
    readLine();
    EXPECT_EQ(host.progress, std::vector<int>{83});
}

// ---------------------------------------------------------------- text routines

TEST(TrimLineEnd, CutsBlanksTabsAndFullWidthSpacesInAnyMix) {
    const std::pair<std::string, std::string> cases[] = {
        {"abc \t\x81\x40 \x81\x40\t", "abc"},
        {" \t\x81\x40", ""},
        {"  lead", "  lead"},
        {"a b", "a b"},
    };
    for (const auto& [text, trimmed] : cases) {
        LineBuf line(text);
        TrimLineEnd(line);
        EXPECT_EQ(line.view(), trimmed) << text;
    }
}

TEST(UpperCaseLine, ChangesAsciiLettersByteByByte) {
    // 日本 (93 FA 96 7B) stays; the second byte of ヂ (83 61) is changed too.
    LineBuf line("abcXYZ\x93\xfa\x96\x7b\x83\x61z!");
    UpperCaseLine(line);
    EXPECT_EQ(line.view(), "ABCXYZ\x93\xfa\x96\x7b\x83\x41Z!");
}

struct WordStep {
    std::string word;
    int pos;
};

struct WordCase {
    const char* name;
    std::string text;
    int start;
    std::vector<WordStep> steps;
    friend void PrintTo(const WordCase& c, std::ostream* os) { *os << c.name; }
};

class NextWordCases : public ::testing::TestWithParam<WordCase> {};

TEST_P(NextWordCases, ScansWordsAndAdvancesThePosition) {
    int pos = GetParam().start;
    for (const auto& step : GetParam().steps) {
        EXPECT_EQ(NextWord(GetParam().text, pos).view(), step.word);
        EXPECT_EQ(pos, step.pos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    NextWord, NextWordCases,
    ::testing::Values(
        // A colon ends the word and is not skipped.
        WordCase{"colon", "  MAIL TO: X", 1, {{"MAIL", 7}, {"TO", 10}, {"", 10}, {"", 10}}},
        WordCase{"tabs", "\tA\tB", 1, {{"A", 3}, {"B", 5}, {"", 5}}},
        WordCase{"from_a_column", "%%%%% AREA TOKYO", 6, {{"AREA", 11}, {"TOKYO", 17}}},
        WordCase{"past_the_end", "ABC", 5, {{"", 5}}},
        // Only the first 80 bytes are seen.
        WordCase{"first_80_bytes",
                 std::string(78, 'x') + " " + std::string(21, 'A'),
                 1,
                 {{std::string(78, 'x'), 79}, {"A", 81}, {"", 81}}},
        // Double-byte characters stay whole.
        WordCase{"japanese",
                 "\x93\xfa\x96\x7b \x8c\xea",
                 1,
                 {{"\x93\xfa\x96\x7b", 5}, {"\x8c\xea", 8}}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kuravel
