// Runs on inputs as users have them: logs and data files in UTF-8 or with
// Linux line ends, and what the run tells of every message it found.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cp932.h"
#include "errors.h"
#include "history/forwarding_history.h"
#include "forwarding_fixture.h"
#include "run.h"
#include "test_support.h"
#include "utf8_to_cp932.h"

namespace kuravel {
namespace {

using test::readFile;
using test::writeFile;

// The build has to define KURAVEL_EXAMPLES_DIR, otherwise this does not compile.
const std::filesystem::path kExamples = KURAVEL_EXAMPLES_DIR;

std::string utf8Of(const std::string& sjis) {
    return codec::utf8FromCp932(sjis);
}

// Drops each CR, not just those before an LF. This cannot damage a character: the second byte of a
// Shift-JIS pair is 40 or higher, and UTF-8 uses 0D for nothing but CR.
std::string lfEnds(std::string text) {
    std::string out;
    for (char c : text) {
        if (c != '\r')
            out += c;
    }
    return out;
}

// Each test gets its own temporary directory and its own settings. The settings last from one run
// to the next within a test, so an encoding set once holds until it is changed. They point to the
// fixture's converter, which therefore has to live as long as they do.
class RealInputs : public ::testing::Test {
  protected:
    RealInputs() {
        settings.logFile = dir.file("MIDORI.LOG");
        settings.dataFile = dir.file("SAKURA.KVD");
        settings.scriptFile = dir.file("SAKURA.PAD");
        settings.utf8Converter = &converter;
    }

    // A run on these bytes of the log and data file, into a new script
    // with no history.
    RunResult run(const std::string& log, const std::string& data) {
        writeFile(settings.logFile.string(), log);
        writeFile(settings.dataFile.string(), data);
        std::filesystem::remove(settings.scriptFile);
        // The history lies beside the script under a name made from the script's path. If it
        // stayed, a second run on the same log would leave out the messages of the first, and the
        // scripts could not be compared.
        std::filesystem::remove(ForwardingHistory::PathFor(settings.scriptFile));
        // Makes the outcomes those of the latest run alone.
        host.outcomes.clear();
        return kuravel::Run(settings, host);
    }
    std::string script() const { return readFile(settings.scriptFile.string()); }

    test::TempDir dir;
    test::RecordingHost host;
    codec::Utf8ToCp932 converter;
    RunSettings settings;
    const std::string exampleLog = readFile((kExamples / "MIDORI.LOG").string());
    const std::string exampleData = readFile((kExamples / "SAKURA.KVD").string());
};

TEST_F(RealInputs, Utf8LogGivesTheScriptOfTheShiftJisLog) {
    const RunResult sjis = run(exampleLog, exampleData);
    // Has to be copied now, because the next run removes the script.
    const std::string expected = script();
    // Guards the comparisons below, which would prove little if nothing had been forwarded.
    ASSERT_EQ(sjis.forwarded, 3);
    EXPECT_EQ(sjis.logEncoding, TextEncoding::kShiftJis);

    // Once without and once with the byte order mark EF BB BF. No encoding is set, so the run has
    // to recognise UTF-8 itself in both cases, and the mark must not reach the script.
    for (const std::string& log : {utf8Of(exampleLog), "\xef\xbb\xbf" + utf8Of(exampleLog)}) {
        const RunResult utf8 = run(log, exampleData);
        EXPECT_EQ(utf8.logEncoding, TextEncoding::kUtf8);
        EXPECT_EQ(utf8.replacedCharacters, 0);
        EXPECT_EQ(utf8.forwarded, 3);
        EXPECT_EQ(script(), expected);
    }
}

TEST_F(RealInputs, TheLogsEncodingCanBeGiven) {
    const std::string utf8Log = utf8Of(exampleLog);
    run(exampleLog, exampleData);
    const std::string expected = script();

    settings.logEncoding = TextEncoding::kUtf8;
    EXPECT_EQ(run(utf8Log, exampleData).logEncoding, TextEncoding::kUtf8);
    EXPECT_EQ(script(), expected);
    // Shift-JIS read as UTF-8: every Japanese character is lost, and counted.
    const RunResult wrong = run(exampleLog, exampleData);
    EXPECT_GT(wrong.replacedCharacters, 100);
    EXPECT_NE(script(), expected);

    // UTF-8 taken as Shift-JIS goes through as bytes, as before.
    settings.logEncoding = TextEncoding::kShiftJis;
    // Taken as Shift-JIS the log is not converted, so the script holds the six UTF-8 bytes of the
    // two characters unchanged.
    EXPECT_EQ(run(utf8Log, exampleData).logEncoding, TextEncoding::kShiftJis);
    EXPECT_NE(script().find(utf8Of("\x97\x88\x8c\x8e")), std::string::npos);  // 来月
}

TEST_F(RealInputs, DataFileWithLinuxLineEndsOrInUtf8GivesTheSameScript) {
    run(exampleLog, exampleData);
    const std::string expected = script();
    // The log stays the same Shift-JIS file in all four runs; line ends, encoding and byte order
    // mark of the data file vary.
    for (const std::string& data :
         {lfEnds(exampleData), utf8Of(exampleData), lfEnds(utf8Of(exampleData)),
          "\xef\xbb\xbf" + lfEnds(utf8Of(exampleData))}) {
        EXPECT_EQ(run(exampleLog, data).forwarded, 3);
        EXPECT_EQ(script(), expected);
    }
}

// One board message on board 3 with this subject and body line. Its last
// body line, "。" (E3 80 82), is no Shift-JIS: 82 and the CR after it are no
// character. Short UTF-8 texts often are Shift-JIS bytes as well, and such a
// log is read as Shift-JIS unless the user says otherwise.
std::string utf8Message(const std::string& subject, const std::string& body) {
    // The prompt has an empty answer, so the message counts as read. The lines behind the body
    // keep it from standing at the end of the log.
    return "Message   0001 is from: USER0001\r\n"
           "date: 96/05/12 21:34:56 board:  3\r\n"
           "title:" +
           subject + "\r\n----\r\n\r\n[RET]:read  N:next >\r\n\r\n" + body +
           "\r\n\xe3\x80\x82\r\n\r\nREAD (R,I,S,L,N,Q) > Q\r\nbye\r\n";
}

TEST_F(RealInputs, CharactersShiftJisCannotHoldBecomeTheMarkAndAreCounted) {
    const RunResult result = run(
        utf8Message("caf\xc3\xa9", "\xe4\xbb\x8a\xe6\x97\xa5 \xf0\x9f\x98\x80 ok"), exampleData);
    EXPECT_EQ(result.logEncoding, TextEncoding::kUtf8);
    // Counted by characters, not bytes: the é has two bytes and the emoji four, and each becomes
    // one mark, 81 AC.
    EXPECT_EQ(result.replacedCharacters, 2);
    EXPECT_EQ(result.forwarded, 1);
    const std::string out = script();
    // Board 3 of the log is board 12 at the destination, hence EW12.
    EXPECT_NE(out.find("EW12;caf\x81\xac;Y\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\x8d\xa1\x93\xfa \x81\xac ok\r\n"), std::string::npos)
        << out;  // 今日 〓 ok
}

TEST_F(RealInputs, LongUtf8LinesAreCutAsTheirShiftJisLines) {
    // 200 kanji: 600 bytes in UTF-8, 400 in Shift-JIS, cut to 255 of them.
    std::string sjisBody, utf8Body;
    // The text must be converted before it is cut. Cutting the UTF-8 at 255 bytes would leave 85
    // kanji, or 170 bytes of Shift-JIS, while the Shift-JIS line keeps 127 whole kanji and one
    // byte more.
    for (int i = 0; i < 200; ++i) {
        sjisBody += "\x8a\xbf";  // 漢
        utf8Body += "\xe6\xbc\xa2";
    }
    std::string sjisLog = utf8Message("long", sjisBody);
    // Puts the Shift-JIS form of the full stop in place of its UTF-8 bytes, so that both logs hold
    // the same text.
    sjisLog.replace(sjisLog.find("\xe3\x80\x82"), 3, "\x81\x42");  // 。
    run(sjisLog, exampleData);
    const std::string expected = script();
    EXPECT_EQ(run(utf8Message("long", utf8Body), exampleData).logEncoding, TextEncoding::kUtf8);
    EXPECT_EQ(script(), expected);
}

// ---------------------------------------------------------------- fates

struct Told {
    // The part of an outcome that the tests compare as a list: the line of the header, the fate
    // and the target, which is a board number or a mail recipient and stays empty unless the
    // message was forwarded.
    std::int64_t line;
    Fate fate;
    std::string to;
};

std::vector<Told> told(const test::RecordingHost& host) {
    std::vector<Told> out;
    for (const auto& o : host.outcomes)
        out.push_back({o.line, o.fate, o.to});
    return out;
}

// EXPECT_EQ on two vectors of Told needs this to compare their elements.
bool operator==(const Told& a, const Told& b) {
    return a.line == b.line && a.fate == b.fate && a.to == b.to;
}

void PrintTo(const Told& t, std::ostream* os) {
    *os << t.line << " " << FateName(t.fate) << " " << t.to;
}

TEST_F(RealInputs, EveryHeaderOfTheExampleIsToldWithItsFate) {
    const RunResult result = run(exampleLog, exampleData);
    const std::vector<Told> expected = {
        {19, Fate::kForwarded, "12"},    {33, Fate::kForwarded, "14"},
        {46, Fate::kNotRead, ""},        {53, Fate::kLocal, ""},
        {65, Fate::kBoardNotMapped, ""}, {78, Fate::kForwarded, "HANAKO01"},
    };
    EXPECT_EQ(told(host), expected);
    EXPECT_EQ(result.forwarded, 3);
    // Stops the test here if the count differs, since the lines below index up to element 5.
    ASSERT_EQ(host.outcomes.size(), 6u);
    EXPECT_EQ(host.outcomes[0].sender, "USER0001");
    EXPECT_TRUE(host.outcomes[5].asMail);
    EXPECT_EQ(host.outcomes[1].subject, "Re:)\x8b\x9e\x93s\x82\xcc\x8fh");  // Re:)京都の宿
}

TEST_F(RealInputs, ADryRunTellsTheSameAndTouchesNoFile) {
    run(exampleLog, exampleData);
    const auto expected = told(host);
    // As before the first run: a history would have the messages left out.
    std::filesystem::remove(ForwardingHistory::PathFor(settings.scriptFile));

    settings.dryRun = true;
    // The script is missing in the first round and must not be created; in the second it exists
    // and must keep its bytes, including those behind the 1A.
    for (const bool exists : {false, true}) {
        host.outcomes.clear();
        if (exists)
            writeFile(settings.scriptFile.string(),
                      "EW1;x;Y\r\n\x1a"
                      "tail");
        else
            std::filesystem::remove(settings.scriptFile);
        std::vector<std::filesystem::path> filesBefore;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            filesBefore.push_back(entry.path());

        // Calls Run directly, because the fixture's run() would write the inputs again and remove
        // the script that this round has set up.
        const RunResult result = kuravel::Run(settings, host);
        EXPECT_EQ(result.forwarded, 3);
        EXPECT_EQ(told(host), expected);
        std::vector<std::filesystem::path> filesAfter;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            filesAfter.push_back(entry.path());
        // Comparing the counts is enough to notice a new history or script, and does not depend on
        // the order in which directory_iterator lists the files.
        EXPECT_EQ(filesAfter.size(), filesBefore.size());
        // The escape \x1a ends before the t, which is no hexadecimal digit, so these are the same
        // bytes as written above.
        if (exists)
            EXPECT_EQ(script(), "EW1;x;Y\r\n\x1atail");
        else
            EXPECT_FALSE(std::filesystem::exists(settings.scriptFile));
    }
}

// Small logs that each give one fate, against the destination of the example
// (SAKURA: boards 3 and 5 mapped, names KANTO TOKYO, mail through KAEDE01).
struct FateCase {
    const char* name;
    std::vector<std::string> body;  // the lines after the reading prompt
    Fate fate;
    // The defaults describe a message on a mapped board that was read, so a row names only what
    // changes its fate. Fields are filled by position: a row that sets the answer has to spell out
    // header and board as well.
    const char* header = "Message   0001 is from: USER0001";
    const char* board = "3";
    const char* answer = "";
};

void PrintTo(const FateCase& c, std::ostream* os) {
    *os << c.name;
}

class Fates : public RealInputs, public ::testing::WithParamInterface<FateCase> {};

TEST_P(Fates, OneMessageOneFate) {
    const FateCase& c = GetParam();
    std::string log = std::string(c.header) + "\r\ndate: 96/05/12 21:34:56 board:  " + c.board +
                      "\r\ntitle:Subject\r\n----\r\n\r\n[RET]:read  N:next >" + c.answer +
                      "\r\n\r\n";
    for (const std::string& line : c.body)
        log += line + "\r\n";
    log += "\r\nREAD (R,I,S,L,N,Q) > Q\r\nbye\r\n";
    const RunResult result = run(log, exampleData);
    // One header must give exactly one outcome, whether or not the message is forwarded.
    ASSERT_EQ(host.outcomes.size(), 1u);
    // Comparing the names makes a failure show words instead of the numbers of the enum.
    EXPECT_EQ(FateName(host.outcomes[0].fate), FateName(c.fate));
    EXPECT_EQ(result.forwarded, c.fate == Fate::kForwarded ? 1 : 0);
    EXPECT_EQ(host.outcomes[0].to.empty(), c.fate != Fate::kForwarded);
}

// Board 8 has no mapping, unlike board 3. In "been_there" the line above the text already names
// SAKURA, the destination, as a station the message has passed.
INSTANTIATE_TEST_SUITE_P(
    Example, Fates,
    ::testing::Values(
        FateCase{"forwarded", {"Hello"}, Fate::kForwarded},
        FateCase{
            "not_read", {"Hello"}, Fate::kNotRead, "Message   0001 is from: USER0001", "3", "n"},
        FateCase{"board_not_mapped",
                 {"Hello"},
                 Fate::kBoardNotMapped,
                 "Message   0001 is from: USER0001",
                 "8"},
        FateCase{"local", {"%%%%% LOCAL", "Hello"}, Fate::kLocal},
        FateCase{"only_elsewhere", {"%%%%% ONLY KAEDE", "Hello"}, Fate::kOnlyElsewhere},
        FateCase{"except_here", {"%%%%% EXCEPT SAKURA", "Hello"}, Fate::kExceptHere},
        FateCase{"been_there",
                 {"%%%%% SAKURA  USER0001 > MIDORI   [03 0001 96/05/12 21:34:56]", "Hello"},
                 Fate::kBeenThere},
        FateCase{"private_without_mail",
                 {"Hello"},
                 Fate::kPrivateWithoutMail,
                 "Private Message is from: USER0001",
                 ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(RealInputs, NotAddressedWhenTheNamesDifferAndNoAreaNamesThem) {
    std::string data = exampleData;
    // Both texts have 11 characters. If the name line were not found, replace would throw
    // std::out_of_range and the test would fail instead of running on unchanged data. The message
    // is on a mapped board and has no directive, so only the names can keep it back.
    data.replace(data.find("KANTO TOKYO"), 11, "KANTO OSAKA");  // the first name line
    run(utf8Message("x", "Hello"), data);
    ASSERT_EQ(host.outcomes.size(), 1u);
    EXPECT_EQ(host.outcomes[0].fate, Fate::kNotAddressed);
}

}  // namespace
}  // namespace kuravel
