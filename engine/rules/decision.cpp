#include "rules/decision.h"

#include <array>

#include "text_routines.h"

namespace kuravel {

namespace {

// Where the keyword of a directive line starts: right behind "%%%%%".
constexpr int kKeywordColumn = 6;

// An origin line is written with 61 characters and its " > " in columns 23
// to 25; anything shorter or shifted was not written by us.
constexpr std::size_t kOriginMinLength = 61;
constexpr std::size_t kOriginArrowIndex = 23;   // column 24
constexpr std::size_t kSourceIdLastStart = 19;  // column 20

// An empty text is found nowhere.
std::size_t findText(std::string_view line, std::string_view text) {
    return text.empty() ? std::string_view::npos : line.find(text);
}

bool anyWordIs(PaddedLine line, int pos, std::string_view id) {
    for (std::string_view w = NextWord(line, pos); !w.empty(); w = NextWord(line, pos)) {
        if (w == id)
            return true;
    }
    return false;
}

}  // namespace

DirectiveEvaluation::DirectiveEvaluation(const ForwardingRules& rules, std::int16_t board)
    : rules_(rules),
      privateMessage_(board == 0),
      addressed_(rules.nameLine1() == rules.nameLine2()) {}

DirectiveEvaluation::Taken DirectiveEvaluation::take(PaddedLine line) {
    int pos = kKeywordColumn;
    const std::string_view keyword = NextWord(line, pos);
    Taken taken{Step::kGoOn, !keyword.empty()};
    auto stop = [&](Fate fate) {
        stoppedBy_ = fate;
        taken.step = Step::kStop;
    };

    if (keyword.starts_with("MAIL")) {
        mail_.given = true;
        std::string_view net = NextWord(line, pos);
        if (net == "TO")
            net = NextWord(line, pos);
        mail_.net = net;
        mail_.user = NextWord(line, pos);
    } else if (keyword.empty()) {
        // a bare mark: nothing to do and nothing to keep
    } else if (keyword == "LOCAL") {
        stop(Fate::kLocal);
    } else if (keyword == "ONLY") {
        if (!anyWordIs(line, pos, rules_.destId()))
            stop(Fate::kOnlyElsewhere);
    } else if (keyword == "EXCEPT") {
        if (anyWordIs(line, pos, rules_.destId()))
            stop(Fate::kExceptHere);
    } else if (keyword == "AREA") {
        addressed_ = addressed_ || namesThisArea(line, pos);
    } else {
        const std::string_view text = line;
        if (text.size() < kOriginMinLength || text.find('>') != kOriginArrowIndex)
            return Taken{Step::kMalformedOriginLine, true};
        if (!originAllowsForwarding(text))
            stop(Fate::kBeenThere);
    }
    return taken;
}

Fate DirectiveEvaluation::fate() const {
    if (stoppedBy_ != Fate::kForwarded)
        return stoppedBy_;
    if (!addressed_)
        return Fate::kNotAddressed;
    if (privateMessage_ && !mail_.given)
        return Fate::kPrivateWithoutMail;  // a private message goes on only as mail
    return Fate::kForwarded;
}

// True when one of the words names this destination: the word and a blank
// stand somewhere in the second or third name line, or the word is "ALL".
bool DirectiveEvaluation::namesThisArea(PaddedLine line, int pos) const {
    for (std::string_view w = NextWord(line, pos); !w.empty(); w = NextWord(line, pos)) {
        if (w == "ALL")
            return true;
        FixedString<kWordScanLimit + 1> listed(w);
        listed.push_back(' ');
        if (findText(rules_.nameLine2(), listed) != std::string_view::npos ||
            findText(rules_.nameLine3(), listed) != std::string_view::npos)
            return true;
    }
    return false;
}

// Whether an origin line keeps the message from this destination: forwarded
// out of the net whose log is read before, or having been on the destination
// net already.
bool DirectiveEvaluation::originAllowsForwarding(std::string_view line) const {
    if (findText(line, rules_.sourceId()) <= kSourceIdLastStart)
        return false;
    return findText(line, rules_.destId()) == std::string_view::npos;
}

Decision Decide(const ForwardingRules& rules, std::int16_t board, MessageScanner& scanner,
                KeptDirectives& kept, std::size_t mostKept) {
    kept.clear();
    if (!rules.passesBoardFilter(board))
        return {Fate::kBoardNotMapped, {}};
    DirectiveEvaluation evaluation(rules, board);
    scanner.skipToDirectives();
    while (const std::optional<DirectiveLine> line = scanner.nextDirective()) {
        const DirectiveEvaluation::Taken taken = evaluation.take(line->text);
        if (taken.step == DirectiveEvaluation::Step::kMalformedOriginLine)
            return {Fate::kBadOriginLine, {}, line->lineNo};
        if (taken.keep) {
            if (kept.size() == mostKept)
                return {.fate = Fate::kForwarded, .mail = {}, .faultyLine = 0, .tooManyKept = true};
            kept.add(line->text);
        }
        if (taken.step == DirectiveEvaluation::Step::kStop)
            break;
    }
    return {evaluation.fate(), evaluation.mail()};
}

}  // namespace kuravel
