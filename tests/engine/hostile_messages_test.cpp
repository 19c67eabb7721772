// Messages written to stop, cut or break a run: small logs, each run whole
// into a script, and what the script and the report say afterwards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "errors.h"
#include "forwarding_fixture.h"
#include "history/forwarding_history.h"
#include "run.h"

namespace kuravel {
namespace {

using test::Lines;

// NETA to NETB, board 5 to 12, every message addressed.
const Lines kDataFile = {"kanto", "kanto", "shutoken", "neta", "netb", "none", "-", "5 12", "99"};

const std::string kMenu = "MAIN (A,C,E,F,H,J) :";

// Message 000n on board 5 from USER000n, subject Sn.
Lines message(int n, const Lines& body) {
    const std::string no = "000" + std::to_string(n);
    return test::boardMessage(no, "USER" + no, "5", "S" + std::to_string(n), body);
}

// The entry of message(n, ...) with these body lines, in the format.
Lines entry(ScriptFormat format, int n, const Lines& body) {
    const std::string subject = "S" + std::to_string(n);
    Lines lines;
    switch (format) {
        case ScriptFormat::kKtap:
            lines = {"*WRITE", "BOARD  :12", "SUBJECT:" + subject, "*"};
            break;
        case ScriptFormat::kKtxktbbs:
            lines = {"EW:", "12", subject};
            break;
        default:
            lines = {"EW12;" + subject + ";Y"};
    }
    lines.push_back("%%%%% NETA    USER000" + std::to_string(n) + " > NETB     [05 000" +
                    std::to_string(n) + " 96/05/12 21:34:56]");
    lines.push_back("");
    lines.insert(lines.end(), body.begin(), body.end());
    switch (format) {
        case ScriptFormat::kKtap:
            lines.push_back(".");
            break;
        case ScriptFormat::kKtxktbbs:
            lines.insert(lines.end(), {"//", "@"});
            break;
        default:
            lines.insert(lines.end(), {"//", "S"});
    }
    return lines;
}

std::string x(std::size_t n) {
    return std::string(n, 'x');
}

struct HostileCase {
    const char* name;
    ScriptFormat format;
    std::string scriptBefore;
    std::string log;
    std::vector<Fate> fates;
    std::string scriptAfter;  // behind scriptBefore
    std::vector<std::int64_t> badOriginLines = {};
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

std::string logOf(std::initializer_list<Lines> messages) {
    return test::crlfText(test::joined(messages)) + kMenu + "\r\nBye\r\n";
}

const std::string kSecond = test::crlfText(entry(ScriptFormat::kWterm, 2, {"Fine"}));

// Two messages, the first carrying what the case is about, the second
// plain: whatever the first holds, the second goes.
const HostileCase kCases[] = {
    // A faulty directive line leaves its own message out, names its line,
    // and the run goes on.
    {"origin_line_without_destination",
     ScriptFormat::kWterm,
     "",
     logOf({message(1, {"%%%%% KAEDE   USER0055 > ", "Hi"}), message(2, {"Fine"})}),
     {Fate::kBadOriginLine, Fate::kForwarded},
     kSecond,
     {8}},
    {"misspelt_keyword",
     ScriptFormat::kWterm,
     "",
     logOf({message(1, {"%%%%% HELLO"}), message(2, {"Fine"})}),
     {Fate::kBadOriginLine, Fate::kForwarded},
     kSecond,
     {8}},
    {"line_of_percent_signs",
     ScriptFormat::kWterm,
     "",
     logOf({message(1, {"%%%%%%%%%%", "Hi"}), message(2, {"Fine"})}),
     {Fate::kBadOriginLine, Fate::kForwarded},
     kSecond,
     {8}},
    // A Ctrl-Z in a body is a byte of its line, written as a blank; the log
    // ends at one only where nothing but line ends follow it.
    {"ctrl_z_in_a_body",
     ScriptFormat::kWterm,
     "",
     logOf({message(1, {"a\x1a"
                        "b",
                        "\x1a"}),
            message(2, {"Fine"})}) +
         "\x1a\r\n\x1a",
     {Fate::kForwarded, Fate::kForwarded},
     test::crlfText(entry(ScriptFormat::kWterm, 1, {"a b", " "})) + kSecond},
    // Every entry begins on a line of its own.
    {"script_ends_in_text",
     ScriptFormat::kWterm,
     "hello\x1a\r\n",
     logOf({message(2, {"Fine"})}),
     {Fate::kForwarded},
     "\r\n" + kSecond},
    {"script_ends_in_a_cr",
     ScriptFormat::kWterm,
     "S\r",
     logOf({message(2, {"Fine"})}),
     {Fate::kForwarded},
     "\n" + kSecond},
    // No line written is longer than 255 bytes, the guard's blank included:
    // what does not fit goes on the next line, guarded too.
    {"guarded_line_of_255_bytes_wterm",
     ScriptFormat::kWterm,
     "",
     logOf({message(1, {"EW;" + x(251) + "S"}), message(2, {"Fine"})}),
     {Fate::kForwarded, Fate::kForwarded},
     test::crlfText(entry(ScriptFormat::kWterm, 1, {" EW;" + x(251), " S"})) + kSecond},
    {"guarded_line_of_255_bytes_ktap",
     ScriptFormat::kKtap,
     "",
     logOf({message(1, {"*" + x(253) + "."}), message(2, {"Fine"})}),
     {Fate::kForwarded, Fate::kForwarded},
     test::crlfText(test::joined({entry(ScriptFormat::kKtap, 1, {" *" + x(253), " ."}),
                                  entry(ScriptFormat::kKtap, 2, {"Fine"})}))},
    {"guarded_line_of_255_bytes_ktxktbbs",
     ScriptFormat::kKtxktbbs,
     "",
     logOf({message(1, {"EW:" + x(251) + "@"}), message(2, {"Fine"})}),
     {Fate::kForwarded, Fate::kForwarded},
     test::crlfText(test::joined({entry(ScriptFormat::kKtxktbbs, 1, {" EW:" + x(251), " @"}),
                                  entry(ScriptFormat::kKtxktbbs, 2, {"Fine"})}))},
    // A line longer than 255 bytes is written whole, cut between whole
    // characters ("あ" is 0x82 0xA0).
    {"long_line",
     ScriptFormat::kWterm,
     "",
     logOf({message(1, {x(254) + "\x82\xa0" + x(35), x(291)}), message(2, {"Fine"})}),
     {Fate::kForwarded, Fate::kForwarded},
     test::crlfText(entry(ScriptFormat::kWterm, 1, {x(254), "\x82\xa0" + x(35), x(255), x(36)})) +
         kSecond},
    {"long_line_ending_in_a_command",
     ScriptFormat::kWterm,
     "",
     logOf({message(1, {x(255) + "//"}), message(2, {"Fine"})}),
     {Fate::kForwarded, Fate::kForwarded},
     test::crlfText(entry(ScriptFormat::kWterm, 1, {x(255), " //"})) + kSecond},
    // A log that ends inside a body leaves that message out, unrecorded.
    {"log_ends_in_the_body",
     ScriptFormat::kWterm,
     "",
     test::crlfText(test::joined({message(2, {"Fine"}), {kMenu}, message(1, {"one", "two"})})),
     {Fate::kForwarded, Fate::kLogEndsInBody},
     kSecond},
};

class HostileMessages : public ::testing::TestWithParam<HostileCase> {
  protected:
    HostileMessages() {
        settings.logFile = dir.file("session.log");
        settings.dataFile = dir.file("dest.dat");
        settings.scriptFile = dir.file("out.pad");
        test::writeFile(settings.dataFile, test::crlfText(kDataFile));
    }

    test::TempDir dir;
    test::RecordingHost host;
    RunSettings settings;
};

TEST_P(HostileMessages, StopNothingCutNothingBreakNothing) {
    const HostileCase& c = GetParam();
    settings.format = c.format;
    test::writeFile(settings.scriptFile, c.scriptBefore);
    test::writeFile(settings.logFile, c.log);
    const RunResult result = kuravel::Run(settings, host);

    std::vector<Fate> fates;
    for (const auto& outcome : host.outcomes)
        fates.push_back(outcome.fate);
    EXPECT_EQ(fates, c.fates);
    EXPECT_EQ(result.badOriginLines, c.badOriginLines);
    EXPECT_EQ(ExitCodeOf(result),
              c.badOriginLines.empty() ? ExitCode::kDone : ExitCode::kLogOrScript);
    const std::string before = c.scriptBefore.substr(0, c.scriptBefore.find('\x1a'));
    const std::string script = test::readFile(settings.scriptFile);
    EXPECT_EQ(script, before + c.scriptAfter);
    for (const std::string& line : test::splitCrlf(script))
        EXPECT_LE(line.size(), kMaxLine) << line;
}

INSTANTIATE_TEST_SUITE_P(Logs, HostileMessages, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The message the log ended in goes whole with the next run over the
// longer log, once.
TEST_F(HostileMessages, AMessageCutByTheLogsEndGoesWholeWithTheLongerLog) {
    const Lines first = message(2, {"Fine"});
    const Lines cut = message(1, {"one", "two"});
    test::writeFile(settings.logFile, test::crlfText(test::joined({first, {kMenu}, cut})));
    EXPECT_TRUE(kuravel::Run(settings, host).logEndsInBody);
    EXPECT_EQ(test::readFile(settings.scriptFile), kSecond);

    test::writeFile(settings.logFile, logOf({first, {kMenu}, cut, {"three"}}));
    const RunResult result = kuravel::Run(settings, host);
    EXPECT_EQ(result.forwarded, 1);
    EXPECT_EQ(result.leftOutAsForwarded, 1);
    EXPECT_FALSE(result.logEndsInBody);
    EXPECT_EQ(test::readFile(settings.scriptFile),
              kSecond + test::crlfText(entry(ScriptFormat::kWterm, 1, {"one", "two", "three"})));
}

}  // namespace
}  // namespace kuravel
