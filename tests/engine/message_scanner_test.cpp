#include "recognition/message_scanner.h"

#include <gtest/gtest.h>

#include "forwarding_fixture.h"
#include "recognition/host_texts.h"

namespace kuravel {
namespace {

using test::atColumn;
using test::Lines;

class MessageScannerTest : public test::ForwardingTest {};

MessageHeader parse(std::string_view line1, std::string_view line2, std::string_view line3) {
    return ParseHeader(LineBuf(line1), LineBuf(line2), LineBuf(line3));
}

TEST_F(MessageScannerTest, HeaderLinesOfOneMessage) {
    startAt({
        "Message   1234 is from: USER0001",
        "date: 96/05/12 21:34:56 board:  5",
        "title:Re:(1230)Meeting notes",
        "----",
        "",
        "[RET]:read  N:next >",
        "",
        "%%%%% AREA TOKYO",
        "Body",
        "LAST",
    });
    const auto found = findNext();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->header.line, 1);
    EXPECT_EQ(found->header.number, 1234);
    EXPECT_EQ(found->header.sender, "USER0001");
    EXPECT_EQ(found->header.date, "96/05/12 21:34:56");
    EXPECT_EQ(found->header.board, 5);
    // The number in the parentheses goes but the closing one stays: "Re:(1230)" becomes "Re:)".
    EXPECT_EQ(found->header.subject, "Re:)Meeting notes");
    EXPECT_EQ(keptLines(), std::vector<std::string>{"%%%%% AREA TOKYO"});
    EXPECT_EQ(current(), "Body");
    EXPECT_EQ(scanner().lineNo(), 9);
}

TEST(HeaderLine, Recognised) {
    // The words "is from: " must not begin before column 15, counted from 1: the seven letters of
    // Message, two blanks, four digits and a blank put them exactly there. GUEST rules a line out
    // even when it stands behind another sender. Capitals matter, and so does the start at column
    // 1.
    const struct {
        std::string line;
        bool header;
    } cases[] = {
        {"Message   1234 is from: USER0001", true},
        {"Message  1234 is from: USER0001", true},  // "is from: " at column 15
        {"Message 1234 is from: USER0001", false},  // at column 14
        {"Message   1234 from USER0001", false},
        {"Message   1234 is from: GUEST", false},
        {"Message   1234 is from: USER0001 (GUEST)", false},
        {"message   1234 is from: USER0001", false},
        {" Message   1234 is from: USER0001", false},
        {"Private Message is from: USER0002", true},
        {"Private Message", false},
        {"Private Message from GUEST", false},
        {"Private Messages is from: USER0002", false},
        {"Private message is from: USER0002", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageScanner::IsHeaderLine(c.line), c.header) << c.line;
}

// ---- the prompt after the header and the answer typed at it

struct PromptCase {
    const char* name;
    Lines afterHeader;  // the lines behind the four header lines
    bool forwarded;
    // Differs from "Body" where the line behind the header is no prompt after all and so is body
    // text itself.
    std::string curLine = "Body";  // where the body copy would begin
};

// gtest finds this overload by argument-dependent lookup and shows the row's name in its messages
// instead of the bytes of the struct.
void PrintTo(const PromptCase& c, std::ostream* os) {
    *os << c.name;
}

class PromptCases : public MessageScannerTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PromptCases, DecideWhetherTheMessageWasRead) {
    const auto& c = GetParam();
    const Lines header = {"Message   1234 is from: USER0001", "date: 96/05/12 21:34:56 board:  5",
                          "title:Subject", "----"};
    // Two more lines follow the case, because a message whose first body line is the last line of
    // the log is not reported at all.
    startAt(test::joined({header, c.afterHeader, {"MAIN (A,C,E,F,H,J) :", "LAST"}}));
    EXPECT_EQ(findNext().has_value(), c.forwarded);
    // Without a forwarded message the search has run on past this one, so the current line says
    // nothing about the case.
    if (c.forwarded) {
        EXPECT_EQ(current(), c.curLine);
    }
}

const std::string kRead = std::string(texts::kReadPrompt);
const std::string kSeparator(60, '=');

const PromptCase kPromptCases[] = {
    {"EmptyAnswer", {"", kRead + " >", "", "Body"}, true},
    {"AnswerN", {kRead + " >n", "", "Body"}, false},
    {"AnswerY", {kRead + " >y", "", "Body"}, true},
    {"AnswerUpperY", {kRead + " >Y", "", "Body"}, true},
    {"FirstCharacterOnly", {kRead + " >yes", "", "Body"}, true},
    {"OtherAnswer", {kRead + " >1", "", "Body"}, false},
    {"PromptWithoutArrow", {kRead, "Body"}, true},
    {"EmptyLinesBeforePrompt", {"", "", kRead + " >n", "", "Body"}, false},
    {"LastOfTwoPromptsCountsY", {kRead + " >n", kRead + " >y", "", "Body"}, true},
    {"LastOfTwoPromptsCountsN", {kRead + " >y", kRead + " >n", "", "Body"}, false},
    {"EchoLinePassedOver", {kRead + " >y", "  <n>n", "", "Body"}, true},
    {"DeleteQuestionPassedOver",
     {kRead + " >y", std::string(texts::kDeleteQuestion) + " (Y/N) >n", "", "Body"},
     true},
    {"LineAfterEchoIsAPrompt", {kRead + " >y", "  <y", "more >n", "", "Body"}, false},
    {"ConfirmPrompt", {std::string(texts::kConfirmPrompt) + "Q) >y", "", "Body"}, false},
    {"EnterMessagePrompt", {std::string(texts::kEnterMessagePrompt) + " >", "", "Body"}, false},
    {"DeletePrompt", {std::string(texts::kDeletePrompt) + " >y", "", "Body"}, false},
    {"NoPrompt", {"", "Body"}, true},
    {"PromptTextLaterInLine", {"x" + kRead + " >n", "Body"}, true, "x" + kRead + " >n"},
    // A telegram breaks the prompt's line; the host then prints the prompt
    // again (after a BEL), and the answer typed there decides.
    {"TelegramAtThePromptAnswerN",
     {kRead + "  P:prev >", kSeparator, "Private message from: CH01 Taro .", "Hi", kSeparator,
      "\a" + kRead + "  P:prev >n", "", "Body"},
     false},
    {"TelegramAtThePromptAnswerRet",
     {kRead + "  P:prev >", kSeparator, "Telegram", kSeparator, "\a" + kRead + "  P:prev >", "",
      "Body"},
     true},
    {"TelegramWithoutClosingLine",
     {kRead + " >", kSeparator, "a", "b", "c", kRead + " >n", "", "Body"},
     false},
};

// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(MessageScanner, PromptCases, ::testing::ValuesIn(kPromptCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MessageScannerTest, AnswerIsTakenAfterTheFirstArrow) {
    // Answered at prompts behind a header: "x>" gives an empty answer,
    // "a>b>c" the "b" behind its first arrow.
    const Lines header = {"Message   1234 is from: USER0001", "date: 96/05/12 21:34:56 board:  5",
                          "title:Subject", "----"};
    const std::string prompt(texts::kReadPrompt);
    startAt(test::joined({header, {prompt + " a>b>c", "x>", "", "after", "LAST"}}));
    // nextMessage also returns a message that was not read, with read set to false, where findNext
    // goes on to the next one.
    auto found = scanner().nextMessage();
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->read);
    EXPECT_EQ(current(), "after");  // the empty line behind the prompts is passed over
    // Without the "x>" line the "b" decides, and it is neither empty nor y.
    startAt(test::joined({header, {prompt + " a>b>c", "", "after", "LAST"}}));
    found = scanner().nextMessage();
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->read);
}

TEST_F(MessageScannerTest, UnreadMessageIsPassedOverToTheNext) {
    // The first message is answered with n, so its text must not be taken for a body, and the
    // search has to find the second header by itself.
    startAt(test::joined({
        test::boardMessage("0001", "USER0001", "5", "First", {"skipped text"}, "n"),
        test::boardMessage("0002", "USER0002", "5", "Second", {"Body"}),
        {"LAST"},
    }));
    const auto found = findNext();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->header.number, 2);
    EXPECT_EQ(found->header.subject, "Second");
    EXPECT_EQ(current(), "Body");
}

TEST_F(MessageScannerTest, PromptRulesOutMessageWhateverItsDirectives) {
    startAt(test::joined({
        {"Message   0001 is from: USER0001", "date: 96/05/12 21:34:56 board:  5", "title:X",
         "----"},
        {std::string(texts::kConfirmPrompt) + "Q)", "%%%%% ONLY NETB", "%%%%% AREA ALL", "Body"},
        {"LAST"},
    }));
    EXPECT_FALSE(findNext());
}

// ---- header fields

struct HeaderCase {
    const char* name;
    std::string line1, line2, line3;
    std::int16_t msgNo;
    std::string sender;
    std::int16_t board;
    std::string date;
    std::string subject;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.name;
}

class HeaderCases : public MessageScannerTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderCases, Fields) {
    const auto& c = GetParam();
    const MessageHeader header = parse(c.line1, c.line2, c.line3);
    EXPECT_EQ(header.number, c.msgNo);
    EXPECT_EQ(header.sender, c.sender);
    EXPECT_EQ(header.board, c.board);
    EXPECT_EQ(header.date, c.date);
    EXPECT_EQ(header.subject, c.subject);
}

// This string and kDate must be defined before kHeaderCases, which copies them while it is
// initialised.
const std::string kMsg = "Message   1234 is from: USER0001";
const std::string kDate = "date: 96/05/12 21:34:56 board:  5";

const HeaderCase kHeaderCases[] = {
    {"Board", kMsg, kDate, "title:Notes", 1234, "USER0001", 5, "96/05/12 21:34:56", "Notes"},
    {"Private", "Private Message is from: USER0002", kDate, "title:Hi", 0, "USER0002", 0,
     "96/05/12 21:34:56", "Hi"},
    {"SenderCutToEight", "Message   1234 is from: USER00012345", kDate, "title:", 1234, "USER0001",
     5, "96/05/12 21:34:56", ""},
    {"SenderEndsAtColon", "Message   1234 is from: SYS:OP", kDate, "title:", 1234, "SYS", 5,
     "96/05/12 21:34:56", ""},
    {"ShortSecondLine", kMsg, "date: 96/", "", 1234, "USER0001", 0, "96/", ""},
    {"SecondLineOfFive", kMsg, "date:", "title", 1234, "USER0001", 0, "", ""},
    {"LongSubjectCut", kMsg, kDate, "title:" + std::string(90, 's'), 1234, "USER0001", 5,
     "96/05/12 21:34:56", std::string(80, 's')},
    {"SubjectWithBlanks", kMsg, kDate, "title:  two  words", 1234, "USER0001", 5,
     "96/05/12 21:34:56", "  two  words"},
};

INSTANTIATE_TEST_SUITE_P(MessageScanner, HeaderCases, ::testing::ValuesIn(kHeaderCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MessageScannerTest, NumberWords) {
    // A sign may come first, then $ for hexadecimal; any other character among the digits makes
    // the whole word 0. A value that fits 32 signed bits keeps its low 16 bits as a signed number:
    // 40000 - 65536 = -25536. Beyond that range the result is 0. The rows -2147483649 and
    // 99999999999999999999 prove it, since their low 16 bits would give -1, whereas those of
    // 2147483648 are 0 anyway.
    const struct {
        std::string word;
        std::int16_t value;
    } cases[] = {
        {"0012", 12},
        {"-5", -5},
        {"+7", 7},
        {"$1F", 31},
        {"$1f", 31},
        {"-$10", -16},
        {"12a", 0},
        {"#12", 0},
        {"$", 0},
        {"-", 0},
        {"1-2", 0},
        {"$G", 0},
        {"32767", 32767},
        {"32768", -32768},
        {"40000", -25536},
        {"65537", 1},
        {"-32769", 32767},
        {"$FFFF", -1},
        {"999999999", -13825},   // the longest plain number, and the shortest
        {"1000000000", -13824},  // one that needs the range test
        {"2147483647", -1},
        {"2147483648", 0},
        {"-2147483648", 0},
        {"-2147483649", 0},
        {"99999999999999999999", 0},
    };
    for (const auto& c : cases) {
        const MessageHeader header =
            parse("Message   " + c.word + " is from: USER0001",
                  atColumn(33, c.word, "date: 96/05/12 21:34:56 board:"), "title:");
        EXPECT_EQ(header.number, c.value) << c.word;
        EXPECT_EQ(header.board, c.value) << c.word;
    }
    // A number that cannot be read and a board that is not there both give 0 and no error.
    const MessageHeader header = parse("Message   :1234 is from: USER0001",
                                       "date: 96/05/12 21:34:56",  // ends before column 33
                                       "title:");
    EXPECT_EQ(header.number, 0);
    EXPECT_EQ(header.board, 0);
}

TEST_F(MessageScannerTest, ReplyPrefixes) {
    // In a subject that starts with "Re:", the text up to the closing parenthesis shrinks to
    // "Re:)", even if it is no number: "Re: notes (old) end" becomes "Re:) end". Repeated prefixes
    // shrink to one, and "Re:(1)Re:Hi" leaves "Re:Hi", because the second prefix has no
    // parenthesis. The two long rows have exactly 80 characters before they shrink, the most a
    // subject keeps.
    const struct {
        std::string subject, result;
    } cases[] = {
        {"Re:(12)Re:(9)Meeting", "Re:)Meeting"},
        {"Re:Meeting", "Re:Meeting"},
        {"Re:(1)Re:Hi", "Re:Hi"},
        {"Re: notes (old) end", "Re:) end"},
        {"Meeting (Re:)", "Meeting (Re:)"},
        {"Re:)", "Re:)"},
        {"Re:(1)", "Re:)"},
        {"re:(1)Hi", "re:(1)Hi"},
        {"Re:(1)" + std::string(74, 'x'), "Re:)" + std::string(74, 'x')},
        {"Re:(1)Re:(2)" + std::string(68, 'x'), "Re:)" + std::string(68, 'x')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse(kMsg, kDate, "title:" + c.subject).subject, c.result) << c.subject;
}

// ---- host output that ends a body

TEST_F(MessageScannerTest, EndOfMessage) {
    using namespace texts;
    const std::string zero = "0";
    // This check is wider than IsHeaderLine: a GUEST header and "Private Messages" end a body
    // although neither starts a message to forward. The menu text counts at column 67 exactly, not
    // one column to either side. "CH1>" and "CH2:" end a body, "CH12>" does not.
    const struct {
        std::string line;
        bool ends;
    } cases[] = {
        {"Message ", true},
        {"Message   1234 is from: GUEST", true},
        {"Messages", false},
        {"Private Message", true},
        {"Private Messages", true},
        {"Private", false},
        {atColumn(67, kEndMainMenu), true},
        {atColumn(66, kEndMainMenu), false},
        {atColumn(68, kEndMainMenu), false},
        {atColumn(67, kEndMainMenu, "x / main menu"), false},  // found first at column 3
        {"*CH01*", true},
        {"*CH01* chat", true},
        {"*CH", false},
        {"*CH01-", false},
        {"MAIN (A,C,E,F,H,J,...) :", true},
        {"MAIN (A,C,D,E,F,G) :", true},
        {"MAIN (A,C,E,F,", false},
        {"READ (R,I,S,L,Q) :", true},
        {std::string(kEndWhichNumber) + " >", true},
        {std::string(kEndDeleteQuestion), true},
        {"CH1>", true},
        {"CH2:", true},
        {"CH1> hello", true},
        {"CH12>", false},
        {"CH", false},
        {"CH1", false},
        {std::string(kEndUserPromptRead) + " >", true},
        {std::string(kEndUserPromptNext) + " >", true},
        {"[RET]:read  N:next >", false},
        {"Hello", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const LineBuf line(c.line);
        EXPECT_EQ(MessageScanner::IsEndOfBody(PaddedLine::inBuffer(line)), c.ends) << c.line;
    }
}

// The test looks at the bytes of the footer's place and the first byte also
// behind a shorter line; what a longer line left there must not count.
TEST_F(MessageScannerTest, EndOfMessageLooksOnlyAtTheLineItself) {
    using namespace texts;
    for (const std::string& before :
         {atColumn(67, kEndMainMenu, "Message "), std::string("Message   1 is from: A")}) {
        // "M" shows the danger best: if the buffer still holds "essage " behind it, the bytes
        // together read "Message ". The 70 x cover columns 1 to 70 and so overwrite the beginning
        // of the menu text at column 67.
        for (const std::string& after :
             {std::string(), std::string("M"), std::string("Hello"), std::string(70, 'x')}) {
            // Both texts have to go through the same buffer, since a fresh one would hold nothing
            // of the longer line. The first check makes sure that the longer line did count.
            LineBuf line(before);
            ASSERT_TRUE(MessageScanner::IsEndOfBody(PaddedLine::inBuffer(line))) << before;
            line = after;
            EXPECT_FALSE(MessageScanner::IsEndOfBody(PaddedLine::inBuffer(line)))
                << before << " / " << after;
        }
    }
}

TEST_F(MessageScannerTest, EndOfMessageReportsFromColumn49) {
    using namespace texts;
    // A report ends a body if the line begins with 0 and the text is first found at column 49 or
    // later. Column 48 is one too early, and a second copy at column 49 does not help when the
    // first stands at column 2.
    for (std::string_view report :
         {kEndSearchDone, kEndNoUnread, kEndNoMessages, kEndSearching, kEndSkipJa, kEndSkip}) {
        const std::string text(report);
        auto ends = [](const std::string& lineText) {
            const LineBuf line(lineText);
            return MessageScanner::IsEndOfBody(PaddedLine::inBuffer(line));
        };
        EXPECT_TRUE(ends(atColumn(49, text, "0"))) << text;
        EXPECT_TRUE(ends(atColumn(60, text, "0 board"))) << text;
        EXPECT_FALSE(ends(atColumn(48, text, "0"))) << text;
        EXPECT_FALSE(ends(atColumn(49, text, "1"))) << text;
        EXPECT_FALSE(ends(atColumn(49, text, "0" + text))) << text;  // found first at column 2
    }
}

// ---- where the log ends

TEST_F(MessageScannerTest, NothingIsReportedAtTheEndOfTheLog) {
    const Lines header = {"Message   1234 is from: USER0001", "date: 96/05/12 21:34:56 board:  5",
                          "title:Subject", "----"};
    // In each row the log runs out before a message is complete, or holds none. A header with a
    // single body line is not enough if that line is the last, which is why other logs here close
    // with LAST.
    const struct {
        const char* name;
        Lines lines;
    } cases[] = {
        {"HeaderThenEmptyLines", test::joined({header, {"", "", ""}})},
        {"OnlyBodyLineIsLast", test::joined({header, {"", "Body"}})},
        {"DirectivesRunToTheEnd", test::joined({header, {"%%%%% AREA ALL", "%%%%% AREA ALL"}})},
        {"HeaderIsLastLine", {"text", header[0]}},
        {"NoHeader", {"text", "more text"}},
    };
    for (const auto& c : cases) {
        startAt(c.lines);
        EXPECT_FALSE(findNext()) << c.name;
        EXPECT_TRUE(scanner().atEnd()) << c.name;
    }
}

TEST_F(MessageScannerTest, GuestHeaderIsPassedOver) {
    // The GUEST line fails as a header, so the text behind it is passed over until the next one.
    // The private message has no prompt and counts as read; its directive is taken before the
    // body, which leaves the scan on "Mail body".
    startAt(test::joined({
        test::boardMessage("0001", "GUEST", "5", "From a guest", {"Guest body"}),
        {"Private Message is from: USER0002", "date: 96/05/13 08:02:10", "title:Q", "----", "",
         "%%%%% MAIL TO NETB USER0500", "Mail body", "LAST"},
    }));
    const auto found = findNext();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->header.sender, "USER0002");
    EXPECT_EQ(found->header.number, 0);
    EXPECT_EQ(found->header.board, 0);
    EXPECT_EQ(current(), "Mail body");
}

}  // namespace
}  // namespace kuravel
