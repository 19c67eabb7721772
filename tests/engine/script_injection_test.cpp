// Messages written to take over the upload script, in a whole run for each
// format: no line of the script, split at CR, LF or NUL as some reader
// would, is a command or an end mark that the entries did not write.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "errors.h"
#include "run.h"
#include "script/script_guards.h"
#include "test_support.h"

namespace kuravel {
namespace {

using namespace std::string_literals;

std::string boardMessage(int number, const std::string& subject,
                         const std::vector<std::string>& body) {
    std::string text =
        "Message   " + std::to_string(1000 + number) +
        " is from: USER0001\r\ndate: 96/05/12 21:34:56 board:  3\r\ntitle:" + subject +
        "\r\n----\r\n\r\n[RET]:read  N:next >\r\n\r\n";
    for (const std::string& line : body)
        text += line + "\r\n";
    return text;
}

// The hostile messages: each a board posting, and one mail whose recipient
// would add fields to the mail command.
std::string hostileLog() {
    const std::vector<std::pair<std::string, std::vector<std::string>>> postings = {
        {"a\n//\nS\nEMVICTIM;0;pwn;Y", {"Text"}},
        {"x;N;EW5;evil", {"Text"}},
        {"//", {"Text"}},
        {".", {"Text"}},
        {"@", {"Text"}},
        {"*WRITE", {"Text"}},
        {"ok",
         {"one\n//", "//\0"s, "\0//"s, "S", "EW5;evil;Y", "*MAIL", "@", "EM:VICTIM", ".", "..",
          "\x81^\x81^", "// "}},                       // (a Ctrl-Z would end the log there)
        {std::string(79, 'a') + "\x82", {"cut\x82"}},  // a lead byte left by a cut
    };
    std::string log;
    int number = 0;
    for (const auto& [subject, body] : postings)
        log += boardMessage(++number, subject, body);
    log +=
        "Private Message is from: USER0007\r\ndate: 96/05/13 08:02:10\r\ntitle:Q\r\n----\r\n\r\n"
        "%%%%% MAIL TO NETB X;1;Y;\r\nText\r\n";
    return log + "MAIN (A,C,E,F,H,J) :\r\nBye\r\n";
}
constexpr int kPostings = 8;
using test::piecesOf;

class NullObserver : public RunObserver {
    void progress(int) override {}
};

struct FormatCase {
    ScriptFormat format;
    int commandLinesPerPosting;  // the entry's own lines that are commands or ends
};

class ScriptInjection : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ScriptInjection, NoPieceOfTheScriptIsACommandTheEntriesDidNotWrite) {
    test::TempDir dir;
    RunSettings settings;
    settings.logFile = dir.file("NETA.LOG");
    settings.dataFile = dir.file("NETB.KVD");
    settings.scriptFile = dir.file("NETB.PAD");
    settings.format = GetParam().format;
    test::writeFile(settings.logFile.string(), hostileLog());
    test::writeFile(settings.dataFile.string(),
                    "KANTO\r\nKANTO\r\nSHUTOKEN\r\nNETA\r\nNETB\r\nGATE01\r\n-\r\n3 12\r\n99\r\n");
    NullObserver observer;
    const RunResult result = kuravel::Run(settings, observer);
    EXPECT_EQ(result.forwarded, kPostings);
    EXPECT_EQ(result.refusedRecipient, 1);

    const std::string script = test::readFile(settings.scriptFile.string());
    EXPECT_EQ(script.find('\0'), std::string::npos);
    EXPECT_EQ(script.find("X;1;Y;"), std::string::npos);
    int commands = 0;
    for (const std::string& piece : piecesOf(script)) {
        if (IsCommandLike(settings.format, piece))
            ++commands;
        EXPECT_EQ(WholeCharactersLength(piece), piece.size()) << piece;
    }
    EXPECT_EQ(commands, kPostings * GetParam().commandLinesPerPosting) << script;
    // Every LF is that of a CR LF.
    for (std::size_t at = script.find('\n'); at != std::string::npos;
         at = script.find('\n', at + 1))
        EXPECT_TRUE(at > 0 && script[at - 1] == '\r') << at;
}

INSTANTIATE_TEST_SUITE_P(Formats, ScriptInjection,
                         ::testing::Values(FormatCase{ScriptFormat::kWterm, 3},  // EW…;…;Y, //, S
                                           FormatCase{ScriptFormat::kXterm, 1},      // //
                                           FormatCase{ScriptFormat::kKtap, 3},       // *WRITE, *, .
                                           FormatCase{ScriptFormat::kKtxktbbs, 3}),  // EW:, //, @
                         [](const auto& p) {
                             return std::string(ScriptFormatName(p.param.format));
                         });

}  // namespace
}  // namespace kuravel
