#include "forwarding.h"

namespace kuravel {

std::optional<MessageToForward> FindMessageToForward(MessageScanner& scanner,
                                                     const ForwardingRules& rules,
                                                     std::vector<FixedString<80>>& kept) {
    while (!scanner.atEnd()) {
        const std::optional<FoundMessage> message = scanner.nextMessage();
        if (!message)
            break;
        const Decision decision = Decide(rules, message->header, scanner, kept);
        if (message->read && decision.fate == Fate::kForwarded && !scanner.atEnd())
            return MessageToForward{message->header, decision.mail};
    }
    return std::nullopt;
}

std::int64_t ForwardLog(LogReader& log, const ForwardingRules& rules, ScriptWriter& writer) {
    std::int64_t forwarded = 0;
    MessageScanner scanner(log);
    std::vector<FixedString<80>> kept;  // the directive lines of the message at hand
    while (const std::optional<MessageToForward> message =
               FindMessageToForward(scanner, rules, kept)) {
        ++forwarded;
        writer.write({message->header, message->mail, kept}, scanner);
    }
    return forwarded;
}

}  // namespace kuravel
