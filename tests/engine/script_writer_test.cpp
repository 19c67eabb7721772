#include "script/script_writer.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <tuple>

#include "errors.h"
#include "forwarding_fixture.h"
#include "script_examples.h"
#include "script/script_texts.h"

namespace kuravel {
namespace {

using test::Lines;

class ScriptWriterTest : public test::ForwardingTest {
  protected:
    // Writes the current message with its body starting at the first of
    // `log`, and returns the script's lines.
    Lines writeEntry(const Lines& log) {
        createScript();
        startAt(log);
        written = writer().write({header, mail, kept}, writer().addressOf(header, mail),
                                 writer().textsOf(header), scanner());
        return scriptLines();
    }

    // The short subject "S" and board 5 reappear in the expected command and origin lines. Only
    // these header fields are set, mail is left as it was.
    void setBoardMessage() {
        header.board = 5;
        header.number = 1234;
        header.sender = "USER0001";
        header.date = "96/05/12 21:34:56";
        header.subject = "S";
    }

    MessageHeader header;
    MailDirective mail;
    bool written = false;  // what the last write() said
};

// ---- the worked messages in every format

enum class Variant { MailToDestination, MailToOptionNet, MailToOtherNet, NoMailId };

// One way for the mail of the example log to go: the directive line put into the log, the mail ID
// of the run, and the recipient that the script must then name.
struct VariantCase {
    Variant variant;
    const char* name;
    std::string mailLine;
    std::string mailId;
    std::string recipient;  // empty: the mail goes as a board posting
};

// GoogleTest finds this by its name and argument types, and prints a failing parameter as its
// short name.
void PrintTo(const VariantCase& c, std::ostream* os) {
    *os << c.name;
}

// The same mail takes four ways. NETB is the destination, so the user gets it; NETC is reached
// through an option, so GATE02 gets it; NETX matches neither and falls back to the mail ID GATE01.
// With the mail ID "NONE" even mail to NETB is posted on a board.
const VariantCase kVariants[] = {
    {Variant::MailToDestination, "MailToDestination", "%%%%% MAIL TO NETB USER0500", "GATE01",
     "USER0500"},
    {Variant::MailToOptionNet, "MailToOptionNet", "%%%%% MAIL TO NETC USER0500", "GATE01",
     "GATE02"},
    {Variant::MailToOtherNet, "MailToOtherNet", "%%%%% MAIL TO NETX USER0500", "GATE01", "GATE01"},
    {Variant::NoMailId, "NoMailId", "%%%%% MAIL TO NETB USER0500", "NONE", ""},
};

class WorkedExample
    : public test::ForwardingTest,
      public ::testing::WithParamInterface<std::tuple<test::FormatExample, VariantCase>> {};

TEST_P(WorkedExample, ScriptBytes) {
    const auto& [format, variant] = GetParam();
    fields.mailId = variant.mailId;
    createScript(format.code);
    startAt(test::exampleLog(variant.mailLine));
    // Both messages count as forwarded in each variant, also where the mail becomes a posting.
    EXPECT_EQ(forwardLog(), 2);
    EXPECT_EQ(scriptLines(), test::exampleScript(format, variant.mailLine, variant.recipient));
}

INSTANTIATE_TEST_SUITE_P(Formats, WorkedExample,
                         ::testing::Combine(::testing::ValuesIn(test::kScriptFormats),
                                            ::testing::ValuesIn(kVariants)),
                         [](const auto& p) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs each name to be unique, so format and variant are joined by
                             // an underscore.
                             return std::string(std::get<0>(p.param).name) + "_" +
                                    std::get<1>(p.param).name;
                         });

// ---- the recipient of a mail

TEST_F(ScriptWriterTest, Recipient) {
    const struct {
        const char* name;
        std::string destId, mailTo, mailTo2;
        Lines options;
        std::string recipient;
    } cases[] = {
        {"DestinationBeforeOptions", "NETB", "NETB", "USER0500", {"GATE03 NETB "}, "USER0500"},
        {"FirstMatchingOption",
         "NETB",
         "NETD",
         "U",
         {"GATE02 NETC NETD ", "GATE03 NETD "},
         "GATE02"},
        {"PartOfAnId", "NETB", "NET", "U", {"GATE02 NETC NETD "}, "GATE02"},
        {"OptionsOwnFirstWord", "NETB", "GATE", "U", {"X NETC ", "GATE04 NETE "}, "GATE04"},
        {"RecipientCutToEight", "NETB", "NETC", "U", {"GATEWAY123 NETC "}, "GATEWAY1"},
        {"NoOption", "NETB", "NETX", "U", {"GATE02 NETC "}, "GATE01"},
        {"EmptyMailTo", "NETB", "", "", {"GATE02 NETC "}, "GATE01"},
        {"EmptyMailToAndDestId", "", "", "", {"GATE02 NETC "}, ""},
    };
    for (const auto& c : cases) {
        setBoardMessage();
        fields.destId = c.destId;
        mail.given = true;
        mail.net = c.mailTo;
        mail.user = c.mailTo2;
        fields.mailOptions.assign(c.options.begin(), c.options.end());
        const Lines lines = writeEntry({"MAIN (A,C,E,F,H,J) :"});
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_EQ(lines[0], "EM" + c.recipient + ";0;S;Y") << c.name;
    }
}

// ---- the origin line and its fields

TEST(OriginLine, Layout) {
    // IDs and sender fill eight columns each, so the eight letters of ABCDEFGH touch the sender
    // with no blank between. Numbers keep their last digits: board 123 gives 23, message 32767
    // gives 2767, and -1 gives 99 and 9999.
    const struct {
        std::string sourceId, sender, destId;
        std::int16_t board, msgNo;
        std::string date;
        std::string line;
    } cases[] = {
        {"NETA", "USER0001", "NETB", 5, 1234, "96/05/12 21:34:56",
         "%%%%% NETA    USER0001 > NETB     [05 1234 96/05/12 21:34:56]"},
        {"ABCDEFGH", "USER0001", "NETB", 5, 1234, "96/05/12 21:34:56",
         "%%%%% ABCDEFGHUSER0001 > NETB     [05 1234 96/05/12 21:34:56]"},
        {"NETA", "USER0007", "NETB", 0, 0, "96/05/13 08:02:10",
         "%%%%% NETA    USER0007 > NETB     [00 0000 96/05/13 08:02:10]"},
        // A short date is filled to 17 columns: the next net's run takes
        // only lines of 61 characters or more as origin lines.
        {"NETA", "U", "NETB", 123, 32767, "96/05/12 2",
         "%%%%% NETA    U        > NETB     [23 2767 96/05/12 2       ]"},
        {"", "", "", -1, -1, "", "%%%%%                  >          [99 9999                  ]"},
    };
    // As the writer makes it: the columns of the run's net IDs, then the
    // message's fields.
    auto originLine = [](std::string_view sourceId, std::string_view destId,
                         const MessageHeader& header) {
        return OriginLines(sourceId, destId)
            .of(header.sender, header.board, header.number, header.date);
    };
    for (const auto& c : cases) {
        MessageHeader header;
        header.sender = c.sender;
        header.board = c.board;
        header.number = c.msgNo;
        header.date = c.date;
        EXPECT_EQ(originLine(c.sourceId, c.destId, header), c.line);
    }
    // The form that the directive evaluation checks on the next net.
    MessageHeader header;
    header.sender = "USER0001";
    header.date = "96/05/12 21:34:56";
    const FixedString<80> line = originLine("NETA", "NETB", header);
    // 6 columns for the percent signs and a blank, 8 for the source and 8 for the sender put " > "
    // at 22, hence the '>' at 23. The destination starts at 25, the bracket at 34 and the date at
    // 43; its 17 columns and the closing bracket make 61.
    EXPECT_EQ(line.size(), 61u);
    EXPECT_EQ(line.view().find('>'), 23u);
}

// The sum needs more than 16 bits: 32767 + 10000 is 42767, whose last four digits are 2767, while
// a wrapped sum would end in 2769. A sum shorter than the width is filled with blanks, not zeros:
// -9995 gives 5 and so "   5". The sign of a negative sum counts as a character if it fits.
TEST(ZeroPad, LastDigitsOfTheNumberPlusTenThousand) {
    const struct {
        std::int16_t value;
        int width;
        std::string result;
    } cases[] = {
        {5, 2, "05"},
        {123, 2, "23"},
        {1234, 4, "1234"},
        {0, 4, "0000"},
        {32767, 4, "2767"},
        {32767, 2, "67"},
        {-1, 4, "9999"},
        {-1, 2, "99"},
        {-9995, 4, "   5"},
        {-10000, 4, "   0"},
        {-10001, 4, "  -1"},
        {-32768, 4, "2768"},
        {-32768, 2, "68"},
        {9999, 4, "9999"},
        {10000, 4, "0000"},
        // Around the sum of 1000, the least with four digits.
        {-9000, 4, "1000"},
        {-9000, 2, "00"},
        {-9001, 4, " 999"},
        {-9001, 2, "99"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZeroPad(c.value, c.width), c.result) << c.value << " " << c.width;
}

TEST(PadToWidth, CutsOrFillsWithBlanks) {
    EXPECT_EQ(PadToWidth("NETA", 8), "NETA    ");
    EXPECT_EQ(PadToWidth("", 8), "        ");
    EXPECT_EQ(PadToWidth("ABCDEFGH", 8), "ABCDEFGH");
    EXPECT_EQ(PadToWidth("ABCDEFGHIJ", 8), "ABCDEFGH");
    EXPECT_EQ(PadToWidth("AB", 0), "");
    // The result never exceeds 80 columns, whatever width is asked for: 2 letters and 78 blanks.
    EXPECT_EQ(PadToWidth("AB", 200), "AB" + std::string(78, ' '));
}

// ---- the body

TEST_F(ScriptWriterTest, BodyCopy) {
    const std::string kMenu = "MAIN (A,C,E,F,H,J) :";
    const struct {
        const char* name;
        Lines log;  // from the first body line on
        Lines body;
        std::string stoppedAt;
    } cases[] = {
        {"OnlyInnerEmptyLinesKept",
         {"", "", "a", "", "", "b", "", "", kMenu, "LAST"},
         {"a", "", "", "b"},
         kMenu},
        {"NoBody", {kMenu, "LAST"}, {}, kMenu},
        {"OnlyEmptyLines",
         {"", "", "Message   2 is from: X", "LAST"},
         {},
         "Message   2 is from: X"},
        {"DirectiveInTextCopied", {"a", "%%%%% LOCAL", kMenu, "LAST"}, {"a", "%%%%% LOCAL"}, kMenu},
        {"BlankBeforeLinesThatEndAText",
         {"//", ".", "..", std::string(texts::kBodyEndWideSlashes), "x", kMenu, "LAST"},
         {" //", " .", " ..", " " + std::string(texts::kBodyEndWideSlashes), "x"},
         kMenu},
        // "S" is WTERM's closing command; "@" and "*" are other formats'.
        {"BlankBeforeTheFormatsOwnCommands",
         {"S", "s", "EW5;x;Y", kMenu, "LAST"},
         {" S", " s", " EW5;x;Y"},
         kMenu},
        {"OtherLinesUnchanged",
         {" //", "///", "...", "./", "// x", "Sure", "@", "*", "EMERGENCY", kMenu, "LAST"},
         {" //", "///", "...", "./", "// x", "Sure", "@", "*", "EMERGENCY"},
         kMenu},
    };
    for (const auto& c : cases) {
        setBoardMessage();
        const Lines lines = writeEntry(c.log);
        // EW line, origin line and separator before; "//" and "S" after.
        ASSERT_GE(lines.size(), 5u) << c.name;
        EXPECT_EQ(lines[2], "") << c.name;
        EXPECT_EQ(Lines(lines.begin() + 3, lines.end() - 2), c.body) << c.name;
        EXPECT_EQ(Lines(lines.end() - 2, lines.end()), (Lines{"//", "S"})) << c.name;
        EXPECT_EQ(current(), c.stoppedAt) << c.name;
    }
}

// The log's last line is never looked at as body text: a body that runs to
// the log's end is cut short there, and its entry is taken back whole.
TEST_F(ScriptWriterTest, BodyCutByTheLogsEndTakesTheEntryBack) {
    const struct {
        const char* name;
        Lines log;  // from the first body line on
        bool whole;
    } cases[] = {
        {"RunsToTheLastLine", {"a", "b", "c"}, false},
        {"OnlyEmptyLinesLeft", {"", ""}, false},
        {"EndsAtTheLastLine", {"a", "MAIN (A,C,E,F,H,J) :"}, true},
        // More than the writer's buffer holds: the file is cut back.
        {"RunsToTheEndOfALongLog", Lines(2 * TextWriter::kBufferSize / 50, std::string(48, 'x')),
         false},
    };
    for (const auto& c : cases) {
        setBoardMessage();
        const Lines lines = writeEntry(c.log);
        EXPECT_EQ(written, c.whole) << c.name;
        EXPECT_EQ(lines.empty(), !c.whole) << c.name;
    }
}

TEST_F(ScriptWriterTest, BodyAcrossManyReadBlocksCopiedAsRead) {
    // Body lines are copied from where the log reader holds them; lines cut
    // by the end of a read block, long lines and separator blocks in the
    // body must come out as they do from a line read on its own.
    const std::string kSeparator(60, '=');
    Lines log, body;
    std::size_t bytes = 0;
    for (int i = 0; bytes < 5 * TextReader::kBlockSize; ++i) {
        std::string line =
            "x" + std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), 'b');
        Lines in = {line}, out = {line};
        if (i % 101 == 0) {
            // A long line goes whole, in lines of 255 bytes.
            in = {line + std::string(300, 'L')};
            out = {in[0].substr(0, 255), in[0].substr(255)};
        } else if (i % 103 == 0) {
            in = {line + " \t\x81\x40"};
        } else if (i % 107 == 0) {
            in = {kSeparator, "dropped 1", kSeparator, "dropped 2", line};
        } else if (i % 109 == 0) {
            in = {"", "", line};
            out = {"", "", line};
        }
        for (const auto& l : in)
            bytes += l.size() + 2;
        log.insert(log.end(), in.begin(), in.end());
        body.insert(body.end(), out.begin(), out.end());
    }
    const std::string kMenu = "MAIN (A,C,E,F,H,J) :";
    log.insert(log.end(), {"", kMenu, "LAST"});

    setBoardMessage();
    const Lines lines = writeEntry(log);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(Lines(lines.begin() + 3, lines.end() - 2), body);
    EXPECT_EQ(current(), kMenu);
    EXPECT_EQ(scanner().lineNo(), static_cast<std::int64_t>(log.size()) - 1);
}

TEST_F(ScriptWriterTest, LongDirectiveBlockWrittenWhole) {
    Lines body;
    for (int i = 1; i <= 150; ++i)
        body.push_back("%%%%% AREA PLACE" + std::to_string(i));
    body.push_back("Text");
    createScript();
    startAt(test::joined({test::boardMessage("0001", "USER0001", "5", "S", body),
                          {"MAIN (A,C,E,F,H,J) :", "LAST"}}));
    forwardLog();
    const Lines lines = scriptLines();
    // The EW line, 150 directives, then origin line, separator, "Text", "//" and "S". The
    // directives stand before the origin line, which therefore has index 151.
    ASSERT_EQ(lines.size(), 1u + 150u + 5u);
    EXPECT_EQ(Lines(lines.begin() + 1, lines.begin() + 151),
              Lines(body.begin(), body.begin() + 150));
    EXPECT_EQ(lines[151], "%%%%% NETA    USER0001 > NETB     [05 0001 96/05/12 21:34:56]");
    EXPECT_EQ(lines[153], "Text");
}

// ---- a script that cannot be written

// A body large enough that the script's buffer is written out while it is
// copied.
Lines largeBody(const std::string& tag, int lines) {
    // Each line has more than 180 bytes, while the callers divide by 150 to get their line counts.
    // The difference is a margin that makes the text larger than they ask for. Number and tag make
    // every line different.
    Lines body;
    for (int i = 0; i < lines; ++i)
        body.push_back(tag + " line " + std::to_string(i) + " " + std::string(180, 'x'));
    return body;
}

void expectWriteFailure(const RunError& e) {
    EXPECT_EQ(e.exitCode(), ExitCode::kLogOrScript);
    EXPECT_EQ(e.failure(), Failure::kScriptWriteFailed);
}

TEST_F(ScriptWriterTest, FullDeviceEndsTheProgram) {
    setBoardMessage();
    script.create("/dev/full");
    ScriptWriter full(script, rules(), ScriptFormat::kWterm);
    // A failed write shows when the buffer after it is full: three buffers.
    const int lines = static_cast<int>(3 * TextWriter::kBufferSize / 150);
    startAt(test::joined({largeBody("m", lines), {"MAIN (A,C,E,F,H,J) :", "LAST"}}));
    try {
        full.write({header, mail, kept}, full.addressOf(header, mail), full.textsOf(header),
                   scanner());
        ADD_FAILURE() << "a write to /dev/full succeeded";
    } catch (const RunError& e) {
        expectWriteFailure(e);
    }
    script.discardAndClose();
}

// Mounts a tmpfs of 64 KiB for the test's lifetime.
class SmallDisk {
  public:
    explicit SmallDisk(std::filesystem::path where) : path_(std::move(where)) {
        // A mount needs an existing folder to sit on.
        std::filesystem::create_directories(path_);
        if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=64k") == 0)
            mounted_ = true;
        else
            error_ = std::strerror(errno);
    }
    // MNT_DETACH takes the mount out of the tree even if a file on it is still open, as after an
    // assertion that leaves the test early. As a local of the test, the disk goes before the
    // fixture and its folder.
    ~SmallDisk() {
        if (mounted_)
            ::umount2(path_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }
    std::string file(const char* name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
    bool mounted_ = false;
    // Stays empty unless the mount failed; the test shows it as the reason for skipping.
    std::string error_;
};

TEST_F(ScriptWriterTest, DiskFillingUpKeepsTheEntriesBeforeIt) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    SmallDisk disk(dir.path() / "disk");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs: " << disk.error();
    // Leave the script less room than the writer's buffer holds, so the disk
    // fills up in the middle of a write.
    test::writeFile(disk.file("filler"), std::string(20000, 'f'));

    Lines log;
    // Three buffers of 40 entries each, so the failed write shows while the
    // log is read.
    const int bodyLines = static_cast<int>(TextWriter::kBufferSize / (40 * 150));
    for (int m = 1; m <= 120; ++m) {
        // Numbers 1001 to 1120 all have four digits. They also go into subject and body, so a lost
        // or repeated piece of the script shows in the comparison.
        const std::string no = std::to_string(1000 + m);
        log = test::joined({log, test::boardMessage(no, "USER0001", "5", "S" + no,
                                                    largeBody("m" + no, bodyLines))});
    }
    log = test::joined({log, {"MAIN (A,C,E,F,H,J) :", "LAST"}});

    // A first run on the ordinary disk gives the complete script to compare with. It is closed
    // before reading, so that the buffered rest is in the file, and because `script` is opened
    // again below.
    createScript();
    startAt(log);
    forwardLog();
    script.close();
    const std::string whole = test::readFile(scriptPath());
    ASSERT_GT(whole.size(), TextWriter::kBufferSize);

    script.create(disk.file("out.pad"));
    ScriptWriter onSmallDisk(script, rules(), ScriptFormat::kWterm);
    startAt(log);
    try {
        // `this->` is needed because the local `log` hides the fixture's method. ForwardLog is
        // called directly so that the entries go to the writer on the small disk.
        ForwardLog(this->log(), rules(), onSmallDisk, host);
        ADD_FAILURE() << "the script fitted on the small disk";
    } catch (const RunError& e) {
        expectWriteFailure(e);
    }
    script.discardAndClose();
    const std::string onDisk = test::readFile(disk.file("out.pad"));
    ASSERT_GT(onDisk.size(), 0u);
    ASSERT_LT(onDisk.size(), whole.size());
    // What reached the disk must be an unbroken beginning of the full script, with no gap and no
    // later buffer behind the failed one.
    EXPECT_EQ(onDisk, whole.substr(0, onDisk.size()));

    // The disk filled up inside an entry; every entry before it is whole.
    std::size_t entryStart = 0, completeEntries = 0;
    while (true) {
        // An entry ends with its "S" line. The five bytes searched for include both line ends, so
        // an end found at 1000 closes the entry at 1005, and it counts only if the disk holds at
        // least 1005 bytes. A body line "S" cannot be mistaken for it, as it is written with a
        // blank in front.
        const std::size_t next = whole.find("\r\nS\r\n", entryStart);
        if (next == std::string::npos || next + 5 > onDisk.size())
            break;
        entryStart = next + 5;
        ++completeEntries;
    }
    EXPECT_GE(completeEntries, 1u);
    // Bytes left over after the last whole entry show that the cut fell inside an entry and not
    // between two.
    EXPECT_LT(entryStart, onDisk.size());
}

}  // namespace
}  // namespace kuravel
