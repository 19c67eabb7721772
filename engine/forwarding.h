#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "fixed_string.h"
#include "history/forwarding_history.h"
#include "log/log_reader.h"
#include "recognition/message_scanner.h"
#include "rules/decision.h"
#include "rules/forwarding_rules.h"
#include "script/script_writer.h"

namespace kuravel {

// A message that goes to the destination.
struct MessageToForward {
    MessageHeader header;
    MailDirective mail;
};

struct ForwardCounts {
    std::int64_t forwarded = 0;         // entries written
    std::int64_t leftOut = 0;           // messages the gate did not admit
    std::int64_t refusedRecipient = 0;  // mails the writer cannot write (ScriptWriter::refuses)
    // The faulty directive line of each message not forwarded for one
    // (Fate::kBadOriginLine), by its number in the log.
    std::vector<std::int64_t> badOriginLines;
    bool logEndsInBody = false;  // the last message was left out: the log ends in its body
    bool stopped = false;        // the gate ended the walk before the log's end
};

// What the run loop asks before each entry.
class EntryGate {
  public:
    virtual ~EntryGate() = default;
    // Asked at every entry boundary: false ends the walk there.
    virtual bool goOn() = 0;
    // Asked for each message that goes to the destination and can be
    // written, with the key its entry would be recorded by (EntryKey of the
    // entry's texts): false leaves it out.
    virtual bool admit(const MessageToForward& message, const HistoryKey& key) = 0;
    // Told of an admitted message whose entry was taken back because the log
    // ends in its body: it was not written after all.
    virtual void takenBack(const MessageToForward& message) { (void)message; }
};

// Passes over the log from the line in hand to the next message that goes to
// the destination, deciding each message found on the way (also one the
// user did not read, so the search goes on behind its directive lines).
// Nothing when the log ends first: a message is forwarded only with a line
// behind its directive lines, as the log's last line is never examined. The
// message's directive lines to keep are in `kept`, and the scanner stands
// on its body.
// Each message passed over is told to the observer with its fate (when it
// wants to be told: RunObserver::wantsMessageOutcomes), and those with a
// faulty directive line or cut by the log's end are counted; the one
// returned is left for the caller to tell. Between messages, once for every
// kBytesBetweenStopChecks of the log read, the gate is asked whether to go
// on, so that a run that forwards little stops when asked as well: nothing
// then, and counts.stopped.
std::optional<MessageToForward> FindMessageToForward(MessageScanner& scanner,
                                                     const ForwardingRules& rules,
                                                     KeptDirectives& kept, RunObserver& observer,
                                                     ForwardCounts& counts, EntryGate& gate);
inline constexpr std::int64_t kBytesBetweenStopChecks = 1 << 20;

// A message header and its fate, as the observer hears of them.
MessageOutcome OutcomeOf(const MessageHeader& header, Fate fate, const EntryAddress* address);

// Tells the observer of a message that did not reach the gate, with its
// fate; one with a faulty directive line (Fate::kBadOriginLine) names that
// line's number, the line to mend.
void TellPassedOver(RunObserver& observer, const MessageHeader& header, Fate fate,
                    std::int64_t faultyLine);

// Walks the log from its first line to its end, or until the gate says to
// stop, and writes every message that goes to the destination and that the
// gate admits, telling the observer of every message found. The host's
// texts of the profile, when one is given, are known too.
ForwardCounts ForwardLog(LogReader& log, const ForwardingRules& rules, ScriptWriter& writer,
                         RunObserver& observer, EntryGate& gate,
                         const HostProfile* profile = nullptr);
// The same with every message admitted; the number written.
std::int64_t ForwardLog(LogReader& log, const ForwardingRules& rules, ScriptWriter& writer,
                        RunObserver& observer);

}  // namespace kuravel
