/*
 * Parses the text of a host profile into rules for the lines of a log, then answers questions
 * about single lines from those rules. Text passes through fileLines, one LineParser per line and
 * parseRules into HostProfile::Rules, which the two Parse functions check as a whole before the
 * HostProfile constructor derives its first-byte tables. Those tables let the lookups drop most
 * lines on one byte before a pattern is tried. Everything works on Shift-JIS bytes, so lines are
 * walked forward character by character, since a second byte can look like a plain character. Bad
 * input ends in a HostProfileError, so a profile that exists has passed the checks.
 */
#include "host_profile.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "recognition/profile_text.h"
#include "sjis.h"

namespace kuravel {

namespace {

// Log lines hold at most this many bytes; a longer text can never be found.
constexpr std::size_t kMaxLineBytes = 255;

using profiletext::CharLength;
using profiletext::IsBlank;
using profiletext::IsDigit;
using profiletext::OnlyBlanks;

// True when byte `at` begins a character (is not the second byte of one).
bool isCharStart(std::string_view line, std::size_t at) {
    // A second byte can have the value of an ordinary character, so byte `at` can't be judged
    // alone. In the bytes 83 41 42, asking for 1 walks from 0 to 2 and gives false, while asking
    // for 2 gives true.
    std::size_t i = 0;
    while (i < at)
        i += CharLength(line, i);
    return i == at;
}

}  // namespace

// ------------------------------------------------------------------ errors

HostProfileError::HostProfileError(std::string file, int line, std::string reason)
    : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " +
                         reason),
      file_(std::move(file)),
      line_(line),
      reason_(std::move(reason)) {}

// ------------------------------------------------------------------- rules

std::size_t LineRule::matchEnd(std::string_view line) const {
    // The result is the place behind the matched text, or npos for no match. matchPrompt cuts the
    // typed answer off the line at that place.
    switch (placement.kind) {
        case Placement::Kind::kLine:
            return text.matchAt(line, 0, true);
        case Placement::Kind::kBegins:
            return text.matchAt(line, 0, false);
        case Placement::Kind::kColumn: {
            // Columns count from 1 and bytes from 0. Column 5 looks at byte 4, so a line of 4
            // bytes is too short for it. A column that falls on the second half of a double-byte
            // character doesn't match either.
            const std::size_t at = placement.column - 1;
            if (at >= line.size() || !isCharStart(line, at))
                return std::string_view::npos;
            return text.matchAt(line, at, false);
        }
    }
    return std::string_view::npos;
}

// Rules are kept in two lists because the first byte of a line tells something only about rules
// that match at its start.
void LineRules::add(LineRule rule) {
    if (rule.placement.kind == Placement::Kind::kColumn) {
        atColumn_.push_back(std::move(rule));
        return;
    }
    // The table is the union over all start rules and only grows, so a byte that is false here
    // rules out the whole list at once.
    const auto& first = rule.text.firstBytes();
    for (std::size_t b = 0; b < first.size(); ++b)
        startFirstBytes_[b] = startFirstBytes_[b] || first[b];
    atStart_.push_back(std::move(rule));
}

// A byte marked false means that no rule here matches a line beginning with it. A rule at a column
// says nothing about the line's first byte, so a single such rule makes the whole table true and
// the table then filters nothing.
std::array<bool, 256> LineRules::firstBytes() const {
    std::array<bool, 256> first = startFirstBytes_;
    if (!atColumn_.empty())
        first.fill(true);
    return first;
}

// Goes through add so that the first-byte table grows with the lists. `other` has to be a
// different object, since add would otherwise lengthen the list being walked.
void LineRules::addAll(const LineRules& other) {
    for (const LineRule& r : other.atStart_)
        add(r);
    for (const LineRule& r : other.atColumn_)
        add(r);
}

// Rules at the line's start are tried before rules at a column, whatever their order in the file;
// within each list the first match wins. The pointer leads into this object's lists and holds only
// until another rule is added.
const LineRule* LineRules::find(std::string_view line) const {
    // No rule's text matches an empty line (the parser sees to that).
    if (line.empty())
        return nullptr;
    const auto first = static_cast<unsigned char>(line.front());
    // The shared table is asked first, then each rule's own table, so the full match runs only for
    // rules that can begin with this byte.
    if (startFirstBytes_[first]) {
        for (const LineRule& rule : atStart_) {
            if (rule.text.firstBytes()[first] && rule.matchEnd(line) != std::string_view::npos)
                return &rule;
        }
    }
    for (const LineRule& rule : atColumn_) {
        // The size test has to come before line[at] is read, as the line may end before the rule's
        // column.
        const std::size_t at = rule.placement.column - 1;
        if (at < line.size() && rule.text.firstBytes()[static_cast<unsigned char>(line[at])] &&
            rule.matchEnd(line) != std::string_view::npos)
            return &rule;
    }
    return nullptr;
}

// Brings an answer to the form in which answers are compared: corrections carried out, outer
// blanks dropped, ASCII letters in capitals. The bytes of "yx", a backspace and a blank become
// "Y". The answers in a profile pass through here too (answerText), so both sides of the
// comparison have the same form.
std::string TypedAnswer(std::string_view typed) {
    std::string answer;
    for (std::size_t i = 0; i < typed.size(); i += CharLength(typed, i)) {
        const char c = typed[i];
        if (c == '\b' || c == '\x7f') {
            // Takes back one character, a double-byte one whole.
            if (!answer.empty()) {
                // The last character's start can only be found by walking from the front. For the
                // bytes 41 83 41 the walk visits 0 and 1, so the answer is cut to 1 byte and the
                // double-byte character goes as a whole.
                std::size_t last = 0;
                for (std::size_t k = 0; k < answer.size(); k += CharLength(answer, k))
                    last = k;
                answer.resize(last);
            }
            continue;
        }
        answer.append(typed.substr(i, CharLength(typed, i)));
    }
    while (!answer.empty() && IsBlank(answer.back()))
        answer.pop_back();
    // For an empty answer the search gives npos, which min turns into 0, so that erase has nothing
    // to remove.
    const std::size_t start = std::min(answer.find_first_not_of(" \t"), answer.size());
    answer.erase(0, start);
    // Steps by characters so that a second byte in the range a to z keeps its value: 61 alone
    // becomes 41, but 83 61 stays as it is.
    for (std::size_t i = 0; i < answer.size(); i += CharLength(answer, i)) {
        if (answer[i] >= 'a' && answer[i] <= 'z')
            answer[i] = static_cast<char>(answer[i] - 'a' + 'A');
    }
    return answer;
}

// ----------------------------------------------------------------- profile

HostProfile::HostProfile(std::string name, Rules rules)
    : name_(std::move(name)), rules_(std::move(rules)) {
    // The tables below are derived from rules_ once, here. Code that changed rules_ later would
    // have to rebuild them, or lines that match would be filtered out.
    for (const BlockRule& block : rules_.blocks)
        blockOpenings_.add(block.open);
    for (const HeaderForm& form : rules_.headers)
        headerStarts_.add(form.lines.front());
    for (const PromptRule& prompt : rules_.prompts) {
        // A prompt at a column can stand on a line with any first byte, so one such prompt
        // switches the first-byte filter in matchPrompt off.
        if (prompt.line.placement.kind == Placement::Kind::kColumn) {
            promptAtColumn_ = true;
            continue;
        }
        const auto& first = prompt.line.text.firstBytes();
        for (std::size_t b = 0; b < first.size(); ++b)
            promptFirstBytes_[b] = promptFirstBytes_[b] || first[b];
    }
}

// Joins the rules in the order of the profiles. Lookups take the first match, so an earlier
// profile wins over a later one for prompts, blocks and headers. Names are joined as "A, B", and
// the constructor derives fresh tables for the sum. An empty span gives a profile without name or
// rules.
HostProfile HostProfile::combine(std::span<const HostProfile> profiles) {
    std::string name;
    Rules rules;
    for (const HostProfile& p : profiles) {
        if (!name.empty())
            name += ", ";
        name += p.name_;
        rules.signatures.addAll(p.rules_.signatures);
        rules.ends.addAll(p.rules_.ends);
        rules.prompts.insert(rules.prompts.end(), p.rules_.prompts.begin(), p.rules_.prompts.end());
        rules.blocks.insert(rules.blocks.end(), p.rules_.blocks.begin(), p.rules_.blocks.end());
        rules.headers.insert(rules.headers.end(), p.rules_.headers.begin(), p.rules_.headers.end());
        // One profile that asks for the narrowing is enough to set it for the combination.
        rules.messageEndsOnlyAtHeaders =
            rules.messageEndsOnlyAtHeaders || p.rules_.messageEndsOnlyAtHeaders;
    }
    return HostProfile(std::move(name), std::move(rules));
}

// Considers only blocks that have a rule for their second line, and both lines must match. Blocks
// without one are left to the overload with a single line, so a caller that wants either kind has
// to ask both.
const BlockRule* HostProfile::blockOpenedBy(std::string_view open, std::string_view second) const {
    constexpr std::size_t npos = std::string_view::npos;
    for (const BlockRule& block : rules_.blocks) {
        if (block.second && block.open.matchEnd(open) != npos &&
            block.second->matchEnd(second) != npos)
            return &block;
    }
    return nullptr;
}

// A block with a second line is passed over here even when its opening line matches, because the
// opening alone doesn't prove it.
const BlockRule* HostProfile::blockOpenedBy(std::string_view open) const {
    for (const BlockRule& block : rules_.blocks) {
        if (!block.second && block.open.matchEnd(open) != std::string_view::npos)
            return &block;
    }
    return nullptr;
}

const HeaderForm* HostProfile::headerFormOf(std::string_view line) const {
    for (const HeaderForm& form : rules_.headers) {
        if (form.lines.front().matchEnd(line) != std::string_view::npos)
            return &form;
    }
    return nullptr;
}

// The first bytes of lines that can open a block or begin a header. A byte marked false means the
// line needs neither lookup; a block or header rule at a column marks all bytes.
std::array<bool, 256> HostProfile::stopBytes() const {
    std::array<bool, 256> stop = blockOpenings_.firstBytes();
    const std::array<bool, 256> headers = headerStarts_.firstBytes();
    for (std::size_t b = 0; b < stop.size(); ++b)
        stop[b] = stop[b] || headers[b];
    return stop;
}

// The first prompt in file order that matches decides, even when its decision is pass, so a
// special prompt has to stand before a more general one. No match gives an empty result. The
// pointer leads into this profile's rules, so the profile must outlive it.
HostProfile::PromptMatch HostProfile::matchPrompt(std::string_view line) const {
    if (line.empty() ||
        (!promptAtColumn_ && !promptFirstBytes_[static_cast<unsigned char>(line.front())]))
        return {};
    for (const PromptRule& prompt : rules_.prompts) {
        const std::size_t end = prompt.line.matchEnd(line);
        if (end == std::string_view::npos)
            continue;
        switch (prompt.decision) {
            case PromptDecision::kRead:
                return {&prompt, true};
            // Both give false; a caller tells them apart by the decision of the prompt returned.
            case PromptDecision::kNotRead:
            case PromptDecision::kPass:
                return {&prompt, false};
            // With the rule begins "Continue? " and the answers "Y" and "", the line "Continue? y"
            // matches up to 10, the rest "y" becomes "Y", and the prompt counts as read. With
            // nothing typed the rest is "", which is listed too. "n" becomes "N" and gives false.
            case PromptDecision::kReadIf: {
                const std::string answer = TypedAnswer(line.substr(end));
                const auto& ok = prompt.readAnswers;
                return {&prompt, std::find(ok.begin(), ok.end(), answer) != ok.end()};
            }
        }
    }
    return {};
}

// ------------------------------------------------------------------ parser

namespace {

// One line of a profile file, cut into words and quoted texts.
class LineParser {
  public:
    // Keeps a view of the line and a reference to the file name, so both must outlive the parser.
    LineParser(std::string_view line, const std::string& file, int lineNo)
        : line_(line), file_(file), lineNo_(lineNo) {}

    // Being noreturn, it lets parsePlacement and escape end with a call to it instead of a return
    // value.
    [[noreturn]] void fail(const std::string& reason) const {
        throw HostProfileError(file_, lineNo_, reason);
    }

    // Nothing but blanks and a comment is left.
    bool atEnd() {
        // Moves past the blanks as a side effect. nextIsText, word and rest rely on this to stand
        // on the next thing in the line.
        skipBlanks();
        return pos_ >= line_.size() || line_[pos_] == ';';
    }

    bool nextIsText() { return !atEnd() && line_[pos_] == '"'; }

    // Takes the next word when it is `expected`; otherwise leaves it.
    bool takeWord(std::string_view expected) {
        // The position is taken before word() skips blanks, so a word that doesn't fit leaves the
        // parser exactly where it was.
        const std::size_t start = pos_;
        if (word() == expected)
            return true;
        pos_ = start;
        return false;
    }

    // What is left of the line, for an error message.
    std::string rest() {
        atEnd();
        return std::string(line_.substr(pos_));
    }

    // A word: the bytes up to the next blank, quote or comment.
    std::string word() {
        // An empty result means that the line is over or that a quoted text comes next; callers
        // use it to report a missing word.
        if (atEnd())
            return {};
        const std::size_t start = pos_;
        // A quote ends a word even without a blank before it. Stepping by characters keeps the
        // second byte of a double-byte character from being examined on its own.
        while (pos_ < line_.size() && !IsBlank(line_[pos_]) && line_[pos_] != '"' &&
               line_[pos_] != ';')
            pos_ += CharLength(line_, pos_);
        return std::string(line_.substr(start, pos_ - start));
    }

    // A text in double quotes, as the elements of a pattern. With
    // placeholders false, braces are plain bytes (typed answers).
    std::vector<TextPattern::Element> text(bool placeholders) {
        using Kind = TextPattern::Element::Kind;
        if (!nextIsText())
            fail("expected a text in double quotes");
        ++pos_;
        std::vector<TextPattern::Element> elements;
        // Neighbouring plain bytes and escapes are gathered in one literal, so a double-byte
        // character written as two \xHH escapes ends up whole in a single element.
        auto literal = [&elements](std::string_view bytes) {
            if (elements.empty() || elements.back().kind != Kind::kLiteral)
                elements.push_back({Kind::kLiteral, {}});
            elements.back().literal.append(bytes);
        };
        for (;;) {
            if (pos_ >= line_.size())
                fail("the text has no closing double quote");
            const char c = line_[pos_];
            if (c == '"') {
                ++pos_;
                break;
            }
            // Tested before the brace, so that \{ gives a plain brace and never starts a
            // placeholder.
            if (c == '\\') {
                literal(escape());
                continue;
            }
            if (c == '{' && placeholders) {
                // Without a closing brace the name runs to the end of the line. It then equals
                // none of the known names and is shown in the error.
                const std::size_t close = line_.find('}', pos_);
                const std::string_view name = close == std::string_view::npos
                                                  ? line_.substr(pos_)
                                                  : line_.substr(pos_, close + 1 - pos_);
                if (name == "{digit}")
                    elements.push_back({Kind::kDigit, {}});
                else if (name == "{digits}")
                    elements.push_back({Kind::kDigits, {}});
                else if (name == "{any}")
                    elements.push_back({Kind::kAny, {}});
                else
                    fail("unknown placeholder " + std::string(name) +
                         " (there are {digit}, {digits} and {any}; \\{ is a brace)");
                pos_ += name.size();
                continue;
            }
            // Whole characters are copied, because a second byte may be 5C or 7B and would
            // otherwise be read as a backslash or a brace.
            const std::size_t n = CharLength(line_, pos_);
            if (n == 1 && IsLeadByte(static_cast<unsigned char>(c)))
                fail("the text ends in the middle of a double-byte character");
            literal(line_.substr(pos_, n));
            pos_ += n;
        }
        return elements;
    }

    // A typed answer in double quotes: plain bytes.
    std::string answerText() {
        // The text "" has no elements and gives an empty answer, which stands for RET alone.
        std::string answer;
        for (const auto& e : text(false))
            answer += e.literal;
        return TypedAnswer(answer);
    }

  private:
    // The escape at pos_: \" \\ \{ \} or \xHH.
    std::string escape() {
        if (pos_ + 1 >= line_.size())
            fail("the text ends with a lone backslash");
        const char c = line_[pos_ + 1];
        if (c == '"' || c == '\\' || c == '{' || c == '}') {
            pos_ += 2;
            return std::string(1, c);
        }
        // The length is tested before the digits are read. For \x83 the byte is 8 * 16 + 3 = 131,
        // and four places are passed.
        if (c == 'x' && pos_ + 3 < line_.size() && hex(line_[pos_ + 2]) >= 0 &&
            hex(line_[pos_ + 3]) >= 0) {
            const char byte = static_cast<char>(hex(line_[pos_ + 2]) * 16 + hex(line_[pos_ + 3]));
            pos_ += 4;
            return std::string(1, byte);
        }
        fail("unknown escape \\" + std::string(line_.substr(pos_ + 1, 1)) +
             " (there are \\\", \\\\, \\{, \\} and \\xHH)");
    }

    // The value of a hex digit in either case, or -1 for any other character.
    static int hex(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    void skipBlanks() {
        while (pos_ < line_.size() && IsBlank(line_[pos_]))
            ++pos_;
    }

    std::string_view line_;
    const std::string& file_;
    int lineNo_;
    // Stands at the start of a character between calls, never inside a double-byte one.
    std::size_t pos_ = 0;
};

// For line and begins the column is set to 1, so checkedPattern can take column - 1 as the bytes
// before the text for every kind of place.
Placement parsePlacement(LineParser& p) {
    const std::string word = p.word();
    if (word == "line")
        return {Placement::Kind::kLine, 1};
    if (word == "begins")
        return {Placement::Kind::kBegins, 1};
    if (word == "column") {
        const std::string number = p.word();
        std::size_t column = 0;
        // The sum runs on even past a character that is no digit; its value then doesn't matter,
        // since digits stays false and the word is refused.
        bool digits = !number.empty() && number.size() <= 3;
        for (char c : number) {
            digits = digits && IsDigit(c);
            column = column * 10 + static_cast<std::size_t>(c - '0');
        }
        if (!digits || column < 1 || column > kMaxLineBytes)
            p.fail("column needs a number from 1 to 255, not '" + number + "'");
        return {Placement::Kind::kColumn, column};
    }
    if (word.empty())
        p.fail("expected line, begins or column N before the text");
    p.fail("unknown place '" + word + "' (there are line, begins and column N)");
}

// A pattern that can be found on a log line, and only on a line with text.
TextPattern checkedPattern(LineParser& p, std::vector<TextPattern::Element> elements,
                           const Placement& placement) {
    using Kind = TextPattern::Element::Kind;
    if (elements.empty())
        p.fail("the text is empty");
    // The shortest line the rule could match, with {digits} counted as one byte and {any} as none.
    // At column 250 a text of 6 bytes gives 249 + 6 = 255 and fits; one of 7 bytes gives 256 and
    // is refused.
    std::size_t fixedBytes = placement.column - 1;
    bool hasText = false;
    for (const auto& e : elements) {
        switch (e.kind) {
            case Kind::kLiteral:
                fixedBytes += e.literal.size();
                hasText = hasText || !OnlyBlanks(e.literal);
                break;
            case Kind::kDigit:
            case Kind::kDigits:
                ++fixedBytes;
                hasText = true;
                break;
            case Kind::kAny:
                break;
        }
    }
    // This is the check LineRules::find relies on when it turns empty lines away.
    if (!hasText)
        p.fail("the text holds nothing but blanks and {any}; it would match lines of any text");
    const auto varying = std::count_if(elements.begin(), elements.end(), [](const auto& e) {
        return e.kind == Kind::kDigits || e.kind == Kind::kAny;
    });
    if (static_cast<std::size_t>(varying) > TextPattern::kMaxVarying)
        p.fail("the text holds " + std::to_string(varying) + " {digits} and {any}; at most " +
               std::to_string(TextPattern::kMaxVarying) + " make sense on a log line");
    if (fixedBytes > kMaxLineBytes)
        p.fail("the text does not fit on a log line (255 bytes)");
    return TextPattern(std::move(elements));
}

// A place and a text: "line|begins|column N" and the text in quotes.
LineRule parseLineRule(LineParser& p) {
    // The place has to be read first: it precedes the text in the file, and the length check needs
    // its column.
    const Placement placement = parsePlacement(p);
    return LineRule{placement, checkedPattern(p, p.text(true), placement)};
}

// A number of up to five decimal digits, from `least` to `most`.
std::optional<std::size_t> number(const std::string& word, std::size_t least, std::size_t most) {
    // Five digits reach 99999 at most, so the sum can't overflow. Failures come back as nullopt,
    // which lets each caller name its own range in the error.
    std::size_t value = 0;
    if (word.empty() || word.size() > 5)
        return std::nullopt;
    for (char c : word) {
        if (!IsDigit(c))
            return std::nullopt;
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    if (value < least || value > most)
        return std::nullopt;
    return value;
}

// The rest of a block line behind its opening line's rule:
// [then PLACE "SECOND"] until PLACE "CLOSE" [within N].
BlockRule parseBlock(LineParser& p, LineRule open) {
    // The second line is optional; only the word "then" announces it, and the word after it is
    // read anew for the "until" test.
    std::optional<LineRule> second;
    std::string word = p.word();
    if (word == "then") {
        second = parseLineRule(p);
        word = p.word();
    }
    if (word != "until")
        p.fail(
            "a block needs 'until' and the rule of its closing line (after 'then' and the "
            "rule of its second line, if it has one)");
    LineRule close = parseLineRule(p);
    int maxLines = BlockRule::kDefaultMaxLines;
    // A quoted text here is left unread, so that parseRules reports it as unexpected after the
    // closing text.
    if (!p.atEnd() && !p.nextIsText()) {
        const std::string within = p.word();
        if (within != "within")
            p.fail("unexpected '" + within + "' after the closing text");
        const std::string count = p.word();
        const auto lines = number(count, 2, BlockRule::kMostLines);
        if (!lines)
            p.fail("within needs a number of lines from 2 to " +
                   std::to_string(BlockRule::kMostLines) + ", not '" + count + "'");
        maxLines = static_cast<int>(*lines);
    }
    return BlockRule{std::move(open), std::move(second), std::move(close), maxLines};
}

// ----------------------------------------------------------- header forms

HeaderForm& formOf(HostProfile::Rules& rules, LineParser& p) {
    // Finds the form of this kind or starts an empty one, so header and field lines may come in
    // any order and be mixed. The reference leads into rules.headers and holds only until another
    // form is added.
    const std::string kind = p.word();
    if (kind != "board" && kind != "mail")
        p.fail("a header is of a board or of a mail, not '" + kind + "'");
    const bool isPrivate = kind == "mail";
    for (HeaderForm& form : rules.headers) {
        if (form.isPrivate == isPrivate)
            return form;
    }
    rules.headers.push_back(HeaderForm{isPrivate, {}, std::nullopt, {}});
    return rules.headers.back();
}

// A header line that may hold any text, even none.
LineRule anyLine() {
    using Kind = TextPattern::Element::Kind;
    // Built directly, because checkedPattern would refuse a pattern of nothing but {any}.
    return LineRule{{Placement::Kind::kBegins, 1}, TextPattern({{Kind::kAny, {}}})};
}

// header board|mail N PLACE "TEXT", header board|mail N any (N above 1), or
// header board|mail optional PLACE "TEXT".
void parseHeaderLine(LineParser& p, HostProfile::Rules& rules) {
    HeaderForm& form = formOf(rules, p);
    const std::string which = p.word();
    if (which == "optional") {
        if (form.optionalLine)
            p.fail("a header has one optional line at most");
        form.optionalLine = parseLineRule(p);
        return;
    }
    const auto line = number(which, 1, 4);
    if (!line)
        p.fail("a header line needs its number, 1 to 4, or 'optional', not '" + which + "'");
    // Lines must be given in order without gaps, so that line N is stored at index N - 1. With one
    // line stored only 2 is accepted; 1 or 3 fails.
    if (*line != form.lines.size() + 1)
        p.fail("header line " + which + " comes after line " + std::to_string(form.lines.size()) +
               " of its header");
    if (p.takeWord("any")) {
        if (*line == 1)
            p.fail("a header's line 1 needs its text: 'any' would take every line for a header");
        form.lines.push_back(anyLine());
        return;
    }
    form.lines.push_back(parseLineRule(p));
}

// field board|mail NAME LINE word COLUMN, or ... text COLUMN [LENGTH].
void parseField(LineParser& p, HostProfile::Rules& rules) {
    using Field = HeaderForm::Field;
    HeaderForm& form = formOf(rules, p);
    const std::string name = p.word();
    static const std::pair<const char*, Field> kNames[] = {
        {"sender", Field::kSender}, {"date", Field::kDate},     {"subject", Field::kSubject},
        {"board", Field::kBoard},   {"number", Field::kNumber},
    };
    const auto known = std::find_if(std::begin(kNames), std::end(kNames),
                                    [&name](const auto& n) { return name == n.first; });
    if (known == std::end(kNames))
        p.fail("unknown field '" + name + "' (there are sender, date, subject, board and number)");
    HeaderForm::FieldPlace place{known->second};
    const std::string line = p.word();
    const auto lineNo = number(line, 1, 4);
    if (!lineNo)
        p.fail("a field needs the number of its header line, 1 to 4, not '" + line + "'");
    // Stored from 0 to serve as an index into the form's lines, while the column stays counted
    // from 1 as written.
    place.line = *lineNo - 1;
    const std::string how = p.word();
    if (how != "word" && how != "text")
        p.fail("a field is a word or a text at a column, not '" + how + "'");
    place.word = how == "word";
    const std::string column = p.word();
    const auto at = number(column, 1, kMaxLineBytes);
    if (!at)
        p.fail("a field needs its column, 1 to 255, not '" + column + "'");
    place.column = *at;
    // Only a text field takes a length. A number behind a word field stays unread and is reported
    // by parseRules.
    if (!place.word && !p.atEnd()) {
        const std::string length = p.word();
        const auto bytes = number(length, 1, kMaxLineBytes);
        if (!bytes)
            p.fail("a text field's length is 1 to 255 bytes, not '" + length + "'");
        place.length = *bytes;
    }
    form.fields.push_back(place);
}

// narrow end begins "Message " to headers
void parseNarrowing(LineParser& p, HostProfile::Rules& rules) {
    // The whole line is read before anything is judged, so each wrong wording gets the same
    // message showing the one accepted form. Testing for a text first keeps text() from failing
    // with a more general one.
    const std::string end = p.word();
    const std::string place = p.word();
    const std::string text = p.nextIsText() ? [&p] {
        std::string t;
        for (const auto& e : p.text(false))
            t += e.literal;
        return t;
    }()
                                            : std::string();
    const std::string to = p.word();
    const std::string headers = p.word();
    if (end != "end" || place != "begins" || text != "Message " || to != "to" ||
        headers != "headers")
        p.fail(
            "Kuravel's own end rule that can be narrowed is written "
            "narrow end begins \"Message \" to headers");
    rules.messageEndsOnlyAtHeaders = true;
}

void checkHeaderForms(const HostProfile::Rules& rules, const std::string& fileName) {
    for (const HeaderForm& form : rules.headers) {
        const std::string kind = form.isPrivate ? "mail" : "board";
        if (form.lines.empty())
            throw HostProfileError(fileName, 0, "the " + kind + " header has no line 1");
        bool sender = false;
        for (const HeaderForm::FieldPlace& f : form.fields) {
            if (f.line >= form.lines.size())
                throw HostProfileError(fileName, 0,
                                       "a field of the " + kind + " header stands on line " +
                                           std::to_string(f.line + 1) + ", which it has not");
            sender = sender || f.field == HeaderForm::Field::kSender;
        }
        if (!sender)
            throw HostProfileError(fileName, 0, "the " + kind + " header has no sender field");
    }
}

PromptRule parsePromptDecision(LineParser& p, LineRule line) {
    // The decision set here is only a start value: each branch below replaces it or throws.
    PromptRule prompt{std::move(line), PromptDecision::kRead, {}};
    const std::string word = p.word();
    if (word == "read") {
        prompt.decision = PromptDecision::kRead;
    } else if (word == "not-read") {
        prompt.decision = PromptDecision::kNotRead;
    } else if (word == "pass") {
        prompt.decision = PromptDecision::kPass;
    } else if (word == "read-if") {
        // A rule for the whole line leaves no room behind the prompt for an answer to be compared.
        if (prompt.line.placement.kind == Placement::Kind::kLine)
            p.fail("read-if needs a prompt that the answer follows: use begins or column N");
        prompt.decision = PromptDecision::kReadIf;
        while (p.nextIsText())
            prompt.readAnswers.push_back(p.answerText());
        if (prompt.readAnswers.empty())
            p.fail("read-if needs the answers that mean \"read\", in double quotes (\"\" for RET)");
    } else if (word.empty()) {
        p.fail("a prompt needs read, not-read, read-if or pass after its text");
    } else {
        p.fail("unknown decision '" + word + "' (there are read, not-read, read-if and pass)");
    }
    return prompt;
}

// The lines of a file: ended by CR LF, LF or CR.
std::vector<std::string_view> fileLines(std::string_view text) {
    // Empty lines are kept so that an index plus 1 is the line number shown in errors. A line end
    // at the very end of the text adds no further line.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            lines.push_back(text);
            break;
        }
        lines.push_back(text.substr(0, end));
        // CR LF is taken as one line end; counted as two it would add an empty line and shift the
        // numbers of all later lines.
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crlf ? 2 : 1));
    }
    return lines;
}

}  // namespace

namespace {

// The rules of a profile text, whichever profile it is.
HostProfile::Rules parseRules(std::string_view sjisText, const std::string& fileName) {
    HostProfile::Rules rules;
    const std::vector<std::string_view> lines = fileLines(sjisText);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        LineParser p(lines[i], fileName, static_cast<int>(i + 1));
        if (p.atEnd())
            continue;
        const std::string kind = p.word();
        // These three have a grammar of their own; the other kinds all begin with a place and a
        // text, which parseLineRule reads for them below.
        if (kind == "header" || kind == "field" || kind == "narrow") {
            if (kind == "header")
                parseHeaderLine(p, rules);
            else if (kind == "field")
                parseField(p, rules);
            else
                parseNarrowing(p, rules);
            if (!p.atEnd())
                p.fail("unexpected '" + p.rest() + "' at the end of the line");
            continue;
        }
        // Checked before the place is read, so that a misspelt first word is reported itself and
        // not as a fault in what follows it.
        if (kind != "signature" && kind != "end" && kind != "prompt" && kind != "block")
            p.fail("unknown line '" + kind +
                   "' (lines begin with signature, end, prompt, block, header, field or narrow)");
        LineRule rule = parseLineRule(p);
        if (kind == "block") {
            rules.blocks.push_back(parseBlock(p, std::move(rule)));
        } else if (kind == "prompt") {
            rules.prompts.push_back(parsePromptDecision(p, std::move(rule)));
        } else if (kind == "end") {
            rules.ends.add(std::move(rule));
        } else {
            rules.signatures.add(std::move(rule));
        }
        // Each kind reads only what it knows, so anything left on the line is an error and not
        // silently dropped.
        if (!p.atEnd())
            p.fail("unexpected '" + p.rest() + "' after the " +
                   (kind == "prompt"  ? "decision"
                    : kind == "block" ? "closing text"
                                      : "text"));
    }
    return rules;
}

}  // namespace

HostProfile ParseHostProfile(std::string_view sjisText, std::string fileName, std::string name) {
    HostProfile::Rules rules = parseRules(sjisText, fileName);
    if (rules.signatures.empty())
        throw HostProfileError(fileName, 0, "no signature line: a log could never choose it");
    checkHeaderForms(rules, fileName);
    // A header of the host's ends the body before it, as Kuravel's own do.
    for (const HeaderForm& form : rules.headers)
        rules.ends.add(form.lines.front());
    // The header lines are already among the ends here, so a profile with a signature and a header
    // passes without any end line of its own.
    if (rules.ends.empty() && rules.prompts.empty() && rules.blocks.empty() &&
        !rules.messageEndsOnlyAtHeaders)
        throw HostProfileError(fileName, 0,
                               "no end, prompt or block line: it would change nothing");
    return HostProfile(std::move(name), std::move(rules));
}

// Unlike a host's profile, this one needs no signature and its header lines are not added to the
// ends. The name also serves as the file name in errors.
HostProfile ParseBuiltInProfile(std::string_view sjisText, std::string name) {
    HostProfile::Rules rules = parseRules(sjisText, name);
    checkHeaderForms(rules, name);
    return HostProfile(std::move(name), std::move(rules));
}

}  // namespace kuravel
