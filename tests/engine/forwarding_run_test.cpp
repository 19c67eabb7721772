// Whole runs: a forwarding data file and a log in, the upload script out.

#include <gtest/gtest.h>

#include <algorithm>

#include "errors.h"
#include "forwarding_fixture.h"
#include "history/forwarding_history.h"
#include "run.h"
#include "script_examples.h"

namespace kuravel {
namespace {

using test::Lines;

class ForwardingRunTest : public ::testing::Test {
  protected:
    ForwardingRunTest() {
        settings.logFile = dir.file("session.log");
        settings.dataFile = dir.file("dest.dat");
        settings.scriptFile = scriptPath();
    }

    // Runs and keeps the number of messages forwarded.
    void run(const Lines& dataFile, const Lines& log) {
        test::writeFile(settings.dataFile, test::crlfText(dataFile));
        test::writeFile(settings.logFile, test::crlfText(log));
        forwarded = -1;
        forwarded = kuravel::Run(settings, host).forwarded;
    }

    std::string scriptPath() const { return dir.file("out.pad"); }
    std::string script() const { return test::readFile(scriptPath()); }

    test::TempDir dir;
    test::RecordingHost host;
    RunSettings settings;
    std::int64_t forwarded = -1;  // -1 while no run has returned
};

// The destination of the worked script: NETA to NETB, board 5 to 12, mail to
// NETC and NETD through GATE02, other mail to GATE01.
const Lines kNetB = {
    "kanto tokyo   ; names: every message counts as addressed",
    "Kanto\tTokyo",
    "shutoken",
    "neta",
    "netb",
    "gate01",
    "-- not used --",
    "5 12",
    "99",
    "gate02 netc netd",
};

class WholeRunFormats : public ForwardingRunTest,
                        public ::testing::WithParamInterface<test::FormatExample> {};

TEST_P(WholeRunFormats, WorkedScript) {
    settings.format = GetParam().code;
    const std::string mailLine = "%%%%% MAIL TO NETB USER0500";
    run(kNetB, test::exampleLog(mailLine));
    EXPECT_EQ(script(), test::crlfText(test::exampleScript(GetParam(), mailLine, "USER0500")));
    EXPECT_EQ(forwarded, 2);
}

INSTANTIATE_TEST_SUITE_P(Formats, WholeRunFormats, ::testing::ValuesIn(test::kScriptFormats),
                         [](const auto& p) { return std::string(p.param.name); });

// One message on board 3, which came from net NETC into NETA.
const Lines kCameFromNetC = {
    "Message   0012 is from: USER0001",
    "date: 96/05/12 21:34:56 board:  3",
    "title:Plans",
    "----",
    "",
    "%%%%% NETC    USER01   > NETA     [03 0012 96/05/12 10:15:00]",
    "%%%%% area tokyo",
    "%%%%% except netd",
    "Hello",
    "MAIN (A,C,E,F,H,J) :",
    "Bye",
};

TEST_F(ForwardingRunTest, MessageGoesOnToANewNetOnly) {
    run({"japan", "kanto tokyo", "shutoken", "NETA", "NETB", "NONE", "-", "3 7", "99"},
        kCameFromNetC);
    EXPECT_EQ(script(), test::crlfText({
                            "EW7;Plans;Y",
                            "%%%%% NETC    USER01   > NETA     [03 0012 96/05/12 10:15:00]",
                            "%%%%% AREA TOKYO",
                            "%%%%% EXCEPT NETD",
                            "%%%%% NETA    USER0001 > NETB     [03 0012 96/05/12 21:34:56]",
                            "",
                            "Hello",
                            "//",
                            "S",
                        }));
    EXPECT_EQ(forwarded, 1);

    test::writeFile(scriptPath(), "");
    run({"kansai", "kansai", "osaka", "NETA", "NETC", "NONE", "-", "3 9", "99"}, kCameFromNetC);
    EXPECT_EQ(script(), "");
    EXPECT_EQ(forwarded, 0);
}

TEST_F(ForwardingRunTest, BytesThatAreNoShiftJisPassThroughButALeadByteAtTheEnd) {
    // Lone lead bytes, lead bytes before a blank, and bytes that begin no
    // character, in the sender, the subject, a directive line and the body.
    // Only a lead byte at the end of a text is dropped: a Shift-JIS reader
    // would pair it with the byte behind it in the script.
    const std::string sender = "US\xfd\xfe\xff\x80\xa0\x81";
    const std::string subject = "\x81\xff\x80\xa0 \xfd\x82";
    const std::string directive = "%%%%% AREA TOKYO \xff\x80\x81";
    const Lines body = {"\x81", "\xfd\xfe\xff text \x80\xa0", "\x82 x", "\xa0\x81\x81"};
    run({"japan", "kanto tokyo", "shutoken", "NETA", "NETB", "NONE", "-", "3 7", "99"},
        test::joined({{"Message   0012 is from: " + sender, "date: 96/05/12 21:34:56 board:  3",
                       "title:" + subject, "----", "", directive},
                      body,
                      {"MAIN (A,C,E,F,H,J) :", "Bye"}}));
    EXPECT_EQ(script(), test::crlfText(test::joined(
                            {{"EW7;\x81\xff\x80\xa0 \xfd;Y", "%%%%% AREA TOKYO \xff\x80",
                              "%%%%% NETA    US\xfd\xfe\xff\x80\xa0  > NETB     [03 0012 96/05/12 "
                              "21:34:56]",
                              ""},
                             {"", "\xfd\xfe\xff text \x80\xa0", "\x82 x", "\xa0\x81\x81"},
                             {"//", "S"}})));
}

TEST_F(ForwardingRunTest, PrivateMessageWithoutBoardMapGoesToBoardZero) {
    // A run with a board map, then one whose data file has none: the private
    // message must not go to the board of the earlier run's map.
    const Lines log = {
        "Private Message is from: USER0007",
        "date: 96/05/13 08:02:10",
        "title:Q",
        "----",
        "",
        "%%%%% MAIL TO NETB USER0500",
        "Text",
        "MAIN (A,C,E,F,H,J) :",
        "Bye",
    };
    run({"a", "a", "b", "NETA", "NETB", "NONE", "-", "3 7", "99"}, log);
    test::writeFile(scriptPath(), "");
    std::filesystem::remove(ForwardingHistory::PathFor(scriptPath()));
    run({"a", "a", "b", "NETA", "NETB", "NONE"}, log);
    EXPECT_EQ(test::splitCrlf(script()).at(0), "EW0;Q;Y");
}

// A faulty directive line leaves its own message out and nothing else: the
// run goes to the end of the log and names the line.
TEST_F(ForwardingRunTest, BadOriginLineLeavesOnlyItsMessageOut) {
    const Lines first = test::boardMessage("0001", "USER0001", "5", "First", {"Text one"});
    const Lines bad =
        test::boardMessage("0002", "USER0002", "5", "Second", {"%%%%% NETC > NETA", "Text two"});
    const Lines third = test::boardMessage("0003", "USER0003", "5", "Third", {"Text three"});
    test::writeFile(settings.dataFile, test::crlfText(kNetB));
    test::writeFile(settings.logFile,
                    test::crlfText(test::joined({first, bad, third, {"MAIN (A,C,E,F,H,J) :"}})));
    const RunResult result = kuravel::Run(settings, host);

    const auto badLineNo = static_cast<std::int64_t>(first.size() + bad.size() - 1);
    EXPECT_EQ(result.forwarded, 2);
    EXPECT_EQ(result.badOriginLines, std::vector<std::int64_t>{badLineNo});
    EXPECT_EQ(ExitCodeOf(result), ExitCode::kLogOrScript);
    ASSERT_EQ(host.outcomes.size(), 3u);
    EXPECT_EQ(host.outcomes[1].fate, Fate::kBadOriginLine);
    EXPECT_EQ(host.outcomes[1].to, std::to_string(badLineNo));
    EXPECT_EQ(host.outcomes[2].fate, Fate::kForwarded);
    const Lines lines = test::splitCrlf(script());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "EW12;First;Y"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "EW12;Second;Y"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "EW12;Third;Y"), 1);
}

// An observer that wants no outcomes is told of none, and the run does all
// it does for one that wants them: the same script and the same result, for
// every fate on the way (forwarded, board not mapped, faulty directive line,
// a private mail, the log's second copy of a message, one cut by the log's
// end).
TEST_F(ForwardingRunTest, AnObserverThatWantsNoOutcomesGetsTheSameRun) {
    class Quiet : public test::RecordingHost {
        bool wantsMessageOutcomes() const override { return false; }
    };
    const Lines first = test::boardMessage("0001", "USER0001", "5", "First", {"Text one"});
    const Lines log = test::joined({
        first,
        test::boardMessage("0002", "USER0002", "7", "Unmapped", {"Text two"}),
        test::boardMessage("0003", "USER0003", "5", "Bad", {"%%%%% NETC > NETA", "Text"}),
        {"Private Message is from: USER0007", "date: 96/05/13 08:02:10", "title:Q", "----", "",
         "%%%%% MAIL TO NETC USER0500", "Mail text", "MAIN (A,C,E,F,H,J) :"},
        first,
        test::boardMessage("0004", "USER0004", "5", "Cut", {"Line one", "Line two"}),
    });
    struct Seen {
        RunResult result;
        std::string script;
    };
    const auto runWith = [&](RunObserver& observer, const std::string& script) {
        settings.scriptFile = dir.file(script);
        return Seen{kuravel::Run(settings, observer), test::readFile(dir.file(script))};
    };
    test::writeFile(settings.dataFile, test::crlfText(kNetB));
    test::writeFile(settings.logFile, test::crlfText(log));
    Quiet quiet;
    const Seen told = runWith(host, "told.pad");
    const Seen notTold = runWith(quiet, "quiet.pad");

    EXPECT_EQ(notTold.script, told.script);
    EXPECT_EQ(notTold.result.forwarded, 2);
    EXPECT_EQ(notTold.result.forwarded, told.result.forwarded);
    EXPECT_EQ(notTold.result.leftOutAsForwarded, 1);
    EXPECT_EQ(notTold.result.leftOutAsForwarded, told.result.leftOutAsForwarded);
    EXPECT_EQ(notTold.result.badOriginLines.size(), 1u);
    EXPECT_EQ(notTold.result.badOriginLines, told.result.badOriginLines);
    EXPECT_TRUE(notTold.result.logEndsInBody);
    EXPECT_TRUE(told.result.logEndsInBody);
    EXPECT_EQ(host.outcomes.size(), 6u);
    EXPECT_TRUE(quiet.outcomes.empty());
}

// A device has no length for the history to record: refused before a byte
// is written (a full disk is the command's test, kuravel-run).
TEST_F(ForwardingRunTest, AScriptThatIsADeviceIsRefused) {
    settings.scriptFile = "/dev/full";
    try {
        run(kNetB, test::exampleLog("%%%%% MAIL TO NETB USER0500"));
        ADD_FAILURE() << "a run on /dev/full succeeded";
    } catch (const RunError& e) {
        EXPECT_EQ(e.exitCode(), ExitCode::kInputOutput);
        EXPECT_EQ(e.failure(), Failure::kNotRegularFile);
    }
    EXPECT_EQ(forwarded, -1);
    EXPECT_FALSE(std::filesystem::exists("/dev/full.history"));
}

}  // namespace
}  // namespace kuravel
