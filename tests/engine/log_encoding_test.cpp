#include "log_encoding.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "errors.h"
#include "platform_file.h"
#include "test_support.h"

namespace kuravel {
namespace {

struct EvidenceCase {
    const char* name;
    std::string bytes;
    TextEncoding log;
    TextEncoding dataFile;
};

void PrintTo(const EvidenceCase& c, std::ostream* os) {
    *os << c.name;
}

// "回送" in Shift-JIS and "回送" in UTF-8, each with a CR LF line end.
const std::string kSjisLine = "\x89\xf1\x91\x97\r\n";
const std::string kUtf8Line = "\xe5\x9b\x9e\xe9\x80\x81\r\n";

constexpr auto kSjis = TextEncoding::kShiftJis;
constexpr auto kUtf8 = TextEncoding::kUtf8;

class Evidence : public ::testing::TestWithParam<EvidenceCase> {};

TEST_P(Evidence, DecidesTheEncodingOfLogsAndDataFiles) {
    const EvidenceCase& c = GetParam();
    EncodingEvidence whole;
    whole.add(c.bytes);
    whole.end();
    EXPECT_EQ(LogEncodingOf(whole), c.log);
    EXPECT_EQ(DataFileEncodingOf(whole), c.dataFile);

    // Given a byte at a time, as block ends may split a character: the same.
    EncodingEvidence pieces;
    for (char byte : c.bytes)
        pieces.add(std::string_view(&byte, 1));
    pieces.end();
    EXPECT_EQ(pieces.byteOrderMark(), whole.byteOrderMark());
    EXPECT_EQ(pieces.validUtf8(), whole.validUtf8());
    EXPECT_EQ(pieces.validShiftJis(), whole.validShiftJis());
    EXPECT_EQ(pieces.nonAsciiBytes(), whole.nonAsciiBytes());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Evidence,
    ::testing::Values(
        EvidenceCase{"empty", "", kSjis, kSjis},
        EvidenceCase{"ascii", "Message   1 is from: USER0001\r\n", kSjis, kSjis},
        EvidenceCase{"shift_jis", "title:" + kSjisLine, kSjis, kSjis},
        EvidenceCase{"utf8", "title:" + kUtf8Line, kUtf8, kUtf8},
        EvidenceCase{"bom_then_ascii", "\xef\xbb\xbfNETA\r\n", kUtf8, kUtf8},
        // "東京" in UTF-8 reads as two Shift-JIS kanji and two half-width
        // katakana: a log needs more than this to be taken for UTF-8.
        EvidenceCase{"utf8_that_is_also_shift_jis", "TOKYO \xe6\x9d\xb1\xe4\xba\xac\r\n", kSjis,
                     kUtf8},
        // "ﾃｽ" in Shift-JIS reads as "ý" in UTF-8.
        EvidenceCase{"shift_jis_that_is_also_utf8", "\xc3\xbd\r\n", kSjis, kUtf8},
        EvidenceCase{"utf8_then_shift_jis", kUtf8Line + kSjisLine, kSjis, kSjis},
        EvidenceCase{"utf8_cut_short_at_the_end", "\xe5\x9b\x9e\xe9\x80", kSjis, kSjis},
        EvidenceCase{"overlong_slash", "\xc0\xaf\r\n", kSjis, kSjis},
        EvidenceCase{"surrogate", "\xed\xa0\x80\r\n", kSjis, kSjis},
        EvidenceCase{"above_u10ffff", "\xf4\x90\x80\x80\r\n", kSjis, kSjis},
        // F0 9F and 98 80 are two Shift-JIS characters.
        EvidenceCase{"four_byte_emoji", "\xf0\x9f\x98\x80\r\n", kSjis, kUtf8},
        EvidenceCase{"emoji_and_full_stop", "\xf0\x9f\x98\x80\xe3\x80\x82\r\n", kUtf8, kUtf8},
        EvidenceCase{"stray_continuation_byte", "\x80", kSjis, kSjis}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Evidence, ShiftJisLeadByteWithoutTrailByteIsNotShiftJis) {
    EncodingEvidence evidence;
    evidence.add("\x89\r\n");
    EXPECT_FALSE(evidence.validShiftJis());
    EncodingEvidence atEnd;
    atEnd.add("\x89");
    EXPECT_TRUE(atEnd.validShiftJis());  // the trail byte may still come
    atEnd.end();
    EXPECT_FALSE(atEnd.validShiftJis());
}

TEST(TextEncodingNames, RoundTrip) {
    for (TextEncoding encoding : {kSjis, kUtf8})
        EXPECT_EQ(TextEncodingNamed(TextEncodingName(encoding)), encoding);
    EXPECT_EQ(TextEncodingNamed("auto"), std::nullopt);
    EXPECT_EQ(TextEncodingNamed("UTF8"), std::nullopt);
}

class LogEncodingOfFileTest : public ::testing::Test {
  protected:
    TextEncoding of(const std::string& bytes, const EncodingSample& sample = {}) {
        test::writeFile(log, bytes);
        return LogEncodingOfFile(log, sample);
    }
    test::TempDir dir;
    const std::string log = dir.file("LOG");
};

TEST_F(LogEncodingOfFileTest, LooksPastAsciiBeforeTheFirstJapanese) {
    const std::string ascii(200 << 10, 'a');
    EXPECT_EQ(of(ascii + "\r\n" + kUtf8Line), kUtf8);
    EXPECT_EQ(of(ascii + "\r\n" + kSjisLine), kSjis);
}

TEST_F(LogEncodingOfFileTest, DecidesOnItsSampleAlone) {
    const std::string ascii(8192, 'a');
    // Past the bytes it may look at, UTF-8 is not seen.
    EXPECT_EQ(of(ascii + kUtf8Line, {.nonAsciiBytes = 64 << 10, .fileBytes = 4096}), kSjis);
    // Once enough of the text was UTF-8, what comes later does not count.
    std::string utf8;
    while (utf8.size() < 2048)
        utf8 += kUtf8Line;
    EXPECT_EQ(of(utf8 + std::string(100 << 10, 'a') + kSjisLine,
                 {.nonAsciiBytes = 1024, .fileBytes = 16 << 20}),
              kUtf8);
    EXPECT_EQ(of(utf8 + std::string(100 << 10, 'a') + kSjisLine), kSjis);
}

// A Ctrl-Z in a message is a byte of its line, and the sample goes on behind it.
TEST_F(LogEncodingOfFileTest, ACtrlZIsAByteOfTheText) {
    EXPECT_EQ(of(kUtf8Line + "\x1a" + kSjisLine), kSjis);
    EXPECT_EQ(of("abc\r\n\x1a" + kUtf8Line), kUtf8);
    EXPECT_EQ(of(kUtf8Line + "\x1a\r\n\x1a"), kUtf8);
}

TEST_F(LogEncodingOfFileTest, APipeIsNotOpened) {
    const std::string fifo = dir.file("FIFO");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening it for reading would wait for a writer that never comes.
    EXPECT_EQ(LogEncodingOfFile(fifo), TextEncoding::kShiftJis);
}

TEST_F(LogEncodingOfFileTest, MissingFileIsAnInputOutputError) {
    try {
        LogEncodingOfFile(dir.path() / "absent");
        FAIL() << "no error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.failure(), Failure::kInputOutput);
        EXPECT_TRUE(platform::isNotFound(e.systemError()));
    }
}

}  // namespace
}  // namespace kuravel
