/*
 * Walks a log message by message and hands those that pass the rules, the writer and the gate to
 * the script writer. ForwardLog drives the loop; FindMessageToForward moves the shared scanner to
 * the next candidate and leaves it on the body, which the writer then reads. Counts and kept
 * directive lines are passed along by reference, so both functions add to the same totals. Each
 * message found is told to the observer once, if it wants outcomes.
 */
#include "forwarding.h"

#include <charconv>
#include <iterator>

namespace kuravel {

// A null address means that nothing was written for the message: asMail is then false and the
// destination text empty. Otherwise the text is a view of the address's own characters, so the
// address has to outlive its use.
MessageOutcome OutcomeOf(const MessageHeader& header, Fate fate, const EntryAddress* address) {
    const bool asMail = address != nullptr && address->mail;
    std::string_view to;
    if (address != nullptr)
        to = asMail ? address->recipient.view() : address->board.view();
    return {.line = header.line,
            .isPrivate = header.isPrivate,
            .board = header.board,
            .number = header.number,
            .sender = header.sender,
            .date = header.date,
            .subject = header.subject,
            .fate = fate,
            .asMail = asMail,
            .to = to};
}

void TellPassedOver(RunObserver& observer, const MessageHeader& header, Fate fate,
                    std::int64_t faultyLine) {
    MessageOutcome outcome = OutcomeOf(header, fate, nullptr);
    char lineText[24];
    if (fate == Fate::kBadOriginLine) {
        // A 64-bit number takes at most 20 characters with its sign, so the conversion always
        // fits. The buffer lives until the observer has been told.
        const auto end = std::to_chars(std::begin(lineText), std::end(lineText), faultyLine);
        outcome.to = std::string_view(lineText, end.ptr);
    }
    observer.messageDecided(outcome);
}

std::optional<MessageToForward> FindMessageToForward(MessageScanner& scanner,
                                                     const ForwardingRules& rules,
                                                     KeptDirectives& kept, RunObserver& observer,
                                                     ForwardCounts& counts, EntryGate& gate) {
    // Counted from where this call starts: entered at byte 500, it first asks the gate at byte
    // 1,049,076 or later. The caller has just asked, so no earlier check is needed.
    std::int64_t nextStopCheck = scanner.bytesRead() + kBytesBetweenStopChecks;
    const bool tells = observer.wantsMessageOutcomes();
    while (!scanner.atEnd()) {
        if (scanner.bytesRead() >= nextStopCheck) [[unlikely]] {
            if (!gate.goOn()) {
                counts.stopped = true;
                return std::nullopt;
            }
            nextStopCheck = scanner.bytesRead() + kBytesBetweenStopChecks;
        }
        const std::optional<FoundMessage> message = scanner.nextMessage();
        if (!message)
            break;
        // Decided before the read mark is looked at, because Decide also moves the scanner past
        // the directive lines. A faulty line in an unread message ends up as kNotRead and is
        // therefore not counted below.
        const Decision decision = Decide(rules, message->board, scanner, kept);
        // The reading prompt comes before everything the rules look at.
        Fate fate = message->read ? decision.fate : Fate::kNotRead;
        if (fate == Fate::kForwarded) {
            if (!scanner.atEnd())
                return MessageToForward{scanner.header(), decision.mail};
            // The log ends behind the directive lines: no body yet. The
            // next run over a longer log forwards it whole.
            fate = Fate::kLogEndsInBody;
            counts.logEndsInBody = true;
        }
        if (fate == Fate::kBadOriginLine)
            counts.badOriginLines.push_back(decision.faultyLine);
        if (tells)
            TellPassedOver(observer, scanner.header(), fate, decision.faultyLine);
    }
    // Reached when the log is used up; counts.stopped stays untouched here, which tells this apart
    // from the gate's stop above.
    return std::nullopt;
}

ForwardCounts ForwardLog(LogReader& log, const ForwardingRules& rules, ScriptWriter& writer,
                         RunObserver& observer, EntryGate& gate, const HostProfile* profile) {
    ForwardCounts counts;
    const bool tells = observer.wantsMessageOutcomes();
    const auto tell = [&](const MessageToForward& message, Fate fate,
                          const EntryAddress* address = nullptr) {
        if (tells)
            observer.messageDecided(OutcomeOf(message.header, fate, address));
    };
    MessageScanner scanner(log, profile);
    KeptDirectives kept;  // the directive lines of the message at hand
    for (;;) {
        if (!gate.goOn()) {
            // A gate that says no when the log is already used up cut nothing off, so the run does
            // not count as stopped.
            counts.stopped = !scanner.atEnd();
            break;
        }
        const std::optional<MessageToForward> message =
            FindMessageToForward(scanner, rules, kept, observer, counts, gate);
        if (!message)
            break;
        // The body of a message not written is passed over by the search
        // for the next one, as that of a message not forwarded is.
        const Entry entry{message->header, message->mail, kept};
        // Asked before the gate, so a mail that cannot be written is never admitted and needs no
        // taking back.
        if (writer.refuses(entry)) {
            ++counts.refusedRecipient;
            tell(*message, Fate::kRefused);
            continue;
        }
        // The same texts make the key and go into the entry, so the key matches what is written.
        const EntryTexts texts = writer.textsOf(message->header);
        if (!gate.admit(*message, EntryKey(texts.originLine.view(), texts.subject.view()))) {
            ++counts.leftOut;
            tell(*message, Fate::kAlreadyForwarded);
        } else {
            const EntryAddress address = writer.addressOf(message->header, message->mail);
            // The writer reads the body through the scanner as it writes, so whether the log ends
            // in the body is known only after the gate has admitted the message. Hence the gate is
            // told to take it back.
            if (writer.write(entry, address, texts, scanner)) {
                ++counts.forwarded;
                tell(*message, Fate::kForwarded, &address);
            } else {
                counts.logEndsInBody = true;
                gate.takenBack(*message);
                tell(*message, Fate::kLogEndsInBody);
            }
        }
    }
    return counts;
}

// Refused mails, faulty origin lines and a cut last message are dropped from the result; a caller
// that needs them uses the overload with a gate.
std::int64_t ForwardLog(LogReader& log, const ForwardingRules& rules, ScriptWriter& writer,
                        RunObserver& observer) {
    class AdmitAll : public EntryGate {
        bool goOn() override { return true; }
        bool admit(const MessageToForward&, const HistoryKey&) override { return true; }
    } all;
    return ForwardLog(log, rules, writer, observer, all).forwarded;
}

}  // namespace kuravel
