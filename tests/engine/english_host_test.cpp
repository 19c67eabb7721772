/*
 * Builds short session logs from lists of lines, runs them through test::ScanLog and compares the
 * messages found with the expected ones. Small helpers make the pieces (board header, mail header,
 * editor session, prompt with its answer), and a table joins them into screens with the sender,
 * read flag, privacy and body each should give. One parameterized test runs the whole table with
 * both profiles combined. A separate test loads the English profile alone and checks the fields of
 * a mail header. The constants must stand above the table that uses them, since objects in one
 * source file are initialized in the order they are written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host_profile.h"
#include "host_profile_file.h"
#include "scanned_messages.h"

// The screens of the English build of the next-prev-reply host, read with
// the profiles that a log of it is given by their signatures: every message
// the user read is found, with its body as its author typed it, and nothing
// the user only wrote, replied to or deleted.

namespace kuravel {
namespace {

using test::joined;
using test::Lines;

// Serves both as the frame of a telegram and, in AuthorsRuledLine, as a line of an author's text,
// so the scan cannot drop a line merely because it looks like this.
const std::string kRule(60, '=');
// Ends at the ">" so that a test appends the user's answer directly: kBefore + "n" is the prompt
// answered n, and kBefore alone is the prompt answered with RET.
const std::string kBefore = "[RET]:read  N:next  P:prev  R:reply  +:frwd  -:back  0:end >";
// Differs from kBefore in what RET does: here it goes to the next message, so the text has already
// been shown above this prompt and must end there.
const std::string kAfter = "[RET]:next  P:prev  R:reply  +:frwd  -:back  0:end >";
const std::string kBoardPrompt = "[RET]:read  S:skip  0:end >";
// Opens every log of the table answered with 0; the mail cases then show it again with no answer,
// which is RET and starts the reading.
const std::string kMailMenu = "MAIL ([RET]:Read  L:Set parameters  #:Read by number  0:end)>";
const std::string kMailPrompt = "[RET]:read  0:end >";
const std::string kEdit = "EDIT (S:Send  L:Re-read  C:Add  0:Abort)>";

// Ten characters stand before the number, so a four-digit one fills columns 11 to 14; callers pass
// it already padded, as "0002". The blank line after the dashes is not included, because the
// screens differ in what follows.
Lines boardHeader(std::string_view number, std::string_view sender) {
    return {"Message   " + std::string(number) + " is from: " + std::string(sender),
            "Date: 26/12/20 12:00:00  Board: 02  FREE", "Title:Modems",
            "----------------------------------------"};
}

// Unlike a board header it has no message number, no board and no line of dashes. The sender
// stands as an ID and a name, "TARO Taro", of which the tests expect only "TARO".
Lines mailHeader(std::string_view subject) {
    return {"Private messages from: TARO Taro to: HANAKO Hanako", "Time: 26/12/20 12:03:47",
            "Subj: " + std::string(subject)};
}

// The editor, from its first line to the host's report.
Lines editor(const Lines& typed) {
    return joined(
        {{"Enter your message. Max 1024 bytes and 2000 lines.",
          "To finish, enter \"//\" and hit Return.", "----+----1----+----2----+----3----+----4"},
         typed,
         {"//", kEdit + "S", "Writing...Completed."}});
}

// The empty line inside the text must come back in the body, while the blank line the host prints
// before the text must not.
const Lines kText = {"Hello all,", "", "the new modem works.", "-- USER0002"};

// What one message of the log should give. The body is compared only when read is true, so unread
// messages leave it empty.
struct Expected {
    std::string sender;
    bool read;
    Lines body;  // for a message read
    bool isPrivate = false;
};

// One log and the messages expected from it, in log order. An empty found means that the scan must
// report no message at all, as for a post shown only to be deleted.
struct ScreenCase {
    const char* name;
    Lines log;
    std::vector<Expected> found;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct, so it has to stay in the namespace of ScreenCase.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class EnglishHost : public ::testing::TestWithParam<ScreenCase> {
  protected:
    // Both shipped profiles have a signature in such a log.
    static HostProfile profiles() {
        // KURAVEL_PROFILES_DIR is a macro that must name the folder holding the .kvp files.
        const std::filesystem::path dir(KURAVEL_PROFILES_DIR);
        return HostProfile::combine(std::vector<HostProfile>{
            profiles::LoadHostProfileFile(dir / "next-prev-reply.kvp"),
            profiles::LoadHostProfileFile(dir / "next-prev-reply-english.kvp")});
    }

    test::TempDir dir;
    test::RecordingHost host;
};

TEST_P(EnglishHost, FindsWhatTheUserReadAsItWasWritten) {
    const ScreenCase& c = GetParam();
    const HostProfile profile = profiles();
    // The case's lines stand between an answered mail menu and the main menu. A case that ends
    // with its text, such as ReadingBeforeTheText, therefore also checks that the body stops at
    // the main menu's prompt.
    const std::vector<test::ScannedMessage> found = test::ScanLog(
        dir, host,
        joined(
            {{kMailMenu + "0"}, c.log, {"MAIN (A,C,E,F,H,I,K,M,N,O,P,R,S,T,U,W,X,Y) >g", "LAST"}}),
        &profile);
    // Must be an ASSERT: the loop indexes c.found by the size of found, and would run past its end
    // if the scan found too many.
    ASSERT_EQ(found.size(), c.found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE("message " + std::to_string(i + 1));
        EXPECT_EQ(found[i].header.sender, c.found[i].sender);
        EXPECT_EQ(found[i].header.isPrivate, c.found[i].isPrivate);
        EXPECT_EQ(found[i].read, c.found[i].read);
        if (c.found[i].read) {
            EXPECT_EQ(found[i].body, c.found[i].body);
        }
    }
}

// A post read in the layout with the prompt before each text.
Lines readPost(std::string_view number, std::string_view sender, const Lines& text,
               std::string_view answer = "") {
    // The text follows whatever the answer is. In AnsweredNext the answer "n" alone makes the
    // message unread, although its text stands in the log.
    return joined({boardHeader(number, sender), {"", kBefore + std::string(answer), ""}, text});
}

// In the cases the host repeats the interrupted prompt after this, with a bell character in front.
// The first prompt then looks answered with RET, so only the repeated one tells: "\a" + kBefore +
// "n" leaves the message unread.
const Lines kTelegram = {kRule, "Private message from: CH01 Taro .", "Are you there?", kRule};

// Headers of the user's own writing are expected differently by case: Posting gives an unread
// entry for post 0003 and a second, read one when it is shown later, whereas the header of reply
// 0004 in ReplyAtThePromptBeforeTheText gives none, and the text after the repeated prompt belongs
// to USER0002.
const ScreenCase kScreenCases[] = {
    {"ReadingBeforeTheText", readPost("0002", "USER0002", kText), {{"USER0002", true, kText}}},
    {"ReadingAfterTheText",
     joined({boardHeader("0002", "USER0002"), {""}, kText, {kAfter}}),
     {{"USER0002", true, kText}}},
    {"AnsweredNext", readPost("0002", "USER0002", kText, "n"), {{"USER0002", false, {}}}},
    // Posting: the new post's header, the question and the editor; read
    // later, the post is found as the author typed it.
    {"Posting",
     joined({boardHeader("0003", "USER0100"),
             {"Are you sure? (Y/N/Quit)>Y"},
             editor({"My own post", "Message #0001 was about memory."}),
             {kBoardPrompt},
             readPost("0003", "USER0100", {"My own post", "Message #0001 was about memory."})}),
     {{"USER0100", false, {}},
      {"USER0100", true, {"My own post", "Message #0001 was about memory."}}}},
    {"PostingConfirmAction",
     joined(
         {boardHeader("0003", "USER0100"), {"Confirm your action? (Y/N/Quit)>Y"}, editor({"x"})}),
     {{"USER0100", false, {}}}},
    {"PostingConfirmSubmission",
     joined({boardHeader("0003", "USER0100"),
             {"Confirm your submission? (Y/N/Quit)>Y"},
             editor({"x"})}),
     {{"USER0100", false, {}}}},
    // A reply written at the prompt before the text: the prompt comes
    // again, and the text behind it is the message read.
    {"ReplyAtThePromptBeforeTheText",
     joined({boardHeader("0002", "USER0002"),
             {"", kBefore + "R"},
             boardHeader("0004", "USER0100"),
             editor({"Re: yes, it works"}),
             {"", kBefore, ""},
             kText,
             {kBoardPrompt}}),
     {{"USER0002", true, kText}}},
    // Deleting: the post shown for it is not read.
    {"Deleting",
     joined({{"Enter number to delete. ( ?:list 0:Cancel)>2"},
             boardHeader("0002", "USER0100"),
             {""},
             kText,
             {"Confirm deletion? (Y/N)>Y", "Post deleted."}}),
     {}},
    {"DeletingAnsweredNo",
     joined({{"Enter number to delete. ( ?:list 0:Cancel)>2"},
             boardHeader("0002", "USER0100"),
             {""},
             kText,
             {"Confirm deletion? (Y/N)>N"}}),
     {}},
    {"DeletedPostInTheScan",
     joined({readPost("0001", "USER0002", kText),
             {"         #0002      *** Deleted. ***"},
             readPost("0003", "USER0003", {"Third"})}),
     {{"USER0002", true, kText}, {"USER0003", true, {"Third"}}}},
    // Mail: the three-line header, the mail reader's prompt, the text and
    // the question whether to delete it.
    {"Mail",
     joined({{"You have mail!", kMailMenu},
             mailHeader("Offline meeting on Saturday"),
             {"", kMailPrompt, ""},
             kText,
             {"Confirm deletion? (Y/N)>n", kAfter}}),
     {{"TARO", true, kText, true}}},
    {"MailToSeveral",
     joined({{kMailMenu},
             mailHeader("Meeting"),
             {"Broadcast (to 3 people)", "", kMailPrompt, ""},
             kText,
             {"Confirm deletion? (Y/N)>y", kAfter}}),
     {{"TARO", true, kText, true}}},
    {"MailNotOpened",
     joined({{kMailMenu}, mailHeader("Meeting"), {"", kMailPrompt + "0"}, kText}),
     {{"TARO", false, {}, true}}},
    {"TwoMails",
     joined({{kMailMenu},
             mailHeader("One"),
             {"", kMailPrompt, ""},
             {"first"},
             {"Confirm deletion? (Y/N)>n", kAfter},
             mailHeader("Two"),
             {"", kMailPrompt, ""},
             {"second"},
             {"Confirm deletion? (Y/N)>n", kAfter + "0"}}),
     {{"TARO", true, {"first"}, true}, {"TARO", true, {"second"}, true}}},
    // Telegrams at a prompt decide nothing: the answer behind them does.
    {"TelegramAtTheReadingPromptAnsweredN",
     joined({boardHeader("0002", "USER0002"),
             {"", kBefore},
             kTelegram,
             {"\a" + kBefore + "n", ""},
             kText}),
     {{"USER0002", false, {}}}},
    {"TelegramAtTheReadingPromptAnsweredRet",
     joined(
         {boardHeader("0002", "USER0002"), {"", kBefore}, kTelegram, {"\a" + kBefore, ""}, kText}),
     {{"USER0002", true, kText}}},
    {"TelegramAtTheMailPromptAnswered0",
     joined({{kMailMenu},
             mailHeader("Meeting"),
             {"", kMailPrompt},
             kTelegram,
             {"\a" + kMailPrompt + "0", ""},
             kText}),
     {{"TARO", false, {}, true}}},
    {"TelegramAtTheMailPromptAnsweredRet",
     joined({{kMailMenu},
             mailHeader("Meeting"),
             {"", kMailPrompt},
             kTelegram,
             {"\a" + kMailPrompt, ""},
             kText,
             {"Confirm deletion? (Y/N)>n"}}),
     {{"TARO", true, kText, true}}},
    {"TelegramAfterTheText",
     joined({boardHeader("0002", "USER0002"), {""}, kText, {kAfter}, kTelegram, {"\a" + kAfter}}),
     {{"USER0002", true, kText}}},
    // What authors type stays in their text.
    {"AuthorsMessageLine",
     readPost("0002", "USER0002",
              {"Message #0001 was about memory, this one is about modems.", "More."}),
     {{"USER0002", true, {"Message #0001 was about memory, this one is about modems.", "More."}}}},
    {"AuthorsRuledLine",
     readPost("0002", "USER0002", {"Above", kRule, "Below", "End"}),
     {{"USER0002", true, {"Above", kRule, "Below", "End"}}}},
    {"FullWidthLetterBeforeAnAt",
     readPost("0002", "USER0002", {"\x83\x81\x81\x5b\x83\x8b\x82\xcd\x82\x81\x40"}),
     {{"USER0002", true, {"\x83\x81\x81\x5b\x83\x8b\x82\xcd\x82\x81\x40"}}}},
};

// GoogleTest takes only letters, digits and underscores in these names and needs them unique,
// which binds the name of each new case.
INSTANTIATE_TEST_SUITE_P(Screens, EnglishHost, ::testing::ValuesIn(kScreenCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The mail header's fields stand where the form says.
TEST(EnglishHostMail, HeaderFields) {
    test::TempDir dir;
    test::RecordingHost host;
    const HostProfile profile = profiles::LoadHostProfileFile(
        std::filesystem::path(KURAVEL_PROFILES_DIR) / "next-prev-reply-english.kvp");
    const auto found = test::ScanLog(dir, host,
                                     joined({{kMailMenu},
                                             mailHeader("Re:(12)Re:(9)Offline meeting on Saturday"),
                                             {"", kMailPrompt, ""},
                                             {"text"},
                                             {"Confirm deletion? (Y/N)>n", "LAST"}}),
                                     &profile);
    ASSERT_EQ(found.size(), 1u);
    const MessageHeader& h = found[0].header;
    EXPECT_TRUE(h.isPrivate);
    EXPECT_EQ(h.line, 2);
    EXPECT_EQ(h.sender, "TARO");
    EXPECT_EQ(h.date, "26/12/20 12:03:47");
    // The run of reply marks with their counts, "Re:(12)Re:(9)", is reduced to a single "Re:)" and
    // the rest of the subject is kept.
    EXPECT_EQ(h.subject, "Re:)Offline meeting on Saturday");
    // The mail header shows neither a number nor a board, so both stay 0.
    EXPECT_EQ(h.number, 0);
    EXPECT_EQ(h.board, 0);
}

}  // namespace
}  // namespace kuravel
