#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host_profile.h"
#include "scanned_messages.h"

// Blocks the host shows wherever it is (a telegram), at a prompt and inside
// a body, with and without a profile that names the host's own blocks.

namespace kuravel {
namespace {

using test::Lines;

const std::string kRule(60, '=');
const std::string kPrompt = "[RET]:read  N:next  P:prev  R:reply  +:frwd  -:back  0:end >";
const std::string kTelegramFrom = "Private message from: CH01 Taro .";

constexpr std::string_view kBlockProfile =
    "signature begins \"SIG\"\n"
    "block line \"============================================================\""
    " then begins \"Private message from: \""
    " until line \"============================================================\"\n";

struct Seen {
    std::int64_t line;  // the header line's number
    bool read;
    Lines body;  // for a message read
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
    *os << "{line " << s.line << (s.read ? ", read" : ", not read");
    for (const std::string& l : s.body)
        *os << ", \"" << l << "\"";
    *os << "}";
}

struct BlockCase {
    const char* name;
    bool profile;       // kBlockProfile, or none
    Lines afterHeader;  // behind the four header lines of a message at line 1
    std::vector<Seen> seen;
};

void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.name;
}

const Lines kHeader = {"Message   0001 is from: USER0001", "date: 96/05/12 21:34:56 board:  5",
                       "title:Subject", "----"};
const Lines kAfter = {"MAIN (A,C,E,F,H,J) :", "LAST"};

class HostBlocks : public ::testing::TestWithParam<BlockCase> {
  protected:
    std::vector<Seen> scan(const Lines& lines, const HostProfile* profile) {
        std::vector<Seen> seen;
        for (const test::ScannedMessage& m : test::ScanLog(dir, host, lines, profile))
            seen.push_back({m.header.line, m.read, m.body});
        return seen;
    }

    test::TempDir dir;
    test::RecordingHost host;
};

TEST_P(HostBlocks, PassedOverWhereTheyStandAndNowhereElse) {
    const BlockCase& c = GetParam();
    const HostProfile profile = ParseHostProfile(kBlockProfile, "blocks.kvp", "blocks");
    EXPECT_EQ(scan(test::joined({kHeader, c.afterHeader, kAfter}), c.profile ? &profile : nullptr),
              c.seen);
}

Lines numbered(int from, int to) {
    Lines lines;
    for (int i = from; i <= to; ++i)
        lines.push_back(std::to_string(i));
    return lines;
}

const Lines kLongTelegram = test::joined({{"a", kRule, kTelegramFrom}, numbered(1, 25)});

const BlockCase kBlockCases[] = {
    // Kuravel's own separator block: the line of 60 '=', three lines and the
    // one behind them go, in a body as anywhere.
    {"OwnBlockInABody",
     false,
     {"", kPrompt, "", "a", kRule, "b", "c", "d", "e"},
     {{1, true, {"a", "e"}}}},
    {"OwnBlockClosedInABody",
     false,
     {"", kPrompt, "", "a", kRule, "b", kRule, "c", "d"},
     {{1, true, {"a", "d"}}}},
    // At the prompt it leaves the prompt shown again, whose answer decides.
    {"OwnBlockAtThePromptAnsweredN",
     false,
     {"", kPrompt, kRule, kTelegramFrom, "hi", kRule, "\a" + kPrompt + "n", "", "Body"},
     {{1, false, {}}}},
    {"OwnBlockAtThePromptAnsweredRet",
     false,
     {"", kPrompt, kRule, kTelegramFrom, "hi", kRule, "\a" + kPrompt, "", "Body"},
     {{1, true, {"Body"}}}},
    // With the host's own blocks named, an author's ruled line is text.
    {"AuthorsRuledLineStays",
     true,
     {"", kPrompt, "", "a", kRule, "b", "c"},
     {{1, true, {"a", kRule, "b", "c"}}}},
    {"RuledLineFirstInTheBody", true, {"", kPrompt, "", kRule, "b"}, {{1, true, {kRule, "b"}}}},
    {"RuledLineLastInTheBody", true, {"", kPrompt, "", "a", kRule}, {{1, true, {"a", kRule}}}},
    {"TwoRuledLines",
     true,
     {"", kPrompt, "", "a", kRule, kRule, "b"},
     {{1, true, {"a", kRule, kRule, "b"}}}},
    {"TelegramInTheBody",
     true,
     {"", kPrompt, "", "a", kRule, kTelegramFrom, "hi", kRule, "b"},
     {{1, true, {"a", "b"}}}},
    {"RuledLineThenTelegram",
     true,
     {"", kPrompt, "", "a", kRule, kRule, kTelegramFrom, "hi", kRule, "b"},
     {{1, true, {"a", kRule, "b"}}}},
    {"TelegramsOneBehindTheOther",
     true,
     {"", kPrompt, "", "a", kRule, kTelegramFrom, kRule, kRule, kTelegramFrom, "x", kRule, "b"},
     {{1, true, {"a", "b"}}}},
    {"TelegramAtThePromptAnsweredN",
     true,
     {"", kPrompt, kRule, kTelegramFrom, "hi", kRule, "\a" + kPrompt + "n", "", "Body"},
     {{1, false, {}}}},
    {"TelegramAtThePromptAnsweredRet",
     true,
     {"", kPrompt, kRule, kTelegramFrom, "hi", kRule, "\a" + kPrompt, "", "Body"},
     {{1, true, {"Body"}}}},
    // A block that never closes ends after 20 lines.
    {"UnclosedTelegram",
     true,
     test::joined({{"", kPrompt, ""}, kLongTelegram}),
     {{1, true, test::joined({{"a"}, numbered(19, 25)})}}},
    // A ruled line right before the next header: the header is still found,
    // at its own line.
    {"RuledLineBeforeTheNextHeader",
     true,
     test::joined({{"", kPrompt, "", "a", kRule}, kHeader, {"", kPrompt + "n"}}),
     {{1, true, {"a", kRule}}, {10, false, {}}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, HostBlocks, ::testing::ValuesIn(kBlockCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kuravel
