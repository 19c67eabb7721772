#include "forwarding_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "errors.h"
#include "test_support.h"

namespace kuravel {
namespace {

std::string crlfLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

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

class ForwardingRulesTest : public ::testing::Test {
  protected:
    void load(const std::string& bytes) {
        test::writeFile(path, bytes);
        rules.emplace(ForwardingRules::Load(path));
    }

    test::TempDir dir;
    std::string path = dir.file("test.KVD");
    std::optional<ForwardingRules> rules;
};

TEST_F(ForwardingRulesTest, ReadsEverySectionWithCommentsAndCuts) {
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

    EXPECT_EQ(rules->nameLine1(), "TOKYO OSAKA KOBE ");
    EXPECT_EQ(rules->nameLine2(), "A ");
    EXPECT_EQ(rules->nameLine3(), "THIRD\x81\x40 ");
    EXPECT_EQ(rules->sourceId(), "ABC");
    EXPECT_EQ(rules->destId(), "ABCDEFGH");
    EXPECT_EQ(rules->mailId(), "  AB");

    ASSERT_EQ(rules->boardMap().size(), 2u);
    EXPECT_TRUE(rules->passesBoardFilter(0));  // private messages
    EXPECT_EQ(rules->boardMap()[0].sourceBoard, 12);
    EXPECT_EQ(rules->boardMap()[0].destBoard, 34);
    EXPECT_EQ(rules->boardMap()[1].sourceBoard, 31);
    EXPECT_EQ(rules->boardMap()[1].destBoard, -5);

    ASSERT_EQ(rules->mailOptions().size(), 2u);
    EXPECT_EQ(rules->mailOptions()[0], "USER01 NETA NETB ");
    // The data line is cut to 80 bytes before its words are taken.
    EXPECT_EQ(rules->mailOptions()[1], "LONGUSER " + std::string(71, 'N') + " ");
}

TEST_F(ForwardingRulesTest, AnEmptyFileLeavesEverySectionEmpty) {
    load(crlfLines(kHead + std::vector<std::string>{"1 2", "99", "opt"}));
    load("");
    EXPECT_EQ(rules->nameLine1(), "");
    EXPECT_EQ(rules->nameLine3(), "");
    EXPECT_EQ(rules->sourceId(), "");
    EXPECT_EQ(rules->mailId(), "");
    EXPECT_EQ(rules->boardMap().size(), 0u);
    EXPECT_TRUE(rules->passesBoardFilter(0));  // private messages
    EXPECT_EQ(rules->mailOptions().size(), 0u);
}

TEST_F(ForwardingRulesTest, WithoutA99LineTheBoardMapRunsToTheEnd) {
    load(crlfLines(kHead + std::vector<std::string>{"1 2", "3 4"}));
    EXPECT_EQ(rules->boardMap().size(), 2u);
    EXPECT_EQ(rules->mailOptions().size(), 0u);
}

TEST_F(ForwardingRulesTest, TablesHold90MapLinesAnd20MailOptions) {
    load(crlfLines(kHead + repeated(89, "1 2") + std::vector<std::string>{"-32768 32767", "99"} +
                   repeated(20, "opt")));
    EXPECT_EQ(rules->boardMap().size(), 90u);
    EXPECT_EQ(rules->boardMap()[89].sourceBoard, -32768);
    EXPECT_EQ(rules->boardMap()[89].destBoard, 32767);
    EXPECT_EQ(rules->mailOptions().size(), 20u);
}

TEST_F(ForwardingRulesTest, AMissingFileIsReportedWithItsPath) {
    path = dir.file("missing.KVD");
    try {
        ForwardingRules::Load(path);
        FAIL() << "no error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.failure(), Failure::kDataFileMissing);
        EXPECT_EQ(e.file(), path);
        EXPECT_EQ(e.exitCode(), ExitCode::kDataFile);
    }
}

struct ErrorCase {
    const char* name;
    std::vector<std::string> lines;
    int badLineNo;  // 0: too many mail options
    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

class DataFileErrors : public ForwardingRulesTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(DataFileErrors, StopTheProgramWithExitCode1) {
    try {
        load(crlfLines(GetParam().lines));
        FAIL() << "no error";
    } catch (const RunError& e) {
        if (GetParam().badLineNo > 0) {
            EXPECT_EQ(e.failure(), Failure::kDataFileBadLine);
            EXPECT_EQ(e.line(), GetParam().badLineNo);
        } else {
            EXPECT_EQ(e.failure(), Failure::kTooManyMailOptions);
        }
        EXPECT_EQ(e.file(), path);
        EXPECT_EQ(e.exitCode(), ExitCode::kDataFile);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ForwardingRules, DataFileErrors,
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
        long long parsed = 0;
        EXPECT_FALSE(ParseNumber(word, parsed)) << word;
    }
}

TEST(NormalizeWords, FollowsEachWordWithOneBlank) {
    const std::pair<std::string, std::string> cases[] = {
        {"A  B\tC", "A B C "}, {"  lead", "lead "}, {"A:B C", "A "}, {"  \t ", ""}, {"", ""},
    };
    for (const auto& [line, words] : cases)
        EXPECT_EQ(NormalizeWords(line), words) << line;
}

}  // namespace
}  // namespace kuravel
