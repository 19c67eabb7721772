/*
 * Checks the rules of a host profile: how its text is parsed, which log lines end a body, and what
 * a prompt line with its typed answer decides. The tables hold UTF-8 texts that sj turns into
 * Shift-JIS; profileOf puts a signature line in front and parses the result, and endsBody or
 * matchPrompt is then asked about one log line. Faulty profiles must throw a HostProfileError that
 * names the file and, where one line is to blame, its number. Later tests cover header forms,
 * combined profiles, both encodings and a shipped profile.
 */
#include "host_profile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "cp932.h"
#include "errors.h"
#include "host_profile_file.h"
#include "scanned_messages.h"
#include "test_support.h"

namespace kuravel {
namespace {

// Test texts are written in UTF-8 and used as the Shift-JIS the parser takes.
// Control bytes (a typed BS or DEL) are kept as they are: the converter maps
// DEL to another byte.
std::string sj(std::string_view utf8) {
    std::string out;
    while (!utf8.empty()) {
        std::size_t n = 0;
        // The cast keeps bytes from 0x80 up in the run: as a signed char they would be negative
        // and pass for control bytes, which would split a UTF-8 character.
        while (n < utf8.size() && static_cast<unsigned char>(utf8[n]) >= 0x20 && utf8[n] != '\x7f')
            ++n;
        std::optional<std::string> sjis = codec::cp932FromUtf8(utf8.substr(0, n));
        // A text that cannot be converted fails the test here, and the loop goes on with an empty
        // piece; a fatal ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(sjis.has_value()) << utf8;
        out += sjis.value_or("");
        // Copies the control byte that stopped the run and steps over it. Each turn thus takes at
        // least one byte, even when the text starts with a control byte and the run is empty, so
        // the loop ends.
        if (n < utf8.size())
            out += utf8[n++];
        utf8.remove_prefix(n);
    }
    return out;
}

constexpr std::string_view kSignature = "signature begins \"SIG\"\n";

// A test name from a case's description: its letters and digits.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& param) {
    std::string name;
    for (const char* c = param.param.what; *c != '\0'; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    // The index keeps names apart when two descriptions differ just in signs that become
    // underscores; GoogleTest demands unique names. The first end case becomes
    // 0_begins__the_text_and_more.
    return std::to_string(param.index) + "_" + name;
}

HostProfile profileOf(std::string_view utf8Lines) {
    return ParseHostProfile(sj(std::string(kSignature) + std::string(utf8Lines)), "test.kvp",
                            "test");
}

// ------------------------------------------------------- end lines

struct EndCase {
    const char* what;
    const char* rule;  // a profile line, UTF-8
    const char* line;  // a log line, UTF-8
    bool ends;
};

class EndLine : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndLine, EndsTheBodyOnlyWhereItsTextStands) {
    const EndCase& c = GetParam();
    const HostProfile profile = profileOf(c.rule);
    // Rule and log line go through the same conversion, so column numbers and character limits are
    // tested on Shift-JIS bytes, where a Japanese character such as 表 takes two.
    EXPECT_EQ(profile.endsBody(sj(c.line)), c.ends) << c.rule << "\n" << c.line;
}

// The case tables keep bare pointers into these strings, so the strings must live as long as the
// tables and stand above them: objects of one source file are initialized in the order of their
// definitions. A temporary string in the table would leave a dangling pointer.
const std::string kLongAs(250, 'a');
const std::string kLongDigits(250, '1');

std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// As many {any} as a text may hold, each before an "a": tried one way after
// another, a 255-byte line of "a" would take longer than the run.
const std::string kMostAnyRule = "end line \"" + repeated("{any}a", 32) + "b\"";
// The counterpart that succeeds: with each {any} empty, the 32 letters match the first 32 bytes of
// the line, and begins allows the rest.
const std::string kMostAnyRuleMatching = "end begins \"" + repeated("{any}a", 32) + "\"";
const std::string kLineOfAs(255, 'a');

// Several cases turn on bytes. In "ab表menu" the character fills columns 3 and 4, so menu stands at
// column 5. The second byte of 表 is 5C, a backslash: if {any} could stop after the first byte,
// "a表b" would match a text ending in backslash and b. Likewise "ａ@x" is 82 81 40 78, where 81 40
// looks like a full-width space but straddles two characters. For "{digits}0" on "1200", {digits}
// first covers all four digits, then gives the last one back.
const EndCase kEndCases[] = {
    {"begins: the text and more", R"(end begins "[RET]:next  P:prev")", "[RET]:next  P:prev >n",
     true},
    {"begins: the text alone", R"(end begins "[RET]:next  P:prev")", "[RET]:next  P:prev", true},
    {"begins: one blank less", R"(end begins "[RET]:next  P:prev")", "[RET]:next P:prev", false},
    {"begins: not at the start", R"(end begins "[RET]:next")", " [RET]:next", false},
    {"begins: letter case counts", R"(end begins "MAIL (")", "mail (", false},
    {"line: exactly", R"(end line "//")", "//", true},
    {"line: an author's comment line", R"(end line "//")", "// see below", false},
    {"line: indented", R"(end line "//")", " //", false},
    {"line: a text with trailing blanks matches the trimmed line", R"(end line "done  ")", "done",
     true},
    {"column: at its column", R"(end column 5 "menu")", "abcdmenu and more", true},
    {"column: one column early", R"(end column 5 "menu")", "abcmenu", false},
    {"column: one column late", R"(end column 5 "menu")", "abcdemenu", false},
    {"column: the line is too short", R"(end column 5 "menu")", "abcd", false},
    {"column: inside a double-byte character", R"(end column 4 "menu")", "ab表menu", false},
    {"column: behind a double-byte character", R"(end column 5 "menu")", "ab表menu", true},
    {"column: behind full-width text", R"(end column 7 "/ main")", "メニュー/ main", false},
    {"{digit}: four digits", R"(end line "{digit}{digit}{digit}{digit}: x")", "0002: x", true},
    {"{digit}: three digits", R"(end line "{digit}{digit}{digit}{digit}: x")", "002: x", false},
    {"{digit}: a letter", R"(end line "{digit}{digit}{digit}{digit}: x")", "00O2: x", false},
    {"{digits}: one", R"(end line "新しいメッセージが {digits} 個あります。")",
     "新しいメッセージが 3 個あります。", true},
    {"{digits}: many", R"(end line "新しいメッセージが {digits} 個あります。")",
     "新しいメッセージが 1234 個あります。", true},
    {"{digits}: none", R"(end line "新しいメッセージが {digits} 個あります。")",
     "新しいメッセージが  個あります。", false},
    {"{digits}: a full-width digit", R"(end line "新しいメッセージが {digits} 個あります。")",
     "新しいメッセージが ３ 個あります。", false},
    {"{digits} backs off for a digit behind it", R"(end line "{digits}0")", "1200", true},
    {"{any}: the board summary",
     R"(end line "{digit}{digit}{digit}{digit}: {any}･ 総数: {digit}{digit}{digit}{digit}")",
     "0002: FREE     フリートーク ････････････････････ 総数: 0057", true},
    {"{any}: the summary without its dots",
     R"(end line "{digit}{digit}{digit}{digit}: {any}･ 総数: {digit}{digit}{digit}{digit}")",
     "0002: FREE     フリートーク 総数: 0057", false},
    {"{any}: text behind the summary",
     R"(end line "{digit}{digit}{digit}{digit}: {any}･ 総数: {digit}{digit}{digit}{digit}")",
     "0002: FREE ･･･ 総数: 0057 (new)", false},
    {"{any} never stops inside a double-byte character", R"(end line "a{any}\\b")", "a表b", false},
    {"{any} may be empty", R"(end line "a{any}b")", "ab", true},
    {"\\x escape", R"(end begins "\x1b[2J")", "\x1b[2Jtitle", true},
    {"a double-byte character whose second byte is a backslash",
     R"(end begins "MAIL ([RET]:読む  L:表示対象")", "MAIL ([RET]:読む  L:表示対象  #:", true},
    {"an empty line ends nothing", R"(end line "x{any}")", "", false},
    // Tried naively, each {any} multiplies the ways to split the line.
    {"many {any} on a long line that fails",
     R"(end line "{any}a{any}a{any}a{any}a{any}a{any}a{any}a{any}a{any}a{any}a{any}a{any}b")",
     kLongAs.c_str(), false},
    {"many {digits} on a long line", R"(end line "{digits}{digits}{digits}{digits}{digits}x")",
     kLongDigits.c_str(), false},
    {"32 {any} on a 255-byte line that fails", kMostAnyRule.c_str(), kLineOfAs.c_str(), false},
    {"32 {any} on a 255-byte line that matches", kMostAnyRuleMatching.c_str(), kLineOfAs.c_str(),
     true},
    {"{any} and {digits} behind each other", R"(end line "x{any}{digits}{any}{digits}y")",
     "xab12c3y", true},
    {"{any} takes a character whole", R"(end line "{any}\x81\x40x")", "ａ@x", false},
    {"a text's trailing blanks behind {any}", R"(end line "{any}: done  ")", "a: done", true},
};

INSTANTIATE_TEST_SUITE_P(Cases, EndLine, ::testing::ValuesIn(kEndCases), caseName<EndCase>);

// ---------------------------------------------------- prompt lines

struct PromptCase {
    const char* what;
    const char* rule;
    const char* line;
    // Whether a rule applies at all, kept apart from the decision: a prompt answered with 0 and a
    // line that is no prompt both have read false.
    bool matched;
    bool read;
};

class PromptLine : public ::testing::TestWithParam<PromptCase> {};

TEST_P(PromptLine, DecidesByItsRuleAndTheTypedAnswer) {
    const PromptCase& c = GetParam();
    const HostProfile profile = profileOf(c.rule);
    const HostProfile::PromptMatch m = profile.matchPrompt(sj(c.line));
    // Null means that no prompt rule matched. A pass rule gives a rule with read false, so the
    // second check alone could not tell it from an ordinary line.
    EXPECT_EQ(m.rule != nullptr, c.matched) << c.line;
    EXPECT_EQ(m.read, c.read) << c.line;
}

// The answer is what stands behind the ">". The empty text in the read-if list stands for RET
// pressed with nothing typed, and Y matches in either case.
constexpr const char* kMailPrompt = R"(prompt begins "[RET]:read  0:end >" read-if "" "Y")";

// Typed corrections are played back before the answer is compared. In "0\b \b" the first BS
// removes the 0, the blank is typed over it and the second BS removes the blank, which leaves the
// empty answer of RET. In "Go a>b>Y" {any} covers " a" and the prompt ends at the first ">", so
// the answer is "b>Y" and the message is not read; stopping at the last ">" would have given Y.
const PromptCase kPromptCases[] = {
    {"RET", kMailPrompt, "[RET]:read  0:end >", true, true},
    {"y, either case", kMailPrompt, "[RET]:read  0:end >y", true, true},
    {"0", kMailPrompt, "[RET]:read  0:end >0", true, false},
    {"0 typed and taken back", kMailPrompt, "[RET]:read  0:end >0\b \b", true, true},
    {"0 taken back, y typed", kMailPrompt, "[RET]:read  0:end >0\by", true, true},
    {"y taken back, 0 typed", kMailPrompt, "[RET]:read  0:end >y\b \b0", true, false},
    {"DEL takes back too", kMailPrompt, "[RET]:read  0:end >0\x7f", true, true},
    {"blanks around the answer", kMailPrompt, "[RET]:read  0:end > y", true, true},
    {"two letters", kMailPrompt, "[RET]:read  0:end >yy", true, false},
    {"another prompt", kMailPrompt, "[RET]:read  S:skip  0:end >", false, false},
    {"read", R"(prompt line "本文:" read)", "本文:", true, true},
    {"not-read", R"(prompt begins "削除済み" not-read)", "削除済みです", true, false},
    {"pass", R"(prompt begins "<<電報>> " pass)", "<<電報>> USER0023: やあ", true, false},
    {"pass: the telegram mark alone", R"(prompt begins "<<電報>> " pass)", "<<電報>>", true, false},
    {"at a column", R"(prompt column 3 "read?" read-if "")", "1 read?", true, true},
    // Where the prompt's text ends, the answer begins: {digits} takes every
    // digit, {any} as little as it can.
    {"{digits} takes every digit", R"(prompt begins "No.{digits}" read-if "")", "No.123", true,
     true},
    {"{any} stops at the first place it can", R"(prompt begins "Go{any}>" read-if "Y")", "Go a>b>Y",
     true, false},
    {"{any} stops there when the answer follows", R"(prompt begins "Go{any}>" read-if "Y")",
     "Go a>Y", true, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, PromptLine, ::testing::ValuesIn(kPromptCases),
                         caseName<PromptCase>);

// ----------------------------------------------------------- files

struct BadCase {
    const char* what;
    const char* line;    // put on line 3 of a profile that is good otherwise
    // Compared as a part of the message, so the wording around it may change. It is converted like
    // the profile text, since the parser's messages quote that text in its own bytes.
    const char* reason;  // a part of the message
};

class BadProfileLine : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadProfileLine, IsReportedWithFileAndLine) {
    const BadCase& c = GetParam();
    const std::string text =
        sj(std::string("; a comment\nend line \"//\"\n") + c.line + "\n" + std::string(kSignature));
    try {
        (void)ParseHostProfile(text, "host.kvp", "host");
        FAIL() << "accepted: " << c.line;
    } catch (const HostProfileError& e) {
        EXPECT_EQ(e.file(), "host.kvp");
        EXPECT_EQ(e.line(), 3);
        EXPECT_NE(e.reason().find(sj(c.reason)), std::string::npos) << e.what();
        // A result of 0 from rfind with start position 0 means that the message begins with this
        // prefix; the search looks at no later place.
        EXPECT_EQ(std::string(e.what()).rfind("host.kvp:3: ", 0), 0u) << e.what();
    }
}

// One byte more than the 255 that a log line can hold, and below it one placeholder more than the
// 32 allowed. Keep both just past their limits: a larger excess would no longer show a limit that
// is off by one.
const std::string kLongTextLine = "end line \"" + std::string(256, 'a') + "\"";
const std::string kTooManyAny = "end line \"" + repeated("{any}a", 33) + "\"";
// The count in the message must be the full 100000, so counting goes on past the limit while the
// text is still refused.
const std::string kFarTooManyAny = "end line \"x" + repeated("{any}", 100000) + "\"";

// The reasons tell apart faults that look alike, such as a missing number, one out of range and a
// word in its place. At column 250 the seven letters of "abcdefg" would reach column 256; six
// would end at 255 and fit.
const BadCase kBadCases[] = {
    {"unknown kind", R"(ending begins "x")", "unknown line 'ending'"},
    {"no place", R"(end "x")", "expected line, begins or column N"},
    {"unknown place", R"(end start "x")", "unknown place 'start'"},
    {"column without number", R"(end column "x")", "column needs a number from 1 to 255"},
    {"column 0", R"(end column 0 "x")", "column needs a number from 1 to 255, not '0'"},
    {"column 256", R"(end column 256 "x")", "not '256'"},
    {"column in words", R"(end column five "x")", "not 'five'"},
    {"no text", "end begins", "expected a text in double quotes"},
    {"text without quotes", "end begins //", "expected a text in double quotes"},
    {"unclosed text", R"(end begins "abc)", "no closing double quote"},
    {"empty text", R"(end line "")", "the text is empty"},
    {"blanks only", R"(end begins "   ")", "nothing but blanks and {any}"},
    {"{any} only", R"(end line "{any}")", "nothing but blanks and {any}"},
    {"unknown placeholder", R"(end line "{digit4}")", "unknown placeholder {digit4}"},
    {"unclosed brace", R"(end line "a{dig")", "unknown placeholder {dig"},
    {"unknown escape", R"(end line "a\n")", "unknown escape \\n"},
    {"bad \\x", R"(end line "a\xZZ")", "unknown escape \\x"},
    {"longer than a log line", kLongTextLine.c_str(), "does not fit on a log line"},
    {"behind column 250", R"(end column 250 "abcdefg")", "does not fit on a log line"},
    {"something behind the text", R"(end begins "x" read)", "unexpected 'read' after the text"},
    {"a second text", R"(end begins "x" "y")", "unexpected '\"y\"' after the text"},
    {"prompt without decision", R"(prompt begins "x")", "needs read, not-read, read-if or pass"},
    {"unknown decision", R"(prompt begins "x" skip)", "unknown decision 'skip'"},
    {"read-if without answers", R"(prompt begins "x" read-if)", "read-if needs the answers"},
    {"read-if on a whole line", R"(prompt line "x" read-if "")",
     "read-if needs a prompt that the answer follows"},
    {"words behind the decision", R"(prompt begins "x" read now)",
     "unexpected 'now' after the decision"},
    {"block with a second rule but no then", R"(block line "==" begins "From" until line "==")",
     "a block needs 'until'"},
    {"block within too few lines", R"(block line "==" until line "==" within 1)",
     "within needs a number of lines from 2 to 10000, not '1'"},
    {"header of another kind", R"(header news 1 begins "From")",
     "a header is of a board or of a mail"},
    {"header line out of order", R"(header mail 2 begins "Time: ")",
     "header line 2 comes after line 0"},
    {"header line 5", R"(header mail 5 begins "Time: ")", "1 to 4, or 'optional', not '5'"},
    {"header line 1 of any text", R"(header mail 1 any)", "line 1 needs its text"},
    {"unknown field", R"(field mail author 1 word 24)", "unknown field 'author'"},
    {"field neither word nor text", R"(field mail sender 1 at 24)", "a word or a text"},
    {"field at column 0", R"(field mail sender 1 word 0)", "its column, 1 to 255, not '0'"},
    {"narrowing another text", R"(narrow end begins "Private" to headers)",
     "narrow end begins \"Message \" to headers"},
    {"block without until", R"(block line "==" then begins "From" line "==")",
     "a block needs 'until'"},
    {"block with something behind", R"(block line "==" then begins "F" until line "==" pass)",
     "unexpected 'pass' after the closing text"},
    {"33 {any}", kTooManyAny.c_str(), "holds 33 {digits} and {any}; at most 32"},
    {"100,000 {any}", kFarTooManyAny.c_str(), "holds 100000 {digits} and {any}"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BadProfileLine, ::testing::ValuesIn(kBadCases), caseName<BadCase>);

// The text mixes CR LF, LF and a lone CR, separates words with tabs as well as blanks, and ends
// without a line end. If a lone CR did not end a line, the end rule behind the signature's comment
// would be swallowed by that comment.
TEST(ProfileFile, CommentsBlankLinesAndLineEnds) {
    const std::string text =
        sj("; a profile\r\n"
           "\r\n"
           "  ; indented comment\n"
           "signature begins \"HOST v1\"   ; after a line\r"
           "end\tline\t\"//\"\n"
           "end begins \"a;b\"  ; a semicolon inside the text is text\n"
           "prompt begins \"x \\\"quoted\\\"\" read");
    const HostProfile p = ParseHostProfile(text, "f.kvp", "f");
    EXPECT_EQ(p.name(), "f");
    EXPECT_TRUE(p.isSignature("HOST v1.2"));
    EXPECT_TRUE(p.endsBody("//"));
    // The semicolon stands inside the quotes, so it must not start a comment; the next check makes
    // sure that the text was not cut to "a".
    EXPECT_TRUE(p.endsBody("a;b"));
    EXPECT_FALSE(p.endsBody("a"));
    EXPECT_TRUE(p.matchPrompt("x \"quoted\"").read);
}

// A header form is checked as a whole: its fields stand on its lines, and
// it names the sender.
TEST(ProfileFile, HeaderFormsAreWhole) {
    const std::pair<const char*, const char*> cases[] = {
        {"header mail 1 begins \"From \"\nfield mail sender 2 word 6\n",
         "f.kvp: a field of the mail header stands on line 2, which it has not"},
        {"header board 1 begins \"From \"\nfield board date 1 text 6 17\n",
         "f.kvp: the board header has no sender field"},
        {"field mail sender 1 word 6\n", "f.kvp: the mail header has no line 1"},
    };
    for (const auto& [lines, message] : cases) {
        try {
            (void)ParseHostProfile(std::string(kSignature) + lines, "f.kvp", "f");
            ADD_FAILURE() << "accepted: " << lines;
        } catch (const HostProfileError& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

// A header line of any text takes whatever stands there, an empty line too,
// and its fields are read from it.
TEST(ProfileFile, HeaderLineOfAnyText) {
    // The header lines are enough for the profile to be accepted, though it has no end, prompt or
    // block line. "From: " and "Subj: " are six bytes long, so their values begin at column 7. The
    // date takes 17 bytes from column 1, the length of "26/12/20 12:03:47".
    const HostProfile profile = ParseHostProfile(std::string(kSignature) +
                                                     "header mail 1 begins \"From: \"\n"
                                                     "header mail 2 any\n"
                                                     "header mail 3 begins \"Subj: \"\n"
                                                     "field mail sender  1 word 7\n"
                                                     "field mail date    2 text 1 17\n"
                                                     "field mail subject 3 text 7\n",
                                                 "f.kvp", "f");
    test::TempDir dir;
    test::RecordingHost host;
    const auto found = test::ScanLog(dir, host,
                                     {"SIG", "From: TARO", "", "Subj: Hi", "", "text", "From: JIRO",
                                      "26/12/20 12:03:47", "Subj: Two", "more", "LAST"},
                                     &profile);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].header.sender, "TARO");
    EXPECT_EQ(found[0].header.date, "");
    EXPECT_EQ(found[0].header.subject, "Hi");
    EXPECT_EQ(found[0].body, test::Lines({"text"}));
    EXPECT_EQ(found[1].header.sender, "JIRO");
    EXPECT_EQ(found[1].header.date, "26/12/20 12:03:47");
    EXPECT_EQ(found[1].body, test::Lines({"more"}));
}

// Both faults concern what the whole text lacks, so line() is 0 and what() goes from the file name
// straight to the reason. Code that shows the number must treat 0 as no line.
TEST(ProfileFile, NeedsASignatureAndSomethingToDo) {
    struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"end line \"//\"\n", "f.kvp: no signature line: a log could never choose it"},
        {"; nothing\nsignature begins \"x\"\n",
         "f.kvp: no end, prompt or block line: it would change nothing"},
    };
    for (const auto& c : cases) {
        try {
            (void)ParseHostProfile(c.text, "f.kvp", "f");
            ADD_FAILURE() << c.text;
        } catch (const HostProfileError& e) {
            EXPECT_EQ(e.line(), 0);
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(ProfileFile, CombinedProfilesKeepEveryRule) {
    const HostProfile a = profileOf("end line \"//\"\nprompt begins \"<<\" pass\n");
    const HostProfile b =
        ParseHostProfile("signature line \"B\"\nend column 3 \"xy\"\n", "b.kvp", "b");
    // A line counts if a rule of either profile matches it, so the checks below ask for a
    // signature and an end from both. The name lists the two in the order given.
    const HostProfile both = HostProfile::combine(std::vector<HostProfile>{a, b});
    EXPECT_EQ(both.name(), "test, b");
    EXPECT_TRUE(both.isSignature("SIG"));
    EXPECT_TRUE(both.isSignature("B"));
    EXPECT_TRUE(both.endsBody("//"));
    EXPECT_TRUE(both.endsBody("..xy"));
    // The column survives the combining: "xy" matches behind two bytes, as in "..xy", but not at
    // column 1.
    EXPECT_FALSE(both.endsBody("xy"));
    EXPECT_NE(both.matchPrompt("<< telegram").rule, nullptr);
    // Combining no profiles gives an empty one instead of an error, unlike parsing a text without
    // rules, which throws.
    EXPECT_TRUE(HostProfile::combine({}).empty());
}

// The same profile in UTF-8 and in Shift-JIS reads the same; a character
// that Shift-JIS has not is reported with its line.
TEST(ProfileFile, Utf8AndShiftJis) {
    const std::string utf8 = "signature begins \"総数\"\nend line \"新しいメッセージ\"\n";
    for (const std::string& bytes : {utf8, "\xEF\xBB\xBF" + utf8, sj(utf8)}) {
        const HostProfile p =
            ParseHostProfile(profiles::HostProfileTextAsSjis(bytes, "f.kvp"), "f.kvp", "f");
        EXPECT_TRUE(p.isSignature(sj("総数: 0057")));
        EXPECT_TRUE(p.endsBody(sj("新しいメッセージ")));
    }
    try {
        (void)profiles::HostProfileTextAsSjis("; ok\nend line \"\xF0\x9F\x98\x80\"\n", "f.kvp");
        ADD_FAILURE() << "an emoji was taken";
    } catch (const HostProfileError& e) {
        EXPECT_EQ(e.line(), 2);
    }
}

// ------------------------------------------------- shipped profile

// The profile that ships for the host whose prompt after a text offers
// +:frwd, read from the source tree, against that host's texts.
TEST(ShippedProfile, KnowsTheHostsTexts) {
    // Loads the real file, so an edit to that profile can fail this test without a change in the
    // code. The name expected below is the file's name without its extension.
    const HostProfile p = profiles::LoadHostProfileFile(
        std::filesystem::path(KURAVEL_PROFILES_DIR) / "next-prev-reply.kvp");
    EXPECT_EQ(p.name(), "next-prev-reply");

    const char* const ends[] = {
        "[RET]:next  P:prev  R:reply  +:frwd  -:back  0:end >",
        "[RET]:next  P:prev  R:reply  +:frwd  -:back  0:end >r",
        "//",
        "0002: FREE     フリートーク ････････････････････ 総数: 0057",
        "0123: TECH     技術の話題 ･････････････････････ 総数: 1200",
        "新しいメッセージが 3 個あります。",
        "新しいメッセージが 12 個あります。",
        "[RET]:read  S:skip  0:end >s",
        "MAIL ([RET]:読む  L:表示対象  #:番号指定して読む  0:end)>",
    };
    for (const char* line : ends) {
        EXPECT_TRUE(p.endsBody(sj(line))) << line;
        // Lines that hold [RET] must serve as a signature as well; the others are excused, because
        // they need only end a body.
        EXPECT_TRUE(p.isSignature(sj(line)) || sj(line).find("[RET]") == std::string::npos) << line;
    }
    // Lines an author may write.
    const char* const bodies[] = {
        "// 以下は引用です", "///",        "新しいメッセージが来ました。",
        "0002: FREE の話",   "総数: 0057", "[RET]を押してください",
    };
    // Near misses of the end rules: "///" is longer than the whole-line "//", "0002: FREE の話"
    // lacks the total, and the last line starts with [RET] but goes on as a sentence. A rule
    // loosened too far would cut such a body short.
    for (const char* line : bodies)
        EXPECT_FALSE(p.endsBody(sj(line))) << line;

    // This prompt differs from one of the end lines above just by "S:skip", yet it decides about
    // reading a message instead of ending a body.
    EXPECT_TRUE(p.matchPrompt(sj("[RET]:read  0:end >")).read);
    EXPECT_FALSE(p.matchPrompt(sj("[RET]:read  0:end >0")).read);
    // Shows that the false above came from the answer 0 and not from a prompt that went
    // unrecognized.
    EXPECT_NE(p.matchPrompt(sj("[RET]:read  0:end >0")).rule, nullptr);
    EXPECT_EQ(p.matchPrompt(sj("<<電報>> USER0023: 今どこ？")).rule->decision,
              PromptDecision::kPass);
    EXPECT_EQ(p.matchPrompt(sj("こんにちは")).rule, nullptr);
}

}  // namespace
}  // namespace kuravel
