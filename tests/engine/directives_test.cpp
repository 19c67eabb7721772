/*
 * Checks how the directive lines at the head of a message body decide whether the message is
 * forwarded, and which of them are kept. Tests write a small log, set up the state `s`, run
 * EvaluateDirectives on the line in hand, then look at its answer, the stored lines, the mail
 * fields and the line left in hand. Two tables drive the bulk of the cases, one for keywords and
 * one for origin lines. `s` holds both inputs and results and lasts through a test, so what one
 * evaluation leaves behind can be seen by the next. The last tests look up destination boards with
 * MapBoard.
 */
#include "directives.h"

#include <gtest/gtest.h>

#include "errors.h"
#include "forwarding_fixture.h"
#include "texts.h"

namespace kuravel {
namespace {

using test::Lines;

// A line as this program writes origin lines: IDs in fields of 8 and the
// board, message number and date in brackets (61 characters).
std::string originLine(std::string src, std::string sender, std::string dst,
                       std::string date = "96/05/12 10:15:00") {
    // resize pads a short ID with blanks and cuts a long one, so the arrow stays in column 24: 6
    // for the marks and blank, 8 + 8 for the IDs, then a blank and the arrow.
    src.resize(8, ' ');
    sender.resize(8, ' ');
    dst.resize(8, ' ');
    return "%%%%% " + src + sender + " > " + dst + " [03 0012 " + date + "]";
}

// Results stay in `s` after evaluate(), so a test can call it again with other name lines or
// another destination and see what is replaced and what survives.
class DirectivesTest : public test::ForwardingTest {
  protected:
    // Evaluates a message on `board` whose body is `body`, followed by a last
    // log line so the log does not end inside the body.
    bool evaluate(const Lines& body, std::int16_t board = 3) {
        Lines lines = body;
        lines.push_back("LAST");
        startAt(lines);
        s.BoardNo = board;
        return EvaluateDirectives(s);
    }

    // Turned into plain strings so that one comparison covers number, order and text of the kept
    // lines.
    Lines stored() const {
        Lines lines;
        for (const auto& line : s.DirectiveLines)
            lines.push_back(line.str());
        return lines;
    }
};

TEST_F(DirectivesTest, OneBodyEvaluatedForTwoDestinations) {
    const Lines body = {
        "%%%%% NETC    USER01   > NETA     [03 0012 96/05/12 10:15:00]",
        "%%%%% area tokyo",
        "%%%%% except netd",
        "Hello",
    };
    // Destination B: addressed by the AREA line, not named by the origin line.
    s.NameLine1 = "JAPAN ";
    s.NameLine2 = "KANTO TOKYO ";
    s.NameLine3 = "SHUTOKEN ";
    s.DestId = "NETB";
    EXPECT_TRUE(evaluate(body));
    // Directives are stored in upper case, while the line left in hand keeps the case of the log.
    EXPECT_EQ(stored(), (Lines{body[0], "%%%%% AREA TOKYO", "%%%%% EXCEPT NETD"}));
    EXPECT_FALSE(s.MailFlag);
    EXPECT_EQ(s.CurLine, "Hello");

    // Destination C: the message came from there; the block ends at once.
    s.NameLine1 = "KANSAI ";
    s.NameLine2 = "KANSAI ";
    s.NameLine3 = "OSAKA ";
    s.DestId = "NETC";
    EXPECT_FALSE(evaluate(body));
    // The three lines kept for NETB are gone: a new evaluation replaces them, and the origin line
    // is stored even when it stops the message.
    EXPECT_EQ(stored(), (Lines{body[0]}));
    EXPECT_EQ(s.CurLine, "%%%%% area tokyo");
}

// One row of the table. Rows are filled by position, so a new field belongs at the end with a
// default, or the rows shift.
struct DirectiveCase {
    const char* name;
    Lines body;
    bool forward;
    // Number of directive lines kept, which can be lower than the number consumed: bare marks are
    // passed over without being stored.
    std::size_t stored;
    std::string curLine;  // the first line not consumed
    std::int16_t board = 3;
    bool openArea = true;  // name lines 1 and 2 equal: addressed without AREA
    bool mail = false;
    std::string mailTo = "";
    std::string mailTo2 = "";
};

// GoogleTest finds this by the type's namespace and prints the name in failure messages instead of
// the raw bytes of the row.
void PrintTo(const DirectiveCase& c, std::ostream* os) {
    *os << c.name;
}

class DirectiveCases : public DirectivesTest,
                       public ::testing::WithParamInterface<DirectiveCase> {};

TEST_P(DirectiveCases, DecideAndStore) {
    const auto& c = GetParam();
    if (!c.openArea)
        s.NameLine1 = "JAPAN ";
    EXPECT_EQ(evaluate(c.body, c.board), c.forward);
    EXPECT_EQ(s.DirectiveCount(), c.stored);
    EXPECT_EQ(s.CurLine, c.curLine);
    EXPECT_EQ(s.MailFlag, c.mail);
    // Without a MAIL line the recipient fields carry no expectation, so they are left unchecked.
    if (c.mail) {
        EXPECT_EQ(s.MailTo, c.mailTo);
        EXPECT_EQ(s.MailTo2, c.mailTo2);
    }
}

// AREA words match up to the end of a name: in "KANTO TOKYO " the word KYO is followed by a blank
// and counts, TOK is not and does not. An empty line before the first directive is skipped, but
// one after it ends the block, so an AREA line behind it no longer addresses the message.
const DirectiveCase kDirectiveCases[] = {
    // private messages and MAIL
    {"PrivateWithoutMail", {"Hi"}, false, 0, "Hi", 0},
    {"PrivateMailTo",
     {"%%%%% mail to netb user02", "Hi"},
     true,
     1,
     "Hi",
     0,
     true,
     true,
     "NETB",
     "USER02"},
    {"MailWithoutTo",
     {"%%%%% MAIL NETB USER02", "Hi"},
     true,
     1,
     "Hi",
     0,
     true,
     true,
     "NETB",
     "USER02"},
    {"MailtoAsOneWord",
     {"%%%%% MAILTO NETB USER02", "Hi"},
     true,
     1,
     "Hi",
     0,
     true,
     true,
     "NETB",
     "USER02"},
    {"MailAlone", {"%%%%% MAIL", "Hi"}, true, 1, "Hi", 0, true, true, "", ""},
    {"LastMailCounts",
     {"%%%%% MAIL NETC X", "%%%%% MAIL TO NETD Y", "Hi"},
     true,
     2,
     "Hi",
     0,
     true,
     true,
     "NETD",
     "Y"},
    {"MailWordsCutToEight",
     {"%%%%% MAIL TO NETBNETBNETB USERUSERUSER", "Hi"},
     true,
     1,
     "Hi",
     0,
     true,
     true,
     "NETBNETB",
     "USERUSER"},
    {"MailOnBoardStillForwarded",
     {"%%%%% MAIL NETC U", "Hi"},
     true,
     1,
     "Hi",
     3,
     true,
     true,
     "NETC",
     "U"},
    // the block
    {"BareMarksNotStored", {"%%%%%", "%%%%%   ", "%%%%%:x", "Hi"}, true, 0, "Hi"},
    {"EmptyLinesBeforeBlockSkipped", {"", "", "%%%%% LOCAL", "Hi"}, false, 1, "Hi"},
    {"EmptyLineEndsBlock", {"%%%%% AREA ALL", "", "%%%%% LOCAL"}, true, 1, "", 3, false},
    {"DirectiveAfterTextIsText", {"Hi", "%%%%% LOCAL"}, true, 0, "Hi"},
    {"NoBody", {}, true, 0, "LAST"},
    // LOCAL, ONLY, EXCEPT
    {"Local", {"%%%%% LOCAL", "Hi"}, false, 1, "Hi"},
    {"LocalStopsBeforeOnly", {"%%%%% LOCAL", "%%%%% ONLY NETB", "Hi"}, false, 1, "%%%%% ONLY NETB"},
    {"OnlyWithoutIds", {"%%%%% ONLY", "Hi"}, false, 1, "Hi"},
    {"OnlyNamingUs", {"%%%%% only netc netb", "Hi"}, true, 1, "Hi"},
    {"OnlyNamingOthers", {"%%%%% ONLY NETC NETD", "Hi"}, false, 1, "Hi"},
    {"OnlyListEndsAtColon", {"%%%%% ONLY: NETB", "Hi"}, false, 1, "Hi"},
    {"OnlyMatchesWholeWord", {"%%%%% ONLY NETBX NET", "Hi"}, false, 1, "Hi"},
    {"ExceptNamingUs", {"%%%%% EXCEPT NETC NETB", "Hi"}, false, 1, "Hi"},
    {"ExceptNamingOthers", {"%%%%% EXCEPT NETC", "Hi"}, true, 1, "Hi"},
    // AREA, with name lines «KANTO TOKYO » and «SHUTOKEN »
    {"NotAddressed", {"Hi"}, false, 0, "Hi", 3, false},
    {"AreaInSecondNameLine", {"%%%%% AREA OSAKA TOKYO", "Hi"}, true, 1, "Hi", 3, false},
    {"AreaInThirdNameLine", {"%%%%% AREA shutoken", "Hi"}, true, 1, "Hi", 3, false},
    {"AreaMatchesNameEnd", {"%%%%% AREA KYO", "Hi"}, true, 1, "Hi", 3, false},
    {"AreaNotNameStart", {"%%%%% AREA TOK", "Hi"}, false, 1, "Hi", 3, false},
    {"AreaAll", {"%%%%% AREA ALL", "Hi"}, true, 1, "Hi", 3, false},
    {"AreaElsewhere", {"%%%%% AREA OSAKA", "Hi"}, false, 1, "Hi", 3, false},
    {"AreaListEndsAtColon", {"%%%%% AREA: TOKYO", "Hi"}, false, 1, "Hi", 3, false},
    {"AreaBehindOtherDirectives",
     {"%%%%% EXCEPT NETC", "%%%%% AREA TOKYO", "Hi"},
     true,
     2,
     "Hi",
     3,
     false},
    {"AreaAfterEmptyLineIsText",
     {"", "%%%%% MAIL", "", "%%%%% AREA ALL"},
     false,
     1,
     "",
     3,
     false,
     true,
     "",
     ""},
};

// The row's name becomes part of the test name, so it must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Directives, DirectiveCases, ::testing::ValuesIn(kDirectiveCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(DirectivesTest, BoardOutsideTheMapReadsNothing) {
    s.DirectiveLines = {FixedString<80>("%%%%% KEPT")};
    s.MailFlag = true;
    EXPECT_FALSE(evaluate({"%%%%% AREA ALL", "Hi"}, 4));
    EXPECT_EQ(s.CurLine, "%%%%% AREA ALL");
    EXPECT_EQ(s.LineNo, 1);
    EXPECT_EQ(stored(), (Lines{"%%%%% KEPT"}));
    EXPECT_TRUE(s.MailFlag);
}

// The filter looks at the source board of entries 0 to BoardMapCount, at
// every place among them, and at nothing else: not at destination boards,
// not at entries behind the count. A message it lets through has its
// directive line read and kept.
TEST_F(DirectivesTest, BoardFilterFindsSourceBoardsAtEveryPlace) {
    // A refused board leaves the stored lines as they were, so without the clear a line from the
    // previous call would pass for a fresh one. The stored line is the sign of passing, not the
    // returned answer.
    auto passes = [&](std::int16_t board) {
        s.DirectiveLines.clear();
        evaluate({"%%%%% AREA ALL", "Hi"}, board);
        return stored() == Lines{"%%%%% AREA ALL"};
    };
    for (int count = 1; count <= 13; ++count) {
        // Entry 0 stands for private messages, which is why board 0 must pass at every count.
        s.BoardMap[0] = {0, 0};
        s.BoardMapCount = static_cast<std::int16_t>(count);
        // Sources run from 101 upwards and destinations from -1 downwards, so no number is on both
        // sides and a match on the wrong side shows.
        for (int i = 1; i <= count; ++i)
            s.BoardMap[i] = {static_cast<std::int16_t>(100 + i), static_cast<std::int16_t>(-i)};
        // With 13 lines this writes index 14, so the map array needs at least 15 entries.
        s.BoardMap[count + 1] = {999, 0};  // behind the count
        for (int i = 1; i <= count; ++i)
            EXPECT_TRUE(passes(static_cast<std::int16_t>(100 + i))) << count << " " << i;
        EXPECT_TRUE(passes(0)) << "entry 0, private messages; " << count;
        EXPECT_FALSE(passes(-1)) << "a destination board; " << count;
        EXPECT_FALSE(passes(999)) << "behind the count; " << count;
        EXPECT_FALSE(passes(100)) << count;
    }
}

TEST_F(DirectivesTest, EveryLineOfALongBlockIsEvaluatedAndKept) {
    Lines body;
    for (int i = 0; i < 150; ++i)
        body.push_back("%%%%% AREA PLACE" + std::to_string(i));
    // Index 150, after PLACE0 to PLACE149, none of which is in the name lines.
    body.push_back("%%%%% AREA TOKYO");
    body.push_back("Hi");
    s.NameLine1 = "JAPAN ";
    ASSERT_TRUE(evaluate(body));  // addressed only by the 151st line
    ASSERT_EQ(s.DirectiveCount(), 151u);
    EXPECT_EQ(s.DirectiveLines[0], "%%%%% AREA PLACE0");
    EXPECT_EQ(s.DirectiveLines[149], "%%%%% AREA PLACE149");
    EXPECT_EQ(s.DirectiveLines[150], "%%%%% AREA TOKYO");

    // Indexes 0 to 139 and this line make 141 stored lines. The block ends here, leaving index 141
    // in hand and the AREA TOKYO line unread.
    body[140] = "%%%%% EXCEPT NETB";
    EXPECT_FALSE(evaluate(body));
    EXPECT_EQ(s.DirectiveCount(), 141u);
    EXPECT_EQ(s.CurLine, "%%%%% AREA PLACE141");
}

TEST_F(DirectivesTest, StoredLinesAreCutToEightyCharacters) {
    const std::string longArea = "%%%%% AREA TOKYO " + std::string(100, 'x');
    EXPECT_TRUE(evaluate({longArea, "Hi"}));
    ASSERT_EQ(s.DirectiveCount(), 1u);
    // The text before the filler has 17 characters, so 63 of the 100 remain: 17 + 63 = 80.
    EXPECT_EQ(s.DirectiveLines[0], "%%%%% AREA TOKYO " + std::string(63, 'X'));
}

// ---- origin lines

enum class Origin { Forward, Stop, BadLine };

// One origin line, what it must lead to, and the source net it is judged against. The destination
// stays NETB from the fixture.
struct OriginCase {
    const char* name;
    std::string line;
    Origin expected;
    std::string sourceId = "NETA";
};

void PrintTo(const OriginCase& c, std::ostream* os) {
    *os << c.name;
}

class OriginCases : public DirectivesTest, public ::testing::WithParamInterface<OriginCase> {};

TEST_P(OriginCases, FormAndNets) {
    const auto& c = GetParam();
    s.SourceId = c.sourceId;
    const Lines body = {"first", "second", c.line, "Hi"};
    startAt(body);
    ReadLogLine(s, s.CurLine);
    ReadLogLine(s, s.CurLine);
    s.BoardNo = 3;
    if (c.expected == Origin::BadLine) {
        try {
            EvaluateDirectives(s);
            ADD_FAILURE() << "no error for a malformed origin line";
        } catch (const RunError& e) {
            EXPECT_EQ(e.exitCode(), ExitCode::kLogOrScript);
            EXPECT_EQ(e.failure(), Failure::kBadOriginLine);
            EXPECT_EQ(e.file(), s.LogFileName);
            EXPECT_EQ(e.line(), 3);
        }
        // After an error there is no answer to compare, and calling EvaluateDirectives again would
        // throw outside the try.
        return;
    }
    EXPECT_EQ(EvaluateDirectives(s), c.expected == Origin::Forward);
    // Kept whether the message goes on or stops.
    EXPECT_EQ(s.DirectiveCount(), 1u);
}

// The source ID counts only where it starts by column 20, so NETA as the addressee, from column
// 26, does not stop a message. The destination ID counts even inside the date; that odd date still
// has 17 characters, so the line keeps its 61. The first arrow must be in column 24, and a
// misspelt keyword is held to the same form, hence the error.
const OriginCase kOriginCases[] = {
    {"FromAnotherNet", originLine("NETC", "USER01", "NETA"), Origin::Forward},
    {"LowerCaseIds", originLine("netc", "user01", "neta"), Origin::Forward},
    {"LeftTheSourceNetBefore", originLine("NETA", "USER01", "NETC"), Origin::Stop},
    {"SourceIdAtColumn20", originLine("NETC", "USERXTA", "NETD"), Origin::Stop, "TA"},
    {"SourceIdAtColumn21", originLine("NETC", "USERXXTA", "NETD"), Origin::Forward, "TA"},
    {"WasOnTheDestination", originLine("NETC", "USER01", "NETB"), Origin::Stop},
    {"DestinationOnlyInTheDate", originLine("NETC", "USER01", "NETD", "NETB5/12 10:15:00"),
     Origin::Stop},
    {"SixtyCharacters", originLine("NETC", "USER01", "NETD", "96/05/12 10:15:0"), Origin::BadLine},
    {"ArrowInColumn23", "%%%%% NETC    USER01  >  NETD     [03 0012 96/05/12 10:15:00]",
     Origin::BadLine},
    {"EarlierArrow", "%%%%% NETC>   USER01   > NETD     [03 0012 96/05/12 10:15:00]",
     Origin::BadLine},
    {"PercentSigns", "%%%%%%%%%%", Origin::BadLine},
    {"MisspeltKeyword", "%%%%% EXCEP NETB", Origin::BadLine},
};

INSTANTIATE_TEST_SUITE_P(Directives, OriginCases, ::testing::ValuesIn(kOriginCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(DirectivesTest, BlockEndedBeforeABadLineIsNoError) {
    // LOCAL settles the answer, so the line of ten percent signs, an error when evaluated as in
    // the table above, is left in hand unread.
    EXPECT_FALSE(evaluate({"%%%%% LOCAL", "%%%%%%%%%%", "Hi"}));
    EXPECT_EQ(s.CurLine, "%%%%%%%%%%");
}

// ---- MapBoard

TEST_F(DirectivesTest, MapBoardTakesTheFirstMatchingLine) {
    // Board 3 is mapped twice, to 7 and to 9, to show that the earlier line wins.
    setBoardMap({{3, 7}, {5, 12}, {3, 9}});
    EXPECT_EQ(MapBoard(s, 3), 7);
    EXPECT_EQ(MapBoard(s, 5), 12);
    EXPECT_EQ(MapBoard(s, 0), 7);  // private messages: the first map line's board
}

TEST_F(DirectivesTest, PrivateBoardWithoutMapLinesIsZero) {
    setBoardMap({{3, 7}});
    s.BoardMapCount = 0;  // a later data file without map lines; entry 1 is stale
    // A 7 here would mean entry 1 was used without looking at the count.
    EXPECT_EQ(MapBoard(s, 0), 0);
}

}  // namespace
}  // namespace kuravel
