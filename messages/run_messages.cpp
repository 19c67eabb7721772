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

}  // namespace

std::string ResultText(const RunResult& result) {
    if (result.forwarded <= 0)
        return fromSjis(texts::kNoMessagesForwarded);
    return fromSjis(texts::kForwardedBefore) + std::to_string(result.forwarded) +
           fromSjis(texts::kForwardedAfter);
}

std::string ErrorText(const RunError& error) {
    switch (error.failure()) {
        case Failure::kDataFileMissing:
            return DisplayPath(error.file()) + fromSjis(texts::kNotFound);
        case Failure::kDataFileBadLine:
        case Failure::kBadOriginLine:
            return badLine(error);
        case Failure::kTooManyMailOptions:
            return fromSjis(texts::kTooManyMailOptions);
        case Failure::kScriptWriteFailed:
            return fromSjis(texts::kWriteFailed);
        case Failure::kInputOutput:
            break;
    }
    return DisplayPath(error.file()) + ": " + SystemReason(error.systemError());
}

std::string DisplayPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace kuravel
