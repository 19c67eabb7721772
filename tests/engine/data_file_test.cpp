/*
 * Checks how a data file is parsed into a RunState and which errors stop the run. A test builds
 * the file's bytes with crlfLines, and load writes them to a temporary directory and runs
 * LoadDataFile on the fixture's state. The sections follow one another by position: names and IDs
 * first, then the board map up to its end line, then the mail options. The last tests call the two
 * word-level helpers, ParseNumber and NormalizeWords, directly.
 */
#include "data_file.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "errors.h"
#include "test_support.h"
#include "texts.h"

namespace kuravel {
namespace {

std::string crlfLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// Fills a table up to its limit or one past it, joined to kHead by the operator+ below.
std::vector<std::string> repeated(int count, const std::string& line) {
    return std::vector<std::string>(static_cast<std::size_t>(count), line);
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Names, IDs and the unused line on physical lines 1 to 9 (with a comment
// line and an empty line among them): the board map starts on line 10.
const std::vector<std::string> kHead = {"NAME1", "NAME2", "NAME3",  "; ids", "",
                                        "NETA",  "NETB",  "USER01", "unused"};

class DataFileTest : public ::testing::Test {
  protected:
    // The state holds a pointer to host, not a copy, so host is a member and lives as long as the
    // tests use the state.
    DataFileTest() { s.host = &host; }

    // May be called more than once in a test: the file is written anew but s is kept, so a second
    // load shows whether old contents are cleared.
    void load(const std::string& bytes) {
        s.DataFileName = dir.file("test.KVD");
        test::writeFile(s.DataFileName, bytes);
        LoadDataFile(s);
    }


    test::TempDir dir;
    test::RecordingHost host;
    RunState s;
};

TEST_F(DataFileTest, ReadsEverySectionWithCommentsAndCuts) {
    load(crlfLines({
        "; forwarding data",
        "tokyo   osaka\tkobe   ; names",
        "",
        "A:B C",
        "  \t ; a line of blanks and a comment",
        "third\x81\x40",  // a full-width blank at the end stays
        "ABC ; comment",
        "ABCDEFGHIJ",
        "  ab",
        "12 34",  // the unused seventh data line
        "12 34 first board",
        "$1f\t-5",
        "999 3",  // ends the board map
        "user01 neta netb",
        "longuser " + std::string(80, 'n'),
    }));

    EXPECT_EQ(s.NameLine1, "TOKYO OSAKA KOBE ");
    EXPECT_EQ(s.NameLine2, "A ");
    EXPECT_EQ(s.NameLine3, "THIRD\x81\x40 ");
    // IDs are cut to 8 characters and put in upper case, but leading blanks stay: "ABCDEFGHIJ"
    // gives "ABCDEFGH" and "  ab" gives "  AB". Name lines, in contrast, are split into words.
    EXPECT_EQ(s.SourceId, "ABC");
    EXPECT_EQ(s.DestId, "ABCDEFGH");
    EXPECT_EQ(s.MailId, "  AB");

    // Map entries count from 1, so a count of 2 means slots 1 and 2, and slot 0 stays zero. "$1f"
    // is hexadecimal, 31. The line "999 3" ends the map because its first two columns are "99"; it
    // is not stored.
    ASSERT_EQ(s.BoardMapCount, 2);
    EXPECT_EQ(s.BoardMap[0].SourceBoard, 0);
    EXPECT_EQ(s.BoardMap[0].DestBoard, 0);
    EXPECT_EQ(s.BoardMap[1].SourceBoard, 12);
    EXPECT_EQ(s.BoardMap[1].DestBoard, 34);
    EXPECT_EQ(s.BoardMap[2].SourceBoard, 31);
    EXPECT_EQ(s.BoardMap[2].DestBoard, -5);

    ASSERT_EQ(s.MailOptionCount, 2);
    EXPECT_EQ(s.MailOptions[0], "USER01 NETA NETB ");
    // The data line is cut to 80 bytes before its words are taken.
    EXPECT_EQ(s.MailOptions[1], "LONGUSER " + std::string(71, 'N') + " ");

    EXPECT_FALSE(s.LogFile.isOpen());
}

// The first load fills the sections so that the second, with no bytes at all, has something to
// clear.
TEST_F(DataFileTest, AnEmptyFileLeavesEverySectionEmpty) {
    load(crlfLines(kHead + std::vector<std::string>{"1 2", "99", "opt"}));
    load("");
    EXPECT_EQ(s.NameLine1, "");
    EXPECT_EQ(s.NameLine3, "");
    EXPECT_EQ(s.SourceId, "");
    EXPECT_EQ(s.MailId, "");
    EXPECT_EQ(s.BoardMapCount, 0);
    EXPECT_EQ(s.BoardMap[0].SourceBoard, 0);
    EXPECT_EQ(s.MailOptionCount, 0);
}

TEST_F(DataFileTest, WithoutA99LineTheBoardMapRunsToTheEnd) {
    load(crlfLines(kHead + std::vector<std::string>{"1 2", "3 4"}));
    EXPECT_EQ(s.BoardMapCount, 2);
    EXPECT_EQ(s.MailOptionCount, 0);
}

// 89 plain lines and the one with the 16-bit limits make 90 entries. As slots count from 1, the
// last is BoardMap[90], so the array needs 91 elements.
TEST_F(DataFileTest, TablesHold90MapLinesAnd20MailOptions) {
    load(crlfLines(kHead + repeated(89, "1 2") + std::vector<std::string>{"-32768 32767", "99"} +
                   repeated(20, "opt")));
    EXPECT_EQ(s.BoardMapCount, 90);
    EXPECT_EQ(s.BoardMap[90].SourceBoard, -32768);
    EXPECT_EQ(s.BoardMap[90].DestBoard, 32767);
    EXPECT_EQ(s.MailOptionCount, 20);
}

TEST_F(DataFileTest, AMissingFileIsReportedWithItsPath) {
    s.DataFileName = dir.file("missing.KVD");
    try {
        LoadDataFile(s);
        // Reached only when nothing was thrown; without it a load that succeeds would pass the
        // test unnoticed.
        FAIL() << "no error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.failure(), Failure::kDataFileMissing);
        EXPECT_EQ(e.file(), s.DataFileName);
        EXPECT_EQ(e.exitCode(), ExitCode::kDataFile);
    }
}

struct ErrorCase {
    const char* name;
    std::vector<std::string> lines;
    int badLineNo;  // 0: too many mail options
    // Lets GoogleTest print the case's name instead of its raw bytes when a test fails.
    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

// Joins the fixture, for load and s, with the parameter interface, for GetParam.
class DataFileErrors : public DataFileTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(DataFileErrors, StopTheProgramWithExitCode1) {
    try {
        load(crlfLines(GetParam().lines));
        FAIL() << "no error";
    } catch (const RunError& e) {
        // A bad line is reported with its number. Too many mail options is a failure of its own,
        // and no line number is checked for it.
        if (GetParam().badLineNo > 0) {
            EXPECT_EQ(e.failure(), Failure::kDataFileBadLine);
            EXPECT_EQ(e.line(), GetParam().badLineNo);
        } else {
            EXPECT_EQ(e.failure(), Failure::kTooManyMailOptions);
        }
        EXPECT_EQ(e.file(), s.DataFileName);
        EXPECT_EQ(e.exitCode(), ExitCode::kDataFile);
    }
    EXPECT_FALSE(s.LogFile.isOpen());
}

INSTANTIATE_TEST_SUITE_P(
    LoadDataFile, DataFileErrors,
    ::testing::Values(
        ErrorCase{"one_number", kHead + std::vector<std::string>{"12"}, 10},
        ErrorCase{"not_a_number", kHead + std::vector<std::string>{"1 2", "12 x4"}, 11},
        // Comment and empty lines count in the line number.
        ErrorCase{"after_comments", kHead + std::vector<std::string>{"; c", "", "1 2", "#1 2"}, 13},
        // Only "99" in the first two columns ends the map.
        ErrorCase{"leading_blank_99", kHead + std::vector<std::string>{"  99"}, 10},
        ErrorCase{"board_above_16_bits", kHead + std::vector<std::string>{"32768 1"}, 10},
        ErrorCase{"board_below_16_bits", kHead + std::vector<std::string>{"1 -32769"}, 10},
        ErrorCase{"map_line_91", kHead + repeated(91, "1 2"), 100},
        ErrorCase{"mail_option_21", kHead + std::vector<std::string>{"99"} + repeated(21, "opt"),
                  0}),
    [](const auto& p) { return std::string(p.param.name); });

// The sign stands before the dollar, so "-$10" is -16. The range is that of 64 bits:
// -9223372036854775808 is read, while 9223372036854775808, one above the maximum, is refused. A
// sign or a dollar without digits is no number.
TEST(ParseNumber, ReadsSignedDecimalAndDollarHex) {
    const std::pair<const char*, long long> valid[] = {
        {"0012", 12}, {"-5", -5},    {"+7", 7},        {"$1F", 31},
        {"$1f", 31},  {"-$10", -16}, {"99999", 99999}, {"-9223372036854775808", INT64_MIN},
    };
    for (const auto& [word, value] : valid) {
        long long parsed = 0;
        EXPECT_TRUE(ParseNumber(word, parsed)) << word;
        EXPECT_EQ(parsed, value) << word;
    }
    for (const char* word :
         {"", "+", "-", "$", "12a", "#12", "1 2", "$G", "1$", "--1", "9223372036854775808"}) {
        // Only the result is checked here; what a refused word leaves in parsed is not laid down.
        long long parsed = 0;
        EXPECT_FALSE(ParseNumber(word, parsed)) << word;
    }
}

// A colon ends the line, so "A:B C" gives "A ". Case is left alone here, although LoadDataFile
// stores names in upper case. The blank behind the last word lets a whole word be looked up
// together with its blank.
TEST(NormalizeWords, FollowsEachWordWithOneBlank) {
    const std::pair<std::string, std::string> cases[] = {
        {"A  B\tC", "A B C "}, {"  lead", "lead "}, {"A:B C", "A "}, {"  \t ", ""}, {"", ""},
    };
    for (const auto& [line, words] : cases)
        EXPECT_EQ(NormalizeWords(line), words) << line;
}

}  // namespace
}  // namespace kuravel
