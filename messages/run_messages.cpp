/*
 * Builds the texts that tell a user how a run ended, from its result, a rebuilt history or the
 * error that stopped it. The fixed wording is kept as Shift-JIS constants and converted to UTF-8
 * piece by piece as a text is put together. Paths, numbers, profile names and error details are
 * joined in without that conversion. Nothing is kept between calls, so each text depends on its
 * arguments and, for system errors, on SystemReason.
 */
#include "run_messages.h"

#include "cp932.h"
#include "message_texts.h"

namespace kuravel {

namespace {

std::string fromSjis(std::string_view text) {
    return codec::utf8FromCp932(text);
}

std::string badLine(const RunError& error) {
    return DisplayPath(error.file()) + fromSjis(texts::kBadLineOpen) +
           std::to_string(error.line()) + fromSjis(texts::kBadLineClose);
}

// "FILE: 4 番目のデータ行 (回送元のネット ID) がありません" when the file ends
// before it, "FILE(N): 回送元のネット ID が空白だけです" for a line of blanks.
std::string netIdMissing(const RunError& error) {
    // Whatever is not kSourceNetIdMissing is worded as the destination's net ID, so a further
    // failure sent here needs its own case.
    const bool source = error.failure() == Failure::kSourceNetIdMissing;
    const std::string name = fromSjis(source ? texts::kSourceNetId : texts::kDestNetId);
    if (error.line() > 0)
        return DisplayPath(error.file()) + "(" + std::to_string(error.line()) + "): " + name +
               fromSjis(texts::kOnlyBlanks);
    // With no line in the file to point at, the text gives the place among the data lines instead.
    const int dataLine = source ? 4 : 5;
    return DisplayPath(error.file()) + ": " + std::to_string(dataLine) +
           fromSjis(texts::kDataLineBefore) + name + fromSjis(texts::kMissingAfter);
}

// "12, 40, 77": the first few line numbers, "…" standing for the rest.
std::string faultyLines(const std::vector<std::int64_t>& lines) {
    constexpr std::size_t kShown = 5;
    std::string text;
    for (std::size_t i = 0; i < lines.size() && i < kShown; ++i) {
        if (i > 0)
            text += ", ";
        text += std::to_string(lines[i]);
    }
    // Five lines are listed in full; with six, five numbers and then ", …" appear.
    if (lines.size() > kShown)
        text += ", \xe2\x80\xa6";  // "…"
    return text;
}

std::string countText(std::int64_t count, CountStyle style) {
    return style == CountStyle::kGrouped ? GroupedDigits(count) : std::to_string(count);
}

}  // namespace

std::string ResultText(const RunResult& result, CountStyle style) {
    auto number = [style](std::int64_t count) { return countText(count, style); };
    std::string text = result.forwarded <= 0
                           ? fromSjis(texts::kNoMessagesForwarded)
                           : fromSjis(texts::kForwardedBefore) + number(result.forwarded) +
                                 fromSjis(texts::kForwardedAfter);
    // A count of zero adds no line. The closing words are the ones the forwarded count uses.
    auto addCount = [&text, &number](std::string_view before, std::int64_t count) {
        if (count > 0)
            text += "\n" + fromSjis(before) + number(count) + fromSjis(texts::kForwardedAfter);
    };
    addCount(texts::kLeftOutBefore, result.leftOutAsForwarded);
    addCount(texts::kRefusedBefore, result.refusedRecipient);
    // The total follows the list, so the reader learns how many lines there are even when the list
    // is cut short.
    if (!result.badOriginLines.empty())
        text += "\n" + faultyLines(result.badOriginLines) + fromSjis(texts::kBadOriginLinesBefore) +
                std::to_string(result.badOriginLines.size()) + fromSjis(texts::kForwardedAfter);
    // The number is fixed because a log has one end, so this can happen once at most.
    if (result.logEndsInBody)
        text +=
            "\n" + fromSjis(texts::kLogEndsInBodyBefore) + "1" + fromSjis(texts::kForwardedAfter);
    if (result.scriptChangedSinceLastRun)
        text += "\n" + fromSjis(texts::kScriptChanged);
    // A Shift-JIS log, the usual kind, goes without saying.
    if (result.logEncoding == TextEncoding::kUtf8) {
        // One sentence made of up to three pieces: the full stop comes last so that the count of
        // replaced characters can stand inside it.
        text += "\n" + fromSjis(texts::kLogWasUtf8);
        if (result.replacedCharacters > 0)
            text += fromSjis(texts::kReplacedBefore) + number(result.replacedCharacters) +
                    fromSjis(texts::kReplacedAfter);
        text += fromSjis(texts::kFullStop);
    }
    if (!result.hostProfiles.empty()) {
        text += "\n" + fromSjis(texts::kHostProfilesUsed);
        for (std::size_t i = 0; i < result.hostProfiles.size(); ++i)
            text += (i > 0 ? ", " : "") + result.hostProfiles[i];
    }
    return text;
}

std::string RebuiltText(const RebuiltHistory& rebuilt, CountStyle style) {
    std::string text = fromSjis(texts::kHistoryRebuiltBefore) + countText(rebuilt.entries, style) +
                       fromSjis(texts::kHistoryRebuiltAfter);
    if (rebuilt.cutEntryAtEnd)
        text += "\n" + fromSjis(texts::kCutEntryAtEnd);
    return text;
}

// Every case returns except kInputOutput, which leaves the switch for the general text at the end.
// Without a default label, compilers can warn when a new Failure value is not handled here.
std::string ErrorText(const RunError& error) {
    switch (error.failure()) {
        case Failure::kDataFileMissing:
            return DisplayPath(error.file()) + fromSjis(texts::kNotFound);
        case Failure::kDataFileBadLine:
            return badLine(error);
        case Failure::kTooManyMailOptions:
            return fromSjis(texts::kTooManyMailOptions);
        case Failure::kSourceNetIdMissing:
        case Failure::kDestNetIdMissing:
            return netIdMissing(error);
        case Failure::kScriptWriteFailed:
            return fromSjis(texts::kWriteFailed);
        case Failure::kHistory: {
            // Detail and system reason are both optional: both give " (detail, reason)", one gives
            // it alone in the brackets, and none leaves the brackets out.
            std::string reason = error.detail();
            if (error.systemError() != 0) {
                if (!reason.empty())
                    reason += ", ";
                reason += SystemReason(error.systemError());
            }
            return DisplayPath(error.file()) + ": " + fromSjis(texts::kHistoryFailed) +
                   (reason.empty() ? "" : " (" + reason + ")");
        }
        case Failure::kHistoryUnusable:
            return DisplayPath(error.file()) + ": " + fromSjis(texts::kHistoryUnusable) +
                   (error.detail().empty() ? "" : " (" + error.detail() + ")");
        case Failure::kScriptReplaced:
            return DisplayPath(error.file()) + ": " + fromSjis(texts::kScriptReplaced);
        case Failure::kScriptInUse:
            return DisplayPath(error.file()) + ": " + fromSjis(texts::kScriptInUse);
        case Failure::kSameFile:
            return DisplayPath(error.file()) + ": " + fromSjis(texts::kSameFile);
        case Failure::kNotRegularFile:
            return DisplayPath(error.file()) + ": " + fromSjis(texts::kNotRegularFile);
        case Failure::kHostProfile:
            // Gives "FILE:12: detail", or "FILE: detail" when the error carries no line number
            // above 0.
            return DisplayPath(error.file()) +
                   (error.line() > 0 ? ":" + std::to_string(error.line()) : "") + ": " +
                   error.detail();
        // The three ways of being stopped read the same to the user; only failure() still tells
        // them apart.
        case Failure::kStoppedByHangUp:
        case Failure::kStoppedByInterrupt:
        case Failure::kStoppedByTerminate:
            return fromSjis(texts::kStopped);
        case Failure::kInputOutput:
            break;
    }
    // The system's reason comes first, and a detail, if there is one, goes on a line of its own.
    std::string text = DisplayPath(error.file()) + ": " + SystemReason(error.systemError());
    if (!error.detail().empty())
        text.append("\n").append(error.detail());
    return text;
}

std::string GroupedDigits(std::int64_t number) {
    // Negating in unsigned arithmetic keeps the smallest int64_t defined: its magnitude, 2^63,
    // does not fit the signed type.
    const std::uint64_t magnitude =
        number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    const std::string digits = std::to_string(magnitude);
    std::string grouped = number < 0 ? "-" : "";
    // Length of the first group, 1 to 3 digits. "1234567" has lead 1, so commas go before indexes
    // 1 and 4: "1,234,567"; "123456" has lead 3 and gives "123,456". Zero is still one digit, so
    // the subtraction cannot wrap.
    const std::size_t lead = (digits.size() - 1) % 3 + 1;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i >= lead && (i - lead) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// u8string() gives char8_t elements, which std::string does not take directly, so the bytes are
// copied one by one.
std::string DisplayPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace kuravel
