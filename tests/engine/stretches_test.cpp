// A log shared out between threads in stretches gives what one thread gives:
// the same script, counts and messages told, whatever the stretches' size.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "errors.h"
#include "forwarding_fixture.h"
#include "history/forwarding_history.h"
#include "run.h"
#include "test_support.h"

namespace kuravel {
namespace {

using test::Lines;

// NETA to NETB, board 5 to 12, mail to NETC through GATE02.
const Lines kNetB = {"kanto tokyo", "kanto tokyo", "shutoken", "NETA", "NETB",
                     "gate01",      "-",           "5 12",     "99",   "gate02 netc"};

// A log of many kinds of messages and host output, in a mix that puts every
// kind at some stretch boundary: messages forwarded, on a board mapped
// nowhere, not read, with a faulty directive line, private mails, a
// message shown twice, separator blocks, lines longer than a line, body
// lines that end a body without being headers, menus. When `cut`, the log
// ends inside a forwarded body.
std::string MixedLog(int messages, bool cut, std::size_t hugeBodyAt = 0) {
    std::string log;
    std::vector<std::string> shown;  // each message's text, to show one again
    for (int i = 1; i <= messages; ++i) {
        const std::string number = std::to_string(i);
        const std::string sender = "USER" + std::to_string(1000 + i % 97);
        Lines body = {"Text of " + number, "", "More text"};
        if (i % 19 == 0)
            body.push_back(std::string(300, static_cast<char>('a' + i % 26)));
        if (i % 29 == 0)
            body.push_back("Message of the day");  // ends the body, no header
        if (static_cast<std::size_t>(i) == hugeBodyAt) {
            for (int k = 0; k < 12000; ++k)
                body.push_back("A long body line, number " + std::to_string(k) +
                               ", of a long message");
        }
        Lines message;
        if (i % 11 == 0) {
            message = {"Private Message is from: " + sender,
                       "date: 96/05/13 08:02:10",
                       "title:Mail " + number,
                       "----",
                       "",
                       "%%%%% MAIL TO NETC USER0500"};
            message.insert(message.end(), body.begin(), body.end());
        } else {
            Lines directives;
            if (i % 37 == 0)
                directives.push_back("%%%%% NETC > NETA");  // faulty
            if (i % 7 == 0)
                directives.push_back("%%%%% EXCEPT NETB");
            directives.insert(directives.end(), body.begin(), body.end());
            message = test::boardMessage(number, sender, i % 5 == 0 ? "7" : "5",
                                         "Subject " + number, directives, i % 13 == 0 ? "N" : "");
        }
        std::string text = test::crlfText(message);
        if (i % 17 == 0 && shown.size() > 10)
            text += shown[shown.size() - 10];  // the user read an earlier one again
        shown.push_back(test::crlfText(message));
        log += text;
        if (i % 23 == 0)
            log += test::crlfText(
                {std::string(60, '='), "Notice from the host", std::string(60, '=')});
        if (i % 3 == 0)
            log += test::crlfText({"MAIN (A,C,E,F,H,J) :"});
    }
    if (cut)
        log += test::crlfText(test::boardMessage("9999", "USER0001", "5", "Cut", {"Line one"}));
    else
        log += test::crlfText({"MAIN (A,C,E,F,H,J) :", "Bye"});
    return log;
}

// What a run leaves, for comparing one with another.
struct Seen {
    std::string script;
    RunResult result;
    std::vector<test::RecordingHost::Outcome> outcomes;
    std::vector<int> percentages;
};

void ExpectSame(const Seen& a, const Seen& b) {
    EXPECT_EQ(a.script, b.script);
    EXPECT_EQ(a.result.forwarded, b.result.forwarded);
    EXPECT_EQ(a.result.leftOutAsForwarded, b.result.leftOutAsForwarded);
    EXPECT_EQ(a.result.refusedRecipient, b.result.refusedRecipient);
    EXPECT_EQ(a.result.badOriginLines, b.result.badOriginLines);
    EXPECT_EQ(a.result.logEndsInBody, b.result.logEndsInBody);
    ASSERT_EQ(a.outcomes.size(), b.outcomes.size());
    for (std::size_t i = 0; i < a.outcomes.size(); ++i) {
        const auto& x = a.outcomes[i];
        const auto& y = b.outcomes[i];
        EXPECT_TRUE(x.line == y.line && x.fate == y.fate && x.sender == y.sender &&
                    x.subject == y.subject && x.to == y.to && x.asMail == y.asMail)
            << "message " << i << " at line " << x.line << " / " << y.line;
    }
}

class Stretches : public ::testing::Test {
  protected:
    Stretches() { test::writeFile(settings.dataFile, test::crlfText(kNetB)); }

    // A run of the log into `script`, shared out in stretches of
    // stretchBytes, or by one thread (0).
    Seen run(const std::string& script, std::int64_t stretchBytes, bool dryRun = false) {
        settings.scriptFile = dir.file(script);
        settings.dryRun = dryRun;
        settings.stretchesFrom = stretchBytes > 0 ? 0 : std::numeric_limits<std::int64_t>::max();
        settings.stretchBytes = stretchBytes > 0 ? stretchBytes : settings.stretchBytes;
        test::RecordingHost host;
        Seen seen;
        seen.result = kuravel::Run(settings, host);
        seen.script = dryRun ? "" : test::readFile(dir.file(script));
        seen.outcomes = host.outcomes;
        seen.percentages = host.percentages;
        return seen;
    }

    test::TempDir dir;
    RunSettings settings{dir.file("session.log"), dir.file("netb.dat"), {}, ScriptFormat::kWterm};
};

// The stretches' sizes: far smaller than a message, about one, several.
constexpr std::int64_t kSizes[] = {97, 700, 4096, 65536};

TEST_F(Stretches, GiveWhatOneThreadGivesInEveryMode) {
    for (const bool cut : {false, true}) {
        test::writeFile(settings.logFile, MixedLog(400, cut));
        const std::string aloneScript = cut ? "alone-cut.pad" : "alone.pad";
        const Seen alone = run(aloneScript, 0);
        const Seen aloneAgain = run(aloneScript, 0);
        const Seen aloneDry = run("dry.pad", 0, true);
        EXPECT_GT(alone.result.forwarded, 100);
        EXPECT_GT(aloneAgain.result.leftOutAsForwarded, 100);
        EXPECT_EQ(alone.result.logEndsInBody, cut);
        for (const std::int64_t size : kSizes) {
            SCOPED_TRACE("stretches of " + std::to_string(size) + (cut ? ", cut" : ""));
            const std::string script = "s" + std::to_string(size) + (cut ? "c" : "") + ".pad";
            const Seen shared = run(script, size);
            ExpectSame(shared, alone);
            // Run again: every message is looked up, none written.
            ExpectSame(run(script, size), aloneAgain);
            ExpectSame(run("dry.pad", size, true), aloneDry);
            // The gauge only goes up, to 100.
            ASSERT_FALSE(shared.percentages.empty());
            EXPECT_EQ(shared.percentages.back(), 100);
            EXPECT_TRUE(std::is_sorted(shared.percentages.begin(), shared.percentages.end()));
        }
    }
}

// An entry larger than a stretch's memory holds leaves the rest of the log
// to the run's own thread, from that message on: still the same.
TEST_F(Stretches, AHugeEntryLeavesTheRestToOneThread) {
    test::writeFile(settings.logFile, MixedLog(300, false, 151));
    const Seen alone = run("alone.pad", 0);
    EXPECT_GT(alone.script.size(), std::size_t{600} << 10);
    for (const std::int64_t size : {std::int64_t{700}, std::int64_t{65536}}) {
        SCOPED_TRACE("stretches of " + std::to_string(size));
        ExpectSame(run("s" + std::to_string(size) + ".pad", size), alone);
    }
}

// Where the threads of two stretches do not take the same headers (here
// header lines back to back, each taken as another header's second line by
// one thread and as a header by the other), the run's own thread reads on
// from a header the first one took: still the same.
TEST_F(Stretches, HeadersThatTheThreadsSeeApartLeaveTheRestToOneThread) {
    std::string log = MixedLog(40, false);
    for (int i = 0; i < 400; ++i) {
        std::string header = "Message";
        header.resize(10, ' ');
        log += test::crlfText({header + std::to_string(1000 + i) + " is from: USER0002"});
    }
    log += MixedLog(40, false);
    test::writeFile(settings.logFile, log);
    const Seen alone = run("alone.pad", 0);
    for (const std::int64_t size : {std::int64_t{700}, std::int64_t{4096}}) {
        SCOPED_TRACE("stretches of " + std::to_string(size));
        ExpectSame(run("s" + std::to_string(size) + ".pad", size), alone);
    }
}

// A message with more directive lines than a stretch's thread keeps in
// memory, and a part of the log with no header for longer than a thread
// searches behind its stretch, are left to the run's own thread: still the
// same.
TEST_F(Stretches, WhatAThreadCannotHoldIsLeftToOneThread) {
    Lines directives;
    for (int i = 0; i < 300; ++i)
        directives.push_back("%%%%% AREA TOKYO" + std::to_string(i));
    directives.push_back("Text");
    std::string noHeaders;
    while (noHeaders.size() < (std::size_t{3} << 19))
        noHeaders += "A line of a long capture without a message in it\r\n";
    const struct {
        const char* name;
        std::string log;
    } cases[] = {
        {"many directive lines",
         MixedLog(60, false) +
             test::crlfText(test::boardMessage("77", "USER0009", "5", "Many", directives)) +
             MixedLog(60, false)},
        {"no header for long", MixedLog(60, false) + noHeaders + MixedLog(60, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::writeFile(settings.logFile, c.log);
        const Seen alone = run(std::string(c.name) + "-alone.pad", 0);
        for (const std::int64_t size : {std::int64_t{700}, std::int64_t{65536}})
            ExpectSame(run(std::string(c.name) + std::to_string(size) + ".pad", size), alone);
    }
}

// A stop asked for while the threads read ahead ends the run at an entry
// boundary, as it does for one thread: the next run then leaves the script
// as one run that was not stopped.
TEST_F(Stretches, AStoppedRunIsFinishedByTheNext) {
    test::writeFile(settings.logFile, MixedLog(400, false));
    const Seen alone = run("alone.pad", 0);
    for (const std::size_t after : {std::size_t{1}, std::size_t{57}, std::size_t{300}}) {
        SCOPED_TRACE("stopped behind " + std::to_string(after) + " messages");
        const std::string script = "stopped" + std::to_string(after) + ".pad";
        settings.scriptFile = dir.file(script);
        settings.stretchesFrom = 0;
        settings.stretchBytes = 700;
        test::StoppingHost stopping(after);
        try {
            kuravel::Run(settings, stopping);
            ADD_FAILURE() << "the run was not stopped";
        } catch (const RunError& e) {
            EXPECT_EQ(e.failure(), Failure::kStoppedByInterrupt);
        }
        EXPECT_LT(test::readFile(dir.file(script)).size(), alone.script.size());
        EXPECT_EQ(run(script, 700).script, alone.script);
    }
}

}  // namespace
}  // namespace kuravel
