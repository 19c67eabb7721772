/*
 * Checks how ForwardingRules::Load turns a data file into name lines, IDs, a board map and mail
 * options, and which RunError it throws for a file it rejects. Tests join a list of lines with
 * crlfLines and hand the bytes to the fixture's load, which writes a real file and keeps the
 * parsed result in rules. The error suites run one body over a table of cases. The last two tests
 * call ParseNumber and NormalizeWords directly, without a file.
 */
#include "rules/forwarding_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "errors.h"
#include "test_support.h"
#include "utf8_to_cp932.h"

namespace kuravel {
namespace {

std::string crlfLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// count must not be negative: the cast would turn it into a huge size.
std::vector<std::string> repeated(int count, const std::string& line) {
    return std::vector<std::string>(static_cast<std::size_t>(count), line);
}

// The left list is taken by value, so kHead stays unchanged and a chain of + appends in file
// order. A braced list cannot be an operand of +, so callers spell out
// std::vector<std::string>{...}.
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
    // Can be called twice in one test, as emplace replaces the earlier rules. Load runs before
    // emplace touches the optional, so when it throws, rules keeps its former state.
    void load(const std::string& bytes) {
        test::writeFile(path, bytes);
        rules.emplace(ForwardingRules::Load(path));
    }

    // Must be declared before path, whose initializer calls dir.file.
    test::TempDir dir;
    std::string path = dir.file("test.KVD");
    std::optional<ForwardingRules> rules;
};

// Comment, empty and blanks-only lines take no slot, so the data lines before the map are three
// names, three IDs and one unused line. That unused line reads like a map row: a map started one
// line early would have three rows, not two.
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

    // Name lines get one blank after each word. The IDs below are instead cut to 8 bytes and keep
    // leading blanks, as "  AB" shows.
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

TEST_F(ForwardingRulesTest, AFileThatEndsAfterTheNetIdsLeavesTheRestEmpty) {
    // This load fills the map and the mail options, so the zero sizes checked after the second
    // load also show that nothing carries over.
    load(crlfLines(kHead + std::vector<std::string>{"1 2", "99", "opt"}));
    load(crlfLines({"A", "A", "", "B", "NETA", "NETB"}));
    EXPECT_EQ(rules->nameLine1(), "A ");
    EXPECT_EQ(rules->nameLine3(), "B ");
    EXPECT_EQ(rules->sourceId(), "NETA");
    EXPECT_EQ(rules->destId(), "NETB");
    EXPECT_EQ(rules->mailId(), "");
    EXPECT_EQ(rules->boardMap().size(), 0u);
    EXPECT_TRUE(rules->passesBoardFilter(0));  // private messages
    EXPECT_EQ(rules->mailOptions().size(), 0u);
}

// Without its net IDs a data file protects nothing: origin lines would name
// no net. The error names the line that is missing or holds only blanks.
struct MissingIdCase {
    // Becomes part of the test name, so it must be unique in its table and hold only letters,
    // digits and underscores.
    const char* name;
    std::string bytes;
    Failure failure;
    int lineNo;  // 0: the file ends before it
    // GoogleTest finds this through argument-dependent lookup and prints the short name in place
    // of the struct's bytes.
    friend void PrintTo(const MissingIdCase& c, std::ostream* os) { *os << c.name; }
};

class MissingNetIds : public ForwardingRulesTest,
                      public ::testing::WithParamInterface<MissingIdCase> {};

TEST_P(MissingNetIds, AreADataFileError) {
    try {
        load(GetParam().bytes);
        FAIL() << "no error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.failure(), GetParam().failure);
        EXPECT_EQ(e.line(), GetParam().lineNo);
        EXPECT_EQ(e.file(), path);
        EXPECT_EQ(e.exitCode(), ExitCode::kDataFile);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ForwardingRules, MissingNetIds,
    ::testing::Values(
        MissingIdCase{"empty_file", "", Failure::kSourceNetIdMissing, 0},
        MissingIdCase{"comments_only", "; a\r\n\r\n; b\r\n", Failure::kSourceNetIdMissing, 0},
        MissingIdCase{"names_only", crlfLines({"A", "A", "B"}), Failure::kSourceNetIdMissing, 0},
        MissingIdCase{"no_destination", crlfLines({"A", "A", "B", "NETA"}),
                      Failure::kDestNetIdMissing, 0},
        // A line of blanks is no data line; a long one cut to 8 blanks is.
        MissingIdCase{"source_of_blanks",
                      crlfLines({"A", "A", "B", std::string(9, ' ') + "X", "NETB"}),
                      Failure::kSourceNetIdMissing, 4},
        MissingIdCase{"destination_of_blanks",
                      crlfLines({"A", "A", "B", "; ids", "NETA", std::string(12, ' ') + "NETB"}),
                      Failure::kDestNetIdMissing, 6},
        // Without line ends the file is one line: names only.
        MissingIdCase{"one_line", "A\x1a\r\nA\r\nB\r\nNETA\r\nNETB\r\n",
                      Failure::kSourceNetIdMissing, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// The same rules whatever editor wrote the file: LF line ends, UTF-8 with or
// without its mark, CR LF in Shift-JIS.
TEST_F(ForwardingRulesTest, LinuxLineEndsAndUtf8LoadAsShiftJisDoes) {
    const std::string sjisName = "\x93\x8c\x8b\x9e";  // 東京
    const std::string utf8Name = "\xe6\x9d\xb1\xe4\xba\xac";
    // Only the bytes of the name and the line end differ between calls. The name stands in the
    // first and third lines, which feed nameLine1 and nameLine3.
    auto lines = [](const std::string& name, const char* end) {
        std::string text;
        for (const std::string& line :
             std::vector<std::string>{"kanto " + name, "kanto", name + " ; names", "neta", "netb",
                                      "none", "-", "3 12", "99", "user01 netc"})
            text += line + end;
        return text;
    };
    codec::Utf8ToCp932 utf8;
    load(lines(sjisName, "\r\n"));
    const ForwardingRules expected = *rules;
    // The converter is passed for the Shift-JIS bytes too, and they must load as they did without
    // one, so the encoding has to be judged from the bytes and not from the argument.
    for (const std::string& bytes :
         {lines(sjisName, "\n"), lines(utf8Name, "\n"), "\xef\xbb\xbf" + lines(utf8Name, "\r\n")}) {
        test::writeFile(path, bytes);
        const ForwardingRules loaded = ForwardingRules::Load(path, &utf8);
        EXPECT_EQ(loaded.nameLine1(), expected.nameLine1());
        EXPECT_EQ(loaded.nameLine3(), expected.nameLine3());
        EXPECT_EQ(loaded.sourceId(), "NETA");
        EXPECT_EQ(loaded.destId(), "NETB");
        EXPECT_EQ(loaded.mailId(), "NONE");
        ASSERT_EQ(loaded.boardMap().size(), 1u);
        EXPECT_EQ(loaded.boardMap()[0].destBoard, 12);
        ASSERT_EQ(loaded.mailOptions().size(), 1u);
        EXPECT_EQ(loaded.mailOptions()[0], expected.mailOptions()[0]);
    }
    EXPECT_EQ(expected.encoding(), TextEncoding::kShiftJis);
}

TEST_F(ForwardingRulesTest, WithoutA99LineTheBoardMapRunsToTheEnd) {
    load(crlfLines(kHead + std::vector<std::string>{"1 2", "3 4"}));
    EXPECT_EQ(rules->boardMap().size(), 2u);
    EXPECT_EQ(rules->mailOptions().size(), 0u);
}

// Both tables are exactly full: 89 rows plus the one with the 16-bit limits make 90, and 20
// options follow the 99 line. One more of either is an error in DataFileErrors.
TEST_F(ForwardingRulesTest, TablesHold90MapLinesAnd20MailOptions) {
    load(crlfLines(kHead + repeated(89, "1 2") + std::vector<std::string>{"-32768 32767", "99"} +
                   repeated(20, "opt")));
    EXPECT_EQ(rules->boardMap().size(), 90u);
    EXPECT_EQ(rules->boardMap()[89].sourceBoard, -32768);
    EXPECT_EQ(rules->boardMap()[89].destBoard, 32767);
    EXPECT_EQ(rules->mailOptions().size(), 20u);
}

TEST_F(ForwardingRulesTest, AMissingFileIsReportedWithItsPath) {
    // Names a file that is not written. Load is called directly below because the fixture's load
    // would create it.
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

class DataFileErrors : public ForwardingRulesTest,
                       public ::testing::WithParamInterface<ErrorCase> {};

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
    // Leading zeros do not mean octal, and a sign goes before the dollar: -$10 is -16. 99999 is
    // valid here, so the 16-bit limit on boards belongs to loading, not to this parser.
    const std::pair<const char*, long long> valid[] = {
        {"0012", 12}, {"-5", -5},    {"+7", 7},        {"$1F", 31},
        {"$1f", 31},  {"-$10", -16}, {"99999", 99999}, {"-9223372036854775808", INT64_MIN},
    };
    for (const auto& [word, value] : valid) {
        long long parsed = 0;
        EXPECT_TRUE(ParseNumber(word, parsed)) << word;
        EXPECT_EQ(parsed, value) << word;
    }
    // The whole word must be a number, so 12a fails although it starts with one. The last word is
    // one above the 64-bit maximum. What parsed holds after a failure is not checked.
    for (const char* word :
         {"", "+", "-", "$", "12a", "#12", "1 2", "$G", "1$", "--1", "9223372036854775808"}) {
        long long parsed = 0;
        EXPECT_FALSE(ParseNumber(word, parsed)) << word;
    }
}

TEST(NormalizeWords, FollowsEachWordWithOneBlank) {
    // A colon cuts the rest of the line, so "A:B C" gives "A ". Case is kept ("lead" stays lower
    // case), so the upper-casing seen in loaded rules is a separate step.
    const std::pair<std::string, std::string> cases[] = {
        {"A  B\tC", "A B C "}, {"  lead", "lead "}, {"A:B C", "A "}, {"  \t ", ""}, {"", ""},
    };
    for (const auto& [line, words] : cases)
        EXPECT_EQ(NormalizeWords(line), words) << line;
}

}  // namespace
}  // namespace kuravel
