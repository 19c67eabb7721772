#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "decision.h"
#include "fixed_string.h"
#include "forwarding_rules.h"
#include "log_reader.h"
#include "message_scanner.h"
#include "script_writer.h"

namespace kuravel {

// A message that goes to the destination.
struct MessageToForward {
    MessageHeader header;
    MailDirective mail;
};

// Passes over the log from the line in hand to the next message that goes to
// the destination, deciding each message found on the way (also one the
// user did not read, so the search goes on behind its directive lines).
// Nothing when the log ends first: a message is forwarded only with a line
// behind its directive lines, as the log's last line is never examined. The
// message's directive lines to keep are in `kept`, and the scanner stands
// on its body.
std::optional<MessageToForward> FindMessageToForward(MessageScanner& scanner,
                                                     const ForwardingRules& rules,
                                                     std::vector<FixedString<80>>& kept);

// Walks the log from its first line to its end and writes every message that
// goes to the destination. Returns the number written.
std::int64_t ForwardLog(LogReader& log, const ForwardingRules& rules, ScriptWriter& writer);

}  // namespace kuravel
