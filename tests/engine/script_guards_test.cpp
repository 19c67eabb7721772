/*
 * Checks the functions that keep text taken from a message from ending an entry or starting a
 * command in an upload script. One test runs texts made to do that through GuardLine in all four
 * formats and judges the result with IsCommandLike, FindBreakingByte and WholeCharactersLength,
 * and LineNeedsGuard has to agree with it. Tables of exact results then pin how little a guard may
 * change, for body lines, subjects, cuts and single words. The origin line is held to a local copy
 * of the check made on the next net. The tests share nothing but constant tables, so they can run
 * in any order.
 */
#include "script/script_guards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/origin_line.h"
#include "test_support.h"

namespace kuravel {
namespace {

using namespace std::string_literals;
using test::piecesOf;

constexpr ScriptFormat kFormats[] = {ScriptFormat::kWterm, ScriptFormat::kXterm,
                                     ScriptFormat::kKtap, ScriptFormat::kKtxktbbs};

// Texts a message may hold to end the text or start commands of its own.
const std::vector<std::string> kHostileTexts = {
    "//",       ".",       "..",         "\x81^\x81^", "// ",
    "//\t",     "one\n//", "//\0"s,      "\0//"s,      "a\n//\nS\nEMVICTIM;0;pwn;Y",
    "S",        "s",       "EW5;evil;Y", "em12;x",     "*WRITE",
    "*",        "@",       "EW:",        "em:",        "x\x1A//",
    "text\x82",  // a lead byte cut off from its trail byte
    ".\n.",     "S\0"s,
};

// Each text is tried in each format, also where it is harmless, because the predicate must then
// say false and the line must stay as it is.
TEST(GuardLine, NoPieceOfAGuardedLineIsACommandOrEnd) {
    for (ScriptFormat format : kFormats) {
        for (const std::string& text : kHostileTexts) {
            const std::string guarded = GuardLine(format, text);
            // Both functions return the full size when they find nothing wrong: no breaking byte,
            // and no lead byte left alone at the end.
            EXPECT_EQ(FindBreakingByte(guarded), guarded.size()) << text;
            EXPECT_EQ(WholeCharactersLength(guarded), guarded.size()) << text;
            // A reader may split a line where the script writer did not, so every piece is judged
            // as a line of its own.
            for (const std::string& piece : piecesOf(guarded))
                EXPECT_FALSE(IsCommandLike(format, piece))
                    << ScriptFormatName(format) << " [" << text << "] [" << piece << "]";
            // The predicate must be true exactly when GuardLine changes the line: a wrong false
            // would let a raw line pass for a guarded one.
            EXPECT_EQ(LineNeedsGuard(format, text), guarded != text)
                << ScriptFormatName(format) << " " << text;
            const LineBuf padded(text);
            EXPECT_EQ(LineNeedsGuard(format, PaddedLine::inBuffer(padded)), guarded != text)
                << ScriptFormatName(format) << " " << text;
        }
    }
}

TEST(GuardLine, ChangesOnlyWhatItMust) {
    struct Case {
        ScriptFormat format;
        std::string line;
        std::string guarded;
    };
    // Breaking bytes become blanks before the line is judged: "one\n//" turns into "one //", which
    // is no command and gets no blank in front, while "//\0" turns into "// ", which still counts
    // as an end and becomes " // ".
    const Case cases[] = {
        {ScriptFormat::kWterm, "//", " //"},
        {ScriptFormat::kWterm, "S", " S"},
        {ScriptFormat::kWterm, "Sure.", "Sure."},
        {ScriptFormat::kWterm, "EW12;x;Y", " EW12;x;Y"},
        {ScriptFormat::kWterm, "EMERGENCY", "EMERGENCY"},
        {ScriptFormat::kWterm, "*WRITE", "*WRITE"},
        {ScriptFormat::kXterm, "S", "S"},
        {ScriptFormat::kXterm, "one\n//", "one //"},
        {ScriptFormat::kKtap, "*WRITE", " *WRITE"},
        {ScriptFormat::kKtap, "//\0"s, " // "},
        {ScriptFormat::kKtap, "@", "@"},
        {ScriptFormat::kKtxktbbs, "@", " @"},
        {ScriptFormat::kKtxktbbs, "EM:VICTIM", " EM:VICTIM"},
        {ScriptFormat::kKtxktbbs, "\x82\xa0\x82", "\x82\xa0"},  // "あ" and a lone lead byte
        {ScriptFormat::kKtxktbbs, "\x82\x9f\x82\x9f", "\x82\x9f\x82\x9f"},  // "ぁぁ"
        {ScriptFormat::kWterm, "", ""},
        {ScriptFormat::kWterm, "Hello all.", "Hello all."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GuardLine(c.format, c.line), c.guarded)
            << ScriptFormatName(c.format) << " " << c.line;
        EXPECT_EQ(LineNeedsGuard(c.format, c.line), c.guarded != c.line) << c.line;
    }
}

TEST(LineNeedsGuard, APaddedLineIsScannedToItsEndOnly) {
    // A breaking byte at every place of lines up to a few vectors long, and
    // none, with breaking bytes in the padding behind the line.
    for (std::size_t length = 1; length <= 120; ++length) {
        for (std::size_t at = 0; at <= length; ++at) {
            // With `at` equal to `length` the text stays all 'x', the one case where the answer
            // must be false.
            std::string text(length, 'x');
            if (at < length)
                text[at] = "\0\n\x1a"[at % 3];
            // The LFs left behind the copied text make a scan that runs past the end report a
            // breaking byte in a line that has none.
            LineBuf buffer(std::string(kMaxLine, '\n'));
            std::copy(text.begin(), text.end(), buffer.data());
            buffer.setSize(length);
            EXPECT_EQ(LineNeedsGuard(ScriptFormat::kWterm, PaddedLine::inBuffer(buffer)),
                      at < length)
                << length << " " << at;
        }
    }
}

// In WTERM the subject is a field between semicolons, so each ";" is replaced by a two-byte
// character and a bare "//" may stay. Where the subject is a line of its own, as in XTERM and
// KTXKTBBS, it is guarded like a line instead.
TEST(GuardSubject, KeepsTheFieldsOfTheCommandLine) {
    struct Case {
        ScriptFormat format;
        std::string subject;
        std::string guarded;
    };
    const Case cases[] = {
        {ScriptFormat::kWterm, "x;N;EW5;evil", "x\x81GN\x81GEW5\x81Gevil"},
        {ScriptFormat::kWterm, "a\n//\nS\nEMVICTIM;0;pwn;Y",
         "a // S EMVICTIM\x81G"
         "0\x81Gpwn\x81GY"},
        {ScriptFormat::kWterm, "//", "//"},  // inside the command line, not a line of its own
        {ScriptFormat::kXterm, "//", " //"},
        {ScriptFormat::kKtxktbbs, "@", " @"},
        {ScriptFormat::kKtxktbbs, ".", " ."},
        {ScriptFormat::kKtap, "x;y", "x;y"},
        {ScriptFormat::kKtap, "a\0b"s, "a b"},
        // A subject cut at 80 bytes that ends on a lead byte would take the
        // ";" of ";Y" as its trail byte.
        {ScriptFormat::kWterm, std::string(79, 'a') + "\x82", std::string(79, 'a')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuardSubject(c.format, c.subject), c.guarded) << c.subject;
}

TEST(CutWhole, NeverEndsOnALeadByte) {
    EXPECT_EQ(CutWhole("\x82\xa0\x82\xa2", 3), "\x82\xa0");  // "あい" at 3 bytes
    EXPECT_EQ(CutWhole("a\x82\xa0", 2), "a");
    // The trail byte 0x9F is also a valid lead byte, so the last byte alone does not tell whether
    // a character is cut; the bytes must be paired from the start of the text.
    EXPECT_EQ(CutWhole("\x82\x9f\x82\x9f", 4),
              "\x82\x9f\x82\x9f");  // trail bytes in the lead range
    EXPECT_EQ(CutWhole("\x82\x9f\x82\x9f", 3), "\x82\x9f");
    EXPECT_EQ(CutWhole("abc", 8), "abc");
    EXPECT_EQ(CutWhole("ab\xb1", 3), "ab\xb1");  // a half-width kana is one byte
}

TEST(IsPlainWord, RefusesSeparatorsAndControlBytes) {
    for (const char* word : {"USER0500", "GATE-01", "a_b", "\x89\xd4\x8e\x71"})  // "花子"
        EXPECT_TRUE(IsPlainWord(word)) << word;
    // No format is passed in, so the end marks of the different formats are refused together.
    for (std::string word :
         {""s, "X;1;Y;"s, "A B"s, "A\0B"s, "A\nB"s, "."s, "@"s, "//"s, "AB\x82"s, "A:B"s, "A\tB"s})
        EXPECT_FALSE(IsPlainWord(word)) << word;
}

// What the run on the next net checks before it reads an origin line.
bool passesNextHopCheck(std::string_view line) {
    // find() gives the first '>', so one inside the net ID or the sender fails the check even if
    // the right one stands at 23. That place is 6 bytes of "%%%%% ", two columns of 8 and a blank.
    return line.size() >= 61 && line.find('>') == 23;
}

TEST(BuildOriginLine, WritesTheColumnsTheNextHopChecks) {
    EXPECT_EQ(BuildOriginLine({"NETA", "USER0001", "NETB", 5, 1234, "96/05/12 21:34:56"}),
              "%%%%% NETA    USER0001 > NETB     [05 1234 96/05/12 21:34:56]");
    // A net ID of eight characters runs straight into the sender: the fields are found by column,
    // not by the blanks between them.
    EXPECT_EQ(BuildOriginLine({"ABCDEFGH", "USER0001", "NETB", 0, 0, "96/05/12 21:34:56"}),
              "%%%%% ABCDEFGHUSER0001 > NETB     [00 0000 96/05/12 21:34:56]");
    // Numbers as their last places of value + 10000.
    EXPECT_EQ(
        BuildOriginLine({"A", "B", "C", 123, 32767, "96/05/12 21:34:56"}).view().substr(34, 9),
        "[23 2767 ");
    // -1 + 10000 is 9999, whose last two and last four digits fill the columns.
    EXPECT_EQ(BuildOriginLine({"A", "B", "C", -1, -1, "96/05/12 21:34:56"}).view().substr(34, 9),
              "[99 9999 ");

    // These fields hold '>' or breaking bytes, have short or empty dates, or have a two-byte
    // character across the end of an 8-byte column. The NUL case needs its length given, since a
    // plain literal would end at the NUL.
    const OriginFields hostile[] = {
        {"NETA", "AB>CD", "NETB", 5, 1, "96/05/12 21:34:56"},
        {"N>T", ">>>>>>>>", "NETB", 5, 1, "96/05/12 21:34:56"},
        {"NETA", "USER0001", "NETB", 0, 0, "96/05/12"},
        {"NETA", "USER0001", "NETB", 0, 0, ""},
        {"NETA", "US\nER", std::string_view("NE\0B", 4), 5, 1, "96/05/12\n21"},
        {"ABCDEFG\x82\xa0", "USER000\x82\xa0", "NETB", 5, 1, "96/05/12 21:34:56"},
    };
    for (const OriginFields& fields : hostile) {
        const auto line = BuildOriginLine(fields);
        EXPECT_TRUE(passesNextHopCheck(line)) << line.view();
        EXPECT_EQ(FindBreakingByte(line), line.size()) << line.view();
    }
    // '>' becomes '_' so that the separator stays the first one, and the 8-byte date is filled
    // with 9 blanks to its 17 columns.
    EXPECT_EQ(BuildOriginLine({"NETA", "AB>CD", "NETB", 5, 1, "96/05/12"}),
              "%%%%% NETA    AB_CD    > NETB     [05 0001 96/05/12         ]");
    // Cutting the net ID to 8 bytes would leave the lead byte 0x82 alone; it is dropped and a
    // blank takes its place, so the sender still starts at column 14.
    EXPECT_EQ(BuildOriginLine({"ABCDEFG\x82\xa0", "U", "N", 5, 1, "96/05/12 21:34:56"})
                  .view()
                  .substr(6, 9),
              "ABCDEFG U");
}

}  // namespace
}  // namespace kuravel
