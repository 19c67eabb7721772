#include "recognition.h"

#include <cstdint>
#include <limits>

#include "data_file.h"
#include "directives.h"
#include "log_reader.h"
#include "texts.h"

namespace kuravel {

namespace {

// Header columns (1-based, as NextWord takes them) and field sizes.
constexpr int kMsgNoColumn = 11;
constexpr int kSenderColumn = 25;
constexpr int kBoardColumn = 33;
constexpr std::size_t kIsFromFirstIndex = 14;  // "is from: " at column 15 or later
constexpr std::size_t kFieldIndex = 6;         // date and subject start at column 7
constexpr std::size_t kDateLength = 17;

// End-table columns.
using recognition_detail::kFooterEnd;          // "/ main menu" at column 67,
using recognition_detail::kMainMenuIndex;      // up to column 77
constexpr std::size_t kReportFirstIndex = 48;  // reports at column 49 or later

// The first occurrence of text in line begins at index at or later. An empty
// text is found nowhere.
bool foundFrom(std::string_view line, std::string_view text, std::size_t at) {
    const std::size_t p = text.empty() ? std::string_view::npos : line.find(text);
    return p != std::string_view::npos && p >= at;
}

bool charAt(std::string_view line, std::size_t index, char c) {
    return index < line.size() && line[index] == c;
}

// A header number: an optional sign, then decimal digits or '$' and hex
// digits. Anything else, and any value outside the signed 32-bit range,
// gives 0. The value is kept in 16 bits, as the message fields are.
std::int16_t headerNumber(std::string_view word) {
    // The numbers the host writes: one to nine decimal digits, no sign. Such
    // a value is always inside the 32-bit range; the general reading below
    // gives the same result for them.
    if (!word.empty() && word.size() <= 9) {
        std::int32_t plain = 0;
        std::size_t k = 0;
        for (; k < word.size() && word[k] >= '0' && word[k] <= '9'; ++k)
            plain = plain * 10 + (word[k] - '0');
        if (k == word.size())
            return static_cast<std::int16_t>(static_cast<std::uint16_t>(plain & 0xFFFF));
    }
    long long value = 0;
    if (!ParseNumber(word, value) || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

// "Re:(12)Re:(9)Meeting" becomes "Re:)Meeting": every reply level that ends
// with ")" is dropped and one "Re:)" stands for them all. When the chain
// reaches a "Re:" without a ")" behind it, the levels dropped so far stay
// dropped and no prefix is added.
void collapseReplyPrefix(FixedString<80>& subject) {
    if (!subject.startsWith(texts::kReplyPrefix))
        return;
    std::string_view rest = subject;
    do {
        const std::size_t close = rest.find(')');
        if (close == std::string_view::npos) {
            subject = FixedString<80>(rest);
            return;
        }
        rest.remove_prefix(close + 1);
    } while (rest.starts_with(texts::kReplyPrefix));
    FixedString<80> collapsed(texts::kCollapsedReplyPrefix);
    collapsed.append(rest);
    subject = collapsed;
}

// Judges the first non-empty line after the header. True when the user read
// the message; may read further lines.
bool userReadMessage(RunState& s) {
    const std::string_view line = s.CurLine;
    if (line.starts_with(texts::kReadPrompt)) {
        const FixedString<1> answer = ReadAnswer(s);
        ReadLogLine(s, s.CurLine);
        return answer.empty() || answer == "Y";
    }
    return !line.starts_with(texts::kConfirmPrompt) &&
           !line.starts_with(texts::kEnterMessagePrompt) && !line.starts_with(texts::kDeletePrompt);
}

}  // namespace

bool IsHeaderLine(std::string_view line) {
    if (line.empty() || (line[0] != 'M' && line[0] != 'P'))
        return false;
    const bool header = (line.starts_with(texts::kMessageHeader) &&
                         foundFrom(line, texts::kIsFrom, kIsFromFirstIndex)) ||
                        line.starts_with(texts::kPrivateHeader);
    return header && line.find(texts::kGuest) == std::string_view::npos;
}

bool FindNextMessage(RunState& s) {
    bool found = false;
    while (!found && !s.LogFile.eof()) {
        if (!IsHeaderLine(s.CurLine)) {
            // Lines with another first byte are neither header nor separator
            // lines; they are passed over without being copied.
            SkipLogLinesNotBeginningMessages(s);
            ReadLogLine(s, s.CurLine);
            continue;
        }
        s.HeadLine1.assign(s.CurLine);  // its bytes only, not the whole buffer
        ReadLogLine(s, s.HeadLine2);
        ReadLogLine(s, s.HeadLine3);
        ReadLogLine(s, s.HeadLine4);
        do {
            ReadLogLine(s, s.CurLine);
        } while (s.CurLine.empty() && !s.LogFile.eof());

        found = userReadMessage(s);
        // Header and directives are taken also for a message the user did
        // not read, so the search goes on behind its directive lines.
        ParseHeader(s);
        if (!EvaluateDirectives(s))
            found = false;
    }
    return !s.LogFile.eof();
}

FixedString<1> ReadAnswer(RunState& s) {
    FixedString<1> answer;
    for (;;) {
        const std::size_t prompt = s.CurLine.view().find('>');
        if (prompt == std::string_view::npos)
            break;
        answer = s.CurLine.view().substr(prompt + 1, 1);
        ReadLogLine(s, s.CurLine);
        // The host's echo of the answer, and its question whether to delete,
        // stand between prompts; neither holds an answer.
        if (s.CurLine.startsWith(texts::kEchoLine) || s.CurLine.startsWith(texts::kDeleteQuestion))
            ReadLogLine(s, s.CurLine);
    }
    UpperCaseLine(answer);
    return answer;
}

void ParseHeader(RunState& s) {
    const bool isPrivate = s.HeadLine1.startsWith(texts::kPrivate);
    int pos = kSenderColumn;
    s.Sender = NextWord(s.HeadLine1, pos);
    if (isPrivate) {
        s.MsgNo = 0;
        s.BoardNo = 0;
    } else {
        pos = kMsgNoColumn;
        s.MsgNo = headerNumber(NextWord(s.HeadLine1, pos));
        pos = kBoardColumn;
        s.BoardNo = headerNumber(NextWord(s.HeadLine2, pos));
    }

    const std::string_view second = s.HeadLine2;
    s.MsgDate = second.size() > kFieldIndex ? second.substr(kFieldIndex, kDateLength) : "";
    const std::string_view third = s.HeadLine3;
    s.Subject = third.size() > kFieldIndex ? third.substr(kFieldIndex) : "";
    collapseReplyPrefix(s.Subject);
}

bool IsEndOfMessage(const RunState& s) {
    return IsEndOfMessage(s.CurLine.view());
}

bool recognition_detail::endsMessage(std::string_view line) {
    using namespace texts;
    if (line.size() >= kFooterEnd &&
        line.substr(kMainMenuIndex, kEndMainMenu.size()) == kEndMainMenu &&
        line.find(kEndMainMenu) == kMainMenuIndex)
        return true;
    if (line.empty())
        return false;
    switch (line[0]) {
        case 'M':
            return line.starts_with(kMessageHeader) || line.starts_with(kEndMainMenuA) ||
                   line.starts_with(kEndMainMenuB);
        case 'P':
            return line.starts_with(kEndPrivateMessage);
        case '*':
            return line.starts_with(kEndChannelStar) && charAt(line, 5, '*');
        case 'R':
            return line.starts_with(kEndReadMenu);
        case 'C':
            return line.starts_with(kEndChannel) && (charAt(line, 3, '>') || charAt(line, 3, ':'));
        case '[':
            return line.starts_with(kEndUserPromptRead) || line.starts_with(kEndUserPromptNext);
        case '0':
            for (std::string_view report : {kEndSearchDone, kEndNoUnread, kEndNoMessages,
                                            kEndSearching, kEndSkipJa, kEndSkip}) {
                if (foundFrom(line, report, kReportFirstIndex))
                    return true;
            }
            return false;
        case kEndWhichNumber[0]:
            return line.starts_with(kEndWhichNumber);
        case kEndDeleteQuestion[0]:
            return line.starts_with(kEndDeleteQuestion);
        default:
            return false;
    }
}

}  // namespace kuravel
