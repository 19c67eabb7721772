/*
 * Checks how the directive lines at the head of a message decide whether it is forwarded to one
 * destination. A test sets the fixture's fields, which describe the source, the destination and
 * the board map, then lets evaluate start a log and decide on its message. Three results are
 * compared: the decision itself, the directive lines kept for the forwarded copy, and the
 * scanner's current line, which shows how far the block was read. Fields changed in a test stay
 * changed for its later evaluations.
 */
#include "rules/decision.h"

#include <gtest/gtest.h>

#include "errors.h"
#include "forwarding_fixture.h"

namespace kuravel {
namespace {

using test::Lines;

// A line as this program writes origin lines: IDs in fields of 8 and the
// board, message number and date in brackets (61 characters).
std::string originLine(std::string src, std::string sender, std::string dst,
                       std::string date = "96/05/12 10:15:00") {
    // resize pads a short ID with blanks and cuts a long one to 8, which keeps the later columns
    // in place. The sum is 6 + 8 + 8 + 3 + 8 + 10 for the parts up to the date, 17 for the date
    // and 1 for the bracket, 61 in all.
    src.resize(8, ' ');
    sender.resize(8, ' ');
    dst.resize(8, ' ');
    return "%%%%% " + src + sender + " > " + dst + " [03 0012 " + date + "]";
}

class DecisionTest : public test::ForwardingTest {
  protected:
    // Evaluates a message on `board` whose body is `body`, followed by a last
    // log line so the log does not end inside the body.
    bool evaluate(const Lines& body, std::int16_t board = 3) {
        Lines lines = body;
        lines.push_back("LAST");
        startAt(lines);
        decision = decideBoard(board);
        return decision.fate == Fate::kForwarded;
    }

    Lines stored() const { return keptLines(); }

    Decision decision;
};

TEST_F(DecisionTest, OneBodyEvaluatedForTwoDestinations) {
    const Lines body = {
        "%%%%% NETC    USER01   > NETA     [03 0012 96/05/12 10:15:00]",
        "%%%%% area tokyo",
        "%%%%% except netd",
        "Hello",
    };
    // Destination B: addressed by the AREA line, not named by the origin line.
    fields.nameLine1 = "JAPAN ";
    fields.nameLine2 = "KANTO TOKYO ";
    fields.nameLine3 = "SHUTOKEN ";
    fields.destId = "NETB";
    EXPECT_TRUE(evaluate(body));
    EXPECT_EQ(stored(), (Lines{body[0], "%%%%% AREA TOKYO", "%%%%% EXCEPT NETD"}));
    EXPECT_FALSE(decision.mail.given);
    EXPECT_EQ(current(), "Hello");

    // Destination C: the message came from there; the block ends at once.
    fields.nameLine1 = "KANSAI ";
    fields.nameLine2 = "KANSAI ";
    fields.nameLine3 = "OSAKA ";
    fields.destId = "NETC";
    EXPECT_FALSE(evaluate(body));
    EXPECT_EQ(decision.fate, Fate::kBeenThere);
    EXPECT_EQ(stored(), (Lines{body[0]}));
    EXPECT_EQ(current(), "%%%%% area tokyo");
}

// The rows are filled in member order, so a row that expects mail must also spell out board and
// openArea. mailTo and mailTo2 are compared only where mail is true.
struct DirectiveCase {
    const char* name;
    Lines body;
    bool forward;
    std::size_t stored;
    std::string curLine;  // the first line not consumed
    std::int16_t board = 3;
    bool openArea = true;  // name lines 1 and 2 equal: addressed without AREA
    bool mail = false;
    std::string mailTo = "";
    std::string mailTo2 = "";
};

void PrintTo(const DirectiveCase& c, std::ostream* os) {
    *os << c.name;
}

class DirectiveCases : public DecisionTest, public ::testing::WithParamInterface<DirectiveCase> {};

TEST_P(DirectiveCases, DecideAndStore) {
    const auto& c = GetParam();
    // A first name line that differs from the second takes away the open addressing, so only a
    // fitting AREA line can let the message through.
    if (!c.openArea)
        fields.nameLine1 = "JAPAN ";
    EXPECT_EQ(evaluate(c.body, c.board), c.forward);
    EXPECT_EQ(kept.size(), c.stored);
    EXPECT_EQ(current(), c.curLine);
    EXPECT_EQ(decision.mail.given, c.mail);
    if (c.mail) {
        EXPECT_EQ(decision.mail.net, c.mailTo);
        EXPECT_EQ(decision.mail.user, c.mailTo2);
    }
}

// A private message, board 0, goes out only with a MAIL line; on a board MAIL changes nothing
// about the fate. The block ends at the first line without the marks, at an empty line behind a
// directive, or right after a directive that rules the message out, so in LocalStopsBeforeOnly the
// ONLY line is still unread. ONLY and EXCEPT compare whole IDs, while AREA also takes the end of a
// name: KYO fits TOKYO, TOK does not. A colon ends the list of words, so ONLY: NETB names no one.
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

// GoogleTest builds the test names from these, so each must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Directives, DirectiveCases, ::testing::ValuesIn(kDirectiveCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(DecisionTest, BoardOutsideTheMapReadsNothing) {
    EXPECT_FALSE(evaluate({"%%%%% AREA ALL", "Hi"}, 4));
    EXPECT_EQ(decision.fate, Fate::kBoardNotMapped);
    EXPECT_EQ(current(), "%%%%% AREA ALL");
    EXPECT_EQ(scanner().lineNo(), 1);
    EXPECT_EQ(stored(), Lines{});
    EXPECT_FALSE(decision.mail.given);
}

// The filter looks at the source board of every map line, at every place
// among them, and at nothing else: not at destination boards. A message it
// lets through has its directive line read and kept.
TEST_F(DecisionTest, BoardFilterFindsSourceBoardsAtEveryPlace) {
    // The result of evaluate is ignored on purpose. The kept line alone tells that the filter let
    // the message through, whatever the fate was.
    auto passes = [&](std::int16_t board) {
        evaluate({"%%%%% AREA ALL", "Hi"}, board);
        return stored() == Lines{"%%%%% AREA ALL"};
    };
    for (int count = 1; count <= 13; ++count) {
        fields.boardMap.clear();
        // With count 3 the source boards are 101 to 103 and the destinations -1 to -3. So -1 is in
        // the map but on the wrong side, and 100 lies just below the first source board.
        for (int i = 1; i <= count; ++i)
            fields.boardMap.push_back(
                {static_cast<std::int16_t>(100 + i), static_cast<std::int16_t>(-i)});
        for (int i = 1; i <= count; ++i)
            EXPECT_TRUE(passes(static_cast<std::int16_t>(100 + i))) << count << " " << i;
        EXPECT_TRUE(passes(0)) << "private messages; " << count;
        EXPECT_FALSE(passes(-1)) << "a destination board; " << count;
        EXPECT_FALSE(passes(100)) << count;
    }
}

// More lines than are held in memory: the rest are kept in a temporary file.
TEST_F(DecisionTest, EveryLineOfALongBlockIsEvaluatedAndKept) {
    Lines body;
    // None of the names PLACE0 to PLACE599 is in the destination's name lines, so losing or
    // skipping the last AREA line would change the fate.
    for (int i = 0; i < 600; ++i)
        body.push_back("%%%%% AREA PLACE" + std::to_string(i));
    body.push_back("%%%%% AREA TOKYO");
    body.push_back("Hi");
    fields.nameLine1 = "JAPAN ";
    ASSERT_TRUE(evaluate(body));  // addressed only by the 601st line
    ASSERT_EQ(kept.size(), 601u);
    EXPECT_EQ(kept[0], "%%%%% AREA PLACE0");
    EXPECT_EQ(kept[599], "%%%%% AREA PLACE599");
    EXPECT_EQ(kept[600], "%%%%% AREA TOKYO");
    const Lines all = keptLines();
    ASSERT_EQ(all.size(), 601u);
    EXPECT_EQ(all[300], "%%%%% AREA PLACE300");

    Lines shorter = body;
    // Index 140 is the 141st line. It excludes the destination and ends the block there, so 141
    // lines are kept and the line with index 141 is the first one unread.
    shorter[140] = "%%%%% EXCEPT NETB";
    EXPECT_FALSE(evaluate(shorter));
    EXPECT_EQ(kept.size(), 141u);
    EXPECT_EQ(current(), "%%%%% AREA PLACE141");

    // The same length again with one line changed: a line left over from an earlier evaluation
    // would show at index 400.
    body[400] = "%%%%% AREA OTHER";
    ASSERT_TRUE(evaluate(body));
    ASSERT_EQ(kept.size(), 601u);
    EXPECT_EQ(kept[400], "%%%%% AREA OTHER");
    EXPECT_EQ(kept[401], "%%%%% AREA PLACE401");
}

TEST_F(DecisionTest, StoredLinesAreCutToEightyCharacters) {
    // The text before the x's has 17 characters, so 63 of the 100 remain.
    const std::string longArea = "%%%%% AREA TOKYO " + std::string(100, 'x');
    EXPECT_TRUE(evaluate({longArea, "Hi"}));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], "%%%%% AREA TOKYO " + std::string(63, 'X'));
}

// ---- origin lines

enum class Origin { Forward, Stop, BadLine };

// Only the source ID varies from row to row; the destination is the fixture's NETB.
struct OriginCase {
    const char* name;
    std::string line;
    Origin expected;
    std::string sourceId = "NETA";
};

void PrintTo(const OriginCase& c, std::ostream* os) {
    *os << c.name;
}

class OriginCases : public DecisionTest, public ::testing::WithParamInterface<OriginCase> {};

TEST_P(OriginCases, FormAndNets) {
    const auto& c = GetParam();
    fields.sourceId = c.sourceId;
    // The origin line is the log's third line: its number is in the decision.
    const Lines body = {"", "", c.line, "Hi"};
    startAt(body);
    if (c.expected == Origin::BadLine) {
        // That message alone is not forwarded; the search goes on behind it.
        const Decision d = decideBoard(3);
        EXPECT_EQ(d.fate, Fate::kBadOriginLine);
        EXPECT_EQ(d.faultyLine, 3);
        EXPECT_EQ(current(), "Hi");
        return;
    }
    const Decision d = decideBoard(3);
    EXPECT_EQ(d.fate, c.expected == Origin::Forward ? Fate::kForwarded : Fate::kBeenThere);
    // The origin line is kept in both cases, also where it stops the message.
    EXPECT_EQ(kept.size(), 1u);
}

// With columns counted from 1, the first > must stand in column 24 and the line must have 61
// characters. The source ID stops a message only where it starts no later than column 20: TA in
// USERXTA starts there, in USERXXTA one further on. NETA as the receiving net, in column 26, is
// therefore no hindrance. The destination's ID stops the message even inside the date. A marked
// line that begins with no known keyword is held to the same form, so EXCEP is a bad line.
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

TEST_F(DecisionTest, BlockEndedBeforeABadLineIsNoError) {
    // LOCAL settles the fate before the next line is read, so the malformed line cannot turn it
    // into kBadOriginLine.
    EXPECT_FALSE(evaluate({"%%%%% LOCAL", "%%%%%%%%%%", "Hi"}));
    EXPECT_EQ(decision.fate, Fate::kLocal);
    EXPECT_EQ(current(), "%%%%%%%%%%");
}

// ---- MapBoard

TEST_F(DecisionTest, MapBoardTakesTheFirstMatchingLine) {
    // Board 3 is mapped twice; the first line gives 7, and the later 9 is not reached.
    fields.boardMap = {{3, 7}, {5, 12}, {3, 9}};
    EXPECT_EQ(rules().destinationBoard(3), 7);
    EXPECT_EQ(rules().destinationBoard(5), 12);
    EXPECT_EQ(rules().destinationBoard(0), 7);  // private messages: the first map line's board
}

// With no first map line to take a board from, the answer is 0 and not an error.
TEST_F(DecisionTest, PrivateBoardWithoutMapLinesIsZero) {
    fields.boardMap.clear();
    EXPECT_EQ(rules().destinationBoard(0), 0);
}

}  // namespace
}  // namespace kuravel
