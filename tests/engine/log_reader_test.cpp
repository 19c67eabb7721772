#include "log/log_reader.h"

#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "test_support.h"
#include "text_routines.h"
#include "utf8_to_cp932.h"

namespace kuravel {
namespace {

const std::string kSeparator(60, '=');

std::string crlfLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// The stop bytes of the run's reading: the first bytes of message headers.
const FirstByteSet kStopBytes = [] {
    FirstByteSet bytes{};
    bytes['M'] = bytes['P'] = true;
    return bytes;
}();

class LogReaderTest : public ::testing::Test {
  protected:
    void openLog(const std::string& bytes) {
        const std::string path = dir.file("test.LOG");
        test::writeFile(path, bytes);
        log.emplace(path, static_cast<std::int64_t>(bytes.size()), host, kStopBytes);
    }

    std::string readLine() { return std::string(log->next().view()); }

    test::TempDir dir;
    test::RecordingHost host;
    std::optional<LogReader> log;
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
    EXPECT_EQ(log->lineNo(), GetParam().lineNo);
}

INSTANTIATE_TEST_SUITE_P(
    LogReader, SeparatorBlocks,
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

// Behind a prompt's line the line after the closing separator is the
// prompt shown again: it is the result. Without a closing separator the
// block ends as anywhere else.
TEST_F(LogReaderTest, BlockAtAPromptLeavesTheLineBehindIt) {
    const struct {
        std::vector<std::string> lines;
        std::string result;
        std::int64_t lineNo;
    } cases[] = {
        {{"prompt >", kSeparator, "a", "b", kSeparator, "prompt >n", "Y"}, "prompt >n", 6},
        {{"prompt >", kSeparator, kSeparator, "prompt >n", "Y"}, "prompt >n", 4},
        {{"prompt >", kSeparator, "a", "b", "c", "d", "e"}, "d", 6},
    };
    for (const auto& c : cases) {
        openLog(crlfLines(c.lines));
        readLine();
        EXPECT_EQ(log->nextAtPrompt().view(), c.result);
        EXPECT_EQ(log->lineNo(), c.lineNo);
    }
}

TEST_F(LogReaderTest, SeparatorAsTheLastLineYieldsAnEmptyLine) {
    openLog(crlfLines({"x", kSeparator}));
    readLine();
    EXPECT_EQ(readLine(), "");
    EXPECT_EQ(log->lineNo(), 6);
    EXPECT_TRUE(log->atEnd());
}

// ---------------------------------------------------------------- lines and counts

TEST_F(LogReaderTest, CountsBytesAsReadAndLeavesOutSeparatorBlocks) {
    openLog(crlfLines({"abc \t", kSeparator, "a", kSeparator, "b", "next", "last"}));
    EXPECT_EQ(readLine(), "abc");
    EXPECT_EQ(log->bytesRead(), 5);  // before trimming
    EXPECT_EQ(readLine(), "next");
    EXPECT_EQ(log->bytesRead(), 5 + 60);  // only the opening separator counts
    EXPECT_EQ(log->lineNo(), 6);
}

TEST_F(LogReaderTest, LongLineGivesItsFirst255BytesAndKeepsTheRest) {
    openLog(std::string(300, 'x') + " \r\n" + std::string(255, 'y') + "  \r\nnext\r\n");
    EXPECT_EQ(readLine(), std::string(255, 'x'));
    EXPECT_EQ(log->lineNo(), 1);
    EXPECT_EQ(log->bytesRead(), 255);
    EXPECT_EQ(log->lineRest(), std::string(45, 'x'));  // its end trimmed
    // Only blanks behind the first 255 bytes: the line fits, trimmed.
    EXPECT_EQ(readLine(), std::string(255, 'y'));
    EXPECT_EQ(log->lineRest(), "");
    EXPECT_EQ(readLine(), "next");
    EXPECT_EQ(log->lineRest(), "");
}

// Converted whole, then cut as a Shift-JIS line would be.
TEST_F(LogReaderTest, LongUtf8LineKeepsTheRestConverted) {
    std::string utf8;
    for (int i = 0; i < 300; ++i)
        utf8 += "\xe3\x81\x82";  // "あ", 0x82 0xA0 in Shift-JIS
    const std::string path = dir.file("utf8.LOG");
    test::writeFile(path, utf8 + "\r\nnext\r\n");
    codec::Utf8ToCp932 converter;
    log.emplace(path, 0, host, kStopBytes, &converter);
    std::string sjis;
    for (int i = 0; i < 300; ++i)
        sjis += "\x82\xa0";
    const std::string first = readLine();
    EXPECT_EQ(first + std::string(log->lineRest()), sjis);
    EXPECT_EQ(readLine(), "next");
}

TEST_F(LogReaderTest, CtrlZEndsTheLogOnlyAtItsEnd) {
    openLog(
        "a\r\nb\x1a"
        "c\r\nd\r\n\x1a\r\n");
    EXPECT_EQ(readLine(), "a");
    EXPECT_EQ(readLine(),
              "b\x1a"
              "c");
    EXPECT_EQ(readLine(), "d");
    EXPECT_TRUE(log->atEnd());
    EXPECT_EQ(readLine(), "");
    EXPECT_EQ(log->bytesRead(), 5);
}

// ---------------------------------------------------------------- progress

TEST_F(LogReaderTest, ProgressIsReportedOnlyWhenThePercentageChanges) {
    // 200 lines of one byte in a log of 600 bytes: the percentage grows by
    // one every six lines and ends at 33, as line ends are not counted.
    openLog(crlfLines(std::vector<std::string>(200, "x")));
    while (!log->atEnd()) {
        readLine();
        // Each new percentage is given with the line that reaches it.
        ASSERT_EQ(host.percentages.size(), static_cast<std::size_t>(log->bytesRead() / 6))
            << "line " << log->lineNo();
    }
    std::vector<int> expected(33);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(host.percentages, expected);
    EXPECT_EQ(log->progress(), 33);
}

TEST(LogReaderPercent, OfALogBeyond2GiB) {
    EXPECT_EQ(LogReader::Percent(2'500'000'000, 3'000'000'000), 83);
    EXPECT_EQ(LogReader::Percent(3'000'000'000, 3'000'000'000), 100);
    EXPECT_EQ(LogReader::Percent(9'000'000'000, 3'000'000'000), 100);  // clamped
    EXPECT_EQ(LogReader::Percent(5, 0), 0);                            // no division by 0
}

// ------------------------------------------------ passing over lines unread

struct SkipCase {
    const char* name;
    std::string bytes;
    friend void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }
};

// Lines that the search passes over: none begins with 'M', 'P' or '='.
std::string plainLines(std::size_t count, std::size_t seed = 0) {
    std::string bytes;
    for (std::size_t i = seed; i < seed + count; ++i) {
        std::string line(3 + i % 41, static_cast<char>('a' + i % 26));
        if (i % 7 == 0)
            line += " \x81\x40";  // trailing blanks to trim
        if (i % 11 == 0)
            line.clear();
        bytes += line + "\r\n";
    }
    return bytes;
}

const std::string kHeader = "Message   1234 is from: USER0001\r\n";
const std::string kSeparatorLine = kSeparator + "\r\n";

const SkipCase kSkipCases[] = {
    {"skip_across_block_ends", plainLines(9000) + kHeader + plainLines(9000, 5)},
    {"stop_bytes_among_plain_lines", plainLines(50) + "MAIN menu\r\n" + plainLines(3) +
                                         "P\r\n=\r\n" + kHeader + "M\r\n" + plainLines(20)},
    {"long_line_in_a_skipped_region", plainLines(30) + std::string(300, 'x') + "\r\n" +
                                          plainLines(30) + std::string(5000, 'y') + "\r\n" +
                                          plainLines(5)},
    {"separator_block_in_a_skipped_region",
     plainLines(30) + kSeparatorLine + "a\r\nb\r\n" + kSeparatorLine + "x\r\ny\r\n" +
         plainLines(30) + kSeparatorLine + "c\r\nd\r\ne\r\nf\r\n" + plainLines(3)},
    {"separator_block_hides_a_header", plainLines(10) + kSeparatorLine + kHeader + "b\r\n" +
                                           kSeparatorLine + kHeader + "y\r\n" + plainLines(10)},
    {"ctrl_z_inside_a_skipped_region", plainLines(40) + "ab\x1a" + "cd\r\n" + kHeader},
    {"ctrl_z_after_a_line_end", plainLines(40) + "\x1a" + kHeader},
    {"lf_only_text", "a\nb\nMessage   1 is from: X\nc\n" + std::string("d\ne\n") + "\r\n" +
                         std::string(600, '\n') + "\r\nlast"},
    {"cr_only_line_ends", "a\rb\rc\rMessage 1\rd\re\r"},
    {"cr_at_a_block_end",
     [] {
         // The CR of a line right at the end of the first block, the LF in
         // the next one.
         std::string bytes = plainLines(2000);
         bytes.resize(TextReader::kBlockSize - 3, 'q');
         return bytes + "ab\r\n" + plainLines(200);
     }()},
    {"last_line_is_plain", plainLines(30)},
    {"lines_of_every_length_and_line_end",
     [] {
         // Lengths 0 to 300 (the longest read in part), ended by CR, CR LF
         // or CR LF LF (a line that begins with a lone LF), some beginning
         // with a stop byte: line ends and stops at every place of the
         // 64-byte groups the search looks at.
         std::string bytes;
         for (std::size_t i = 0; i <= 300; ++i) {
             std::string line(i, static_cast<char>('a' + i % 26));
             if (i % 13 == 5)
                 line[0] = 'M';
             bytes += line + (i % 3 == 0 ? "\r" : i % 3 == 1 ? "\r\n" : "\r\n\n");
         }
         return bytes + "end";
     }()},
    {"lines_of_255_and_256_bytes", plainLines(20) + std::string(255, 'x') + "\r\n" +
                                       std::string(256, 'y') + "\r\n" + plainLines(20)},
    {"one_percent_per_byte",  // 100 bytes: every line reaches a percentage exactly
     [] {
         std::string bytes;
         for (int i = 0; i < 33; ++i)
             bytes += "x\r\n";
         return bytes + "x";
     }()},
    {"a_few_bytes_per_percent",  // several percentages in one line
     "ab\r\ncdefghijklmnop\r\nq\r\n" + std::string(40, 'r') + "\r\ns\r\nt"},
};

class SkipMatchesReading : public ::testing::TestWithParam<SkipCase> {
  protected:
    struct Reader {
        Reader(const std::string& path, std::int64_t size) : log(path, size, host, kStopBytes) {}
        test::RecordingHost host;
        LogReader log;
        std::string line;  // the line read last
    };
    struct Step {
        std::int64_t lineNo, bytesRead;
        std::string line;
        bool eof;
        std::size_t progressCalls;
    };
    static Step stepOf(Reader& r) {
        return {r.log.lineNo(), r.log.bytesRead(), r.line, r.log.atEnd(),
                r.host.percentages.size()};
    }
    static bool isStopLine(const std::string& line) {
        return !line.empty() && (kStopBytes[static_cast<unsigned char>(line[0])] || line[0] == '=');
    }

    test::TempDir dir;
};

// The search for the next header passes over lines that cannot be one
// without reading them into CurLine. Reading a log that way must leave, at
// every line it does read, the same LineNo, BytesRead, CurLine, end-of-log
// state and gauge as reading every line with ReadLogLine; and every line it
// passed over must be one the search would have passed over anyway.
TEST_P(SkipMatchesReading, AtEveryLineItReads) {
    const std::string path = dir.file("test.LOG");
    test::writeFile(path, GetParam().bytes);
    const auto size = static_cast<std::int64_t>(GetParam().bytes.size());

    Reader plain(path, size);
    std::vector<Step> steps;
    while (!plain.log.atEnd()) {
        plain.line = plain.log.next().view();
        steps.push_back(stepOf(plain));
    }

    {
        Reader fast(path, size);
        std::size_t matched = 0;  // steps[0, matched) are behind the fast reader
        std::size_t reads = 0;
        while (!fast.log.atEnd()) {
            fast.log.skipToStopByte();
            fast.line = fast.log.next().view();
            ++reads;
            const Step now = stepOf(fast);
            std::size_t i = matched;
            while (i < steps.size() && steps[i].lineNo < now.lineNo) {
                const Step& passed = steps[i++];
                EXPECT_FALSE(passed.eof) << "line " << passed.lineNo;
                EXPECT_FALSE(isStopLine(passed.line))
                    << "line " << passed.lineNo << " passed over: " << passed.line;
            }
            ASSERT_LT(i, steps.size()) << "read past the lines of the plain reading";
            const Step& same = steps[i];
            ASSERT_EQ(now.lineNo, same.lineNo);
            EXPECT_EQ(now.bytesRead, same.bytesRead) << "line " << now.lineNo;
            EXPECT_EQ(now.line, same.line) << "line " << now.lineNo;
            EXPECT_EQ(now.eof, same.eof) << "line " << now.lineNo;
            ASSERT_EQ(now.progressCalls, same.progressCalls) << "line " << now.lineNo;
            matched = i + 1;
        }
        EXPECT_EQ(matched, steps.size());
        EXPECT_EQ(fast.host.percentages, plain.host.percentages);
        EXPECT_EQ(fast.log.progress(), plain.log.progress());
        // Each line that moves the gauge is read on its own.
        if (steps.size() > 20 && plain.host.percentages.size() < steps.size() / 2) {
            EXPECT_LT(reads, steps.size()) << "nothing was passed over";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LogReader, SkipMatchesReading, ::testing::ValuesIn(kSkipCases),
                         [](const auto& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------- text routines

TEST(TrimLineEnd, CutsBlanksTabsAndFullWidthSpacesInAnyMix) {
    const std::pair<std::string, std::string> cases[] = {
        {"abc \t\x81\x40 \x81\x40\t", "abc"},
        {" \t\x81\x40", ""},
        {"  lead", "  lead"},
        {"a b", "a b"},
        // 0x81 0x40 as the second byte of a character and a '@' is no
        // full-width space: "ａ@", "＝@", "メールはａ@" keep both.
        {"\x82\x81\x40", "\x82\x81\x40"},
        {"\x81\x81\x40  ", "\x81\x81\x40"},
        {"\x83\x81\x81\x5b\x83\x8b\x82\xcd\x82\x81\x40",
         "\x83\x81\x81\x5b\x83\x8b\x82\xcd\x82\x81\x40"},
        // Behind an even run of lead bytes (two whole characters) it is one.
        {"\x81\x81\x81\x81\x81\x40", "\x81\x81\x81\x81"},
        {"\x82\xa0\x81\x40\x81\x40", "\x82\xa0"},
        {"@\x81\x40", "@"},
    };
    for (const auto& [text, trimmed] : cases) {
        LineBuf line(text);
        TrimLineEnd(line);
        EXPECT_EQ(line.view(), trimmed) << text;
    }
}

TEST(UpperCaseLine, EveryByteValueAtEveryPlace) {
    // Every byte value, at places that fall in every part of the 16-byte
    // groups and in the bytes after the last whole group, in lines of every
    // length up to the buffer's size.
    for (std::size_t length = 0; length <= kMaxLine; length += 17) {
        for (int shift = 0; shift < 256; shift += 85) {
            std::string text, expected;
            for (std::size_t i = 0; i < length; ++i) {
                const auto c = static_cast<char>((i + static_cast<std::size_t>(shift)) % 256);
                text += c;
                expected += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c;
            }
            LineBuf line(text);
            UpperCaseLine(line);
            EXPECT_EQ(line.view(), expected) << length << " " << shift;
        }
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
        EXPECT_EQ(NextWord(GetParam().text, pos), step.word);
        EXPECT_EQ(pos, step.pos);
    }
}

// The line buffer version looks at the bytes behind the text as well; what
// stands there, word bytes or blanks, must change nothing.
TEST_P(NextWordCases, GivesTheSameWordsFromALineBuffer) {
    for (const char behind : {'x', ' ', ':'}) {
        SCOPED_TRACE(std::string("bytes behind the text: '") + behind + "'");
        LineBuf line(std::string(LineBuf::kCapacity, behind));
        line = GetParam().text;
        int pos = GetParam().start;
        for (const auto& step : GetParam().steps) {
            const std::string_view word = NextWord(PaddedLine::inBuffer(line), pos);
            EXPECT_EQ(word, step.word);
            EXPECT_EQ(pos, step.pos);
            EXPECT_GE(word.data(), line.data());
            EXPECT_LE(word.data() + word.size(), line.data() + line.size());
        }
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
        // Runs of blanks and words longer than 16 bytes.
        WordCase{"long_runs",
                 std::string(20, ' ') + std::string(17, 'B') + std::string(33, '\t') + "C",
                 1,
                 {{std::string(17, 'B'), 38}, {"C", 72}, {"", 72}}},
        WordCase{"blanks_to_the_end", "A" + std::string(40, ' '), 2, {{"", 42}, {"", 42}}},
        WordCase{"word_up_to_the_limit",
                 std::string(70, ' ') + std::string(15, 'W'),
                 1,
                 {{std::string(10, 'W'), 81}, {"", 81}}},
        WordCase{"position_before_the_line", " A B", -3, {{"A", 3}, {"B", 5}}},
        WordCase{"empty_line", "", 1, {{"", 1}, {"", 1}}},
        // Double-byte characters stay whole.
        WordCase{"japanese",
                 "\x93\xfa\x96\x7b \x8c\xea",
                 1,
                 {{"\x93\xfa\x96\x7b", 5}, {"\x8c\xea", 8}}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kuravel
