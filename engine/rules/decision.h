#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "fixed_string.h"
#include "message_fate.h"
#include "recognition/kept_directives.h"
#include "recognition/message_scanner.h"
#include "rules/forwarding_rules.h"

namespace kuravel {

// The last MAIL directive of a message.
struct MailDirective {
    bool given = false;   // at least one MAIL directive
    FixedString<8> net;   // the recipient's net ID: the word after MAIL (after TO)
    FixedString<8> user;  // the recipient's ID on that net: the word after it
};

// The directive lines of one message taken one by one, in log order, against
// the destination's rules. A message whose board fails the filter has no
// directives to take: decide that first, with ForwardingRules::passesBoardFilter.
class DirectiveEvaluation {
  public:
    // board: the message's, 0 for a private message.
    DirectiveEvaluation(const ForwardingRules& rules, std::int16_t board);

    enum class Step {
        kGoOn,                 // the next directive line counts as well
        kStop,                 // this line ends the evaluation: the message is not forwarded
        kMalformedOriginLine,  // a line that is neither a keyword nor an origin line we write
    };
    struct Taken {
        Step step = Step::kGoOn;
        bool keep = false;  // the line goes into the forwarded entry (a bare "%%%%%" does not)
    };
    // Takes an upper-cased directive line.
    Taken take(PaddedLine line);

    // The fate once no more directive lines are taken.
    Fate fate() const;
    const MailDirective& mail() const { return mail_; }

  private:
    bool namesThisArea(PaddedLine line, int pos) const;
    bool originAllowsForwarding(std::string_view line) const;

    const ForwardingRules& rules_;
    bool privateMessage_;
    bool addressed_;
    Fate stoppedBy_ = Fate::kForwarded;  // a directive that ended the evaluation
    MailDirective mail_;
};

// What the directives of a message decide for the destination.
struct Decision {
    Fate fate = Fate::kForwarded;
    MailDirective mail;
    std::int64_t faultyLine = 0;  // kBadOriginLine: the line's number in the log
    bool tooManyKept = false;     // more lines to keep than the caller takes: nothing decided
};

// Decides whether the message just found, on `board` (0: a private
// message), goes to the destination: the board filter (no line is read when
// it fails), then the directive lines at the start of the body, read from
// the scanner in order until one stops the message. The lines an entry
// keeps are put into `kept`. The scanner is left
// on the first line not taken: the body when the message goes on, else where
// the search for the next message goes on. A directive line that is no
// keyword and no origin line of the form we write gives Fate::kBadOriginLine:
// that message alone is not forwarded, and the search goes on behind the line.
// A caller that takes at most mostKept lines to keep gets tooManyKept for a
// message with more, as soon as there are more.
Decision Decide(const ForwardingRules& rules, std::int16_t board, MessageScanner& scanner,
                KeptDirectives& kept,
                std::size_t mostKept = std::numeric_limits<std::size_t>::max());

}  // namespace kuravel
