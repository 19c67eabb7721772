#include "recognition/message_scanner.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "recognition/builtin_profile.h"
#include "recognition/host_texts.h"
#include "rules/forwarding_rules.h"
#include "text_routines.h"

namespace kuravel {

namespace {

using namespace texts;

constexpr std::size_t kIsFromFirstIndex = 14;  // "is from: " at column 15 or later
constexpr std::size_t kReportFirstIndex = 48;  // reports at column 49 or later

// The first bytes of the header lines of Kuravel's own host: those of its
// profile's header forms. Taken once, at start-up.
FirstByteSet headerFirstBytesOf(const HostProfile& builtIn) {
    FirstByteSet first{};
    for (const HeaderForm& form : builtIn.rules().headers) {
        const auto& bytes = form.lines.front().text.firstBytes();
        for (std::size_t b = 0; b < first.size(); ++b)
            first[b] = first[b] || bytes[b];
    }
    return first;
}

const FirstByteSet kHeaderFirstBytes = headerFirstBytesOf(BuiltInProfile());

// Kuravel's own header forms, where its header fields stand.
const HeaderForm& builtInForm(bool isPrivate) {
    for (const HeaderForm& form : BuiltInProfile().rules().headers) {
        if (form.isPrivate == isPrivate)
            return form;
    }
    throw std::logic_error("Kuravel's own host profile lacks a header form");
}

const HeaderForm& kBoardForm = builtInForm(false);
const HeaderForm& kPrivateForm = builtInForm(true);

// Kuravel's own prompts after a header, from its profile: the reading
// prompt, whose typed answer decides (an answer is one character or none),
// and those after which the message is not read, with their first bytes.
// Each is a plain text at the line's start.
struct OwnPrompts {
    std::string_view reading;
    bool readOnReturn = false;  // a bare RET reads the message
    FirstByteSet readOn{};      // and so do these answers
    std::vector<std::string_view> notRead;
    FirstByteSet notReadFirstBytes{};
};

std::string_view plainBeginning(const LineRule& rule) {
    const auto& elements = rule.text.elements();
    if (rule.placement.kind != Placement::Kind::kBegins || elements.size() != 1 ||
        elements.front().kind != TextPattern::Element::Kind::kLiteral)
        throw std::logic_error("a prompt of Kuravel's own host is not a plain beginning");
    return elements.front().literal;
}

OwnPrompts ownPromptsOf(const HostProfile& builtIn) {
    OwnPrompts prompts;
    for (const PromptRule& prompt : builtIn.rules().prompts) {
        if (prompt.decision == PromptDecision::kReadIf && prompts.reading.empty()) {
            prompts.reading = plainBeginning(prompt.line);
            for (const std::string& answer : prompt.readAnswers) {
                if (answer.size() > 1)
                    throw std::logic_error("the reading prompt's answers are one character");
                if (answer.empty())
                    prompts.readOnReturn = true;
                else
                    prompts.readOn[static_cast<unsigned char>(answer[0])] = true;
            }
        } else if (prompt.decision == PromptDecision::kNotRead) {
            prompts.notRead.push_back(plainBeginning(prompt.line));
            prompts.notReadFirstBytes[static_cast<unsigned char>(prompts.notRead.back()[0])] = true;
        } else {
            throw std::logic_error("Kuravel's own host has one reading prompt and not-read ones");
        }
    }
    if (prompts.reading.empty())
        throw std::logic_error("Kuravel's own host profile lacks its reading prompt");
    return prompts;
}

const OwnPrompts kOwnPrompts = ownPromptsOf(BuiltInProfile());

// The board alone, as ParseHeader and ParseFormHeader give it (below).
std::int16_t HeaderBoard(const LineBuf& line1, const LineBuf& line2, const LineBuf& line3);
std::int16_t FormHeaderBoard(const HeaderForm& form, std::span<const LineBuf> lines);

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
    if (!subject.startsWith(kReplyPrefix))
        return;
    std::string_view rest = subject;
    do {
        const std::size_t close = rest.find(')');
        if (close == std::string_view::npos) {
            subject = FixedString<80>(rest);
            return;
        }
        rest.remove_prefix(close + 1);
    } while (rest.starts_with(kReplyPrefix));
    FixedString<80> collapsed(kCollapsedReplyPrefix);
    collapsed.append(rest);
    subject = collapsed;
}

}  // namespace

// The first bytes of the end rows at a line's start of Kuravel's own host's
// profile; the rows at a column are the footer and the reports, which the
// code below finds by their places.
const FirstByteSet MessageScanner::kEndFirstBytes = BuiltInProfile().rules().ends.startFirstBytes();

// IsEndOfBody for a line that begins with an end text's first byte, or
// holds the footer's first bytes at its place.
bool MessageScanner::endsBody(std::string_view line) {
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
        case kEndReport[0]:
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

MessageScanner::MessageScanner(LogReader& log, const HostProfile* profile)
    : log_(log),
      profile_(profile),
      passesBlocks_(profile != nullptr && profile->hasBlocks()),
      hasHeaderForms_(profile != nullptr && !profile->rules().headers.empty()),
      narrowsMessageEnd_(profile != nullptr && profile->messageEndsOnlyAtHeaders()) {
    // The profile's blocks take the place of the separator blocks.
    if (passesBlocks_)
        log_.keepSeparatorBlocks();
    // The search between messages stops at the first lines of its headers
    // and blocks too.
    if (passesBlocks_ || hasHeaderForms_)
        log_.addStopBytes(profile->stopBytes());
    if (!log_.atEnd())
        readNext();
}

const FirstByteSet& MessageScanner::HeaderFirstBytes() {
    return kHeaderFirstBytes;
}

bool MessageScanner::IsHeaderLine(std::string_view line) {
    if (line.empty() || !kHeaderFirstBytes[static_cast<unsigned char>(line[0])])
        return false;
    const bool header =
        (line.starts_with(kMessageHeader) && foundFrom(line, kIsFrom, kIsFromFirstIndex)) ||
        line.starts_with(kPrivateHeader);
    return header && line.find(kGuest) == std::string_view::npos;
}

std::optional<FoundMessage> MessageScanner::nextMessage() {
    inBody_ = false;
    while (!atEnd()) {
        if (!IsHeaderLine(inHand())) {
            if (hasHeaderForms_) [[unlikely]] {
                if (const HeaderForm* form = profile_->headerFormAt(inHand())) {
                    if (std::optional<FoundMessage> found = takeFormHeader(*form))
                        return found;
                    continue;  // the line that is not the form's is in hand
                }
            }
            // Lines with another first byte are neither header nor separator
            // lines; they are passed over without being copied.
            if (!held_)
                log_.skipToStopByte();
            readNext();
            if (profile_ == nullptr && log_.lineOffset() >= searchEnd_) [[unlikely]] {
                searchEnded_ = true;
                return std::nullopt;
            }
            continue;
        }
        FoundMessage found;
        const std::int64_t headerLine = lineNo();
        // Without a profile no line is held back: the line in hand is the
        // one the log reader gave last.
        if (profile_ == nullptr)
            found.offset = log_.lineOffset();
        header_[0].assign(inHand());  // its bytes only, not the whole buffer
        takeLine(header_[1]);
        takeLine(header_[2]);
        passLine();  // the fourth header line holds nothing the run takes
        do {
            readNext();
        } while (inHand().empty() && !atEnd());
        found.read = judgeReadingPrompt();
        found.line = lastLine_ = headerLine;
        found.isPrivate = header_[0].startsWith(kPrivate);
        found.board = HeaderBoard(header_[0], header_[1], header_[2]);
        lastForm_ = nullptr;
        return found;
    }
    return std::nullopt;
}

std::optional<FoundMessage> MessageScanner::takeFormHeader(const HeaderForm& form) {
    FoundMessage found;
    const std::int64_t headerLine = lineNo();
    formLines_[0].assign(inHand());
    for (std::size_t k = 1; k < form.lines.size(); ++k) {
        takeLine(inHand());
        if (form.lines[k].matchEnd(inHand()) == std::string_view::npos)
            return std::nullopt;
        formLines_[k].assign(inHand());
    }
    auto nextNonEmpty = [this] {
        do {
            readNext();
        } while (inHand().empty() && !atEnd());
    };
    nextNonEmpty();
    if (form.optionalLine && form.optionalLine->matchEnd(inHand()) != std::string_view::npos)
        nextNonEmpty();
    found.read = judgeReadingPrompt();
    found.line = lastLine_ = headerLine;
    found.isPrivate = form.isPrivate;
    found.board = FormHeaderBoard(form, std::span<const LineBuf>(formLines_, form.lines.size()));
    lastForm_ = &form;
    return found;
}

MessageHeader MessageScanner::header() const {
    MessageHeader header =
        lastForm_ == nullptr
            ? ParseHeader(header_[0], header_[1], header_[2])
            : ParseFormHeader(*lastForm_,
                              std::span<const LineBuf>(formLines_, lastForm_->lines.size()));
    header.line = lastLine_;
    return header;
}

// Judges the first non-empty line after the header. True when the user read
// the message; may read further lines.
bool MessageScanner::judgeReadingPrompt() {
    for (;;) {
        const LineBuf& line = inHand();
        if (line.startsWith(kOwnPrompts.reading)) {
            const FixedString<1> answer = readAnswer();
            readNext();
            return answer.empty() ? kOwnPrompts.readOnReturn
                                  : kOwnPrompts.readOn[static_cast<unsigned char>(answer[0])];
        }
        if (!line.empty() && kOwnPrompts.notReadFirstBytes[static_cast<unsigned char>(line[0])]) {
            for (std::string_view notRead : kOwnPrompts.notRead) {
                if (line.startsWith(notRead))
                    return false;
            }
        }
        if (profile_ == nullptr)
            return true;
        if (const std::optional<bool> read = judgeProfilePrompts())
            return *read;
    }
}

// The profile's lines between a header and its body, when the first is one:
// passed over, the body begins behind them. Nothing when the reading prompt
// is shown again behind them (a block of the host's, such as a reply written
// at the prompt, stood there): it decides.
std::optional<bool> MessageScanner::judgeProfilePrompts() {
    const std::optional<bool> read =
        profile_->passPromptLines(inHand(), [this]() -> std::optional<std::string_view> {
            if (atEnd())
                return std::nullopt;
            readNextAtPrompt();
            return inHand().view();
        });
    if (!read)
        return true;
    if (inHand().startsWith(kOwnPrompts.reading))
        return std::nullopt;
    return *read;
}

// The answer typed at the last of a run of prompt lines: 0 or 1 character,
// upper-cased. Leaves the first line without '>' in hand.
FixedString<1> MessageScanner::readAnswer() {
    FixedString<1> answer;
    for (;;) {
        const std::size_t prompt = inHand().view().find('>');
        if (prompt == std::string_view::npos)
            break;
        answer = inHand().view().substr(prompt + 1, 1);
        readNextAtPrompt();
        // The host's echo of the answer, and its question whether to delete,
        // stand between prompts; neither holds an answer.
        if (inHand().startsWith(kEchoLine) || inHand().startsWith(kDeleteQuestion))
            readNext();
    }
    UpperCaseLine(answer);
    return answer;
}

void MessageScanner::skipToDirectives() {
    while (inHand().empty() && !atEnd())
        readNext();
}

std::optional<DirectiveLine> MessageScanner::nextDirective() {
    if (!inHand().startsWith(kDirectiveMark))
        return std::nullopt;
    // The directive line stays where it is, upper-cased, and the next line
    // comes into the other buffer.
    LineBuf& directive = inHand();
    UpperCaseLine(directive);
    const DirectiveLine line{PaddedLine::inBuffer(directive), lineNo()};
    inHand_ ^= 1;
    readNext();
    return line;
}

// The first body line, or the one behind a line that may have opened a
// block but did not.
std::optional<PaddedLine> MessageScanner::firstBodyLine() {
    if (inBody_) {
        readNext();  // the line held back
    } else {
        inBody_ = true;
        skipToDirectives();  // the empty lines before the body
    }
    return bodyLineInHand();
}

std::optional<PaddedLine> MessageScanner::bodyLineInHand() {
    if (passesBlocks_)
        passBlocksInHand();
    const PaddedLine line = PaddedLine::inBuffer(inHand());
    if (atEnd() || isEndOfBodyHere(line))
        return std::nullopt;
    return line;
}

void MessageScanner::readNextPassingBlocks(bool atPrompt) {
    if (held_) {
        takeLine(inHand());
    } else {
        inHand().assign(atPrompt ? log_.nextAtPrompt() : log_.next());
    }
    if (passesBlocks_)
        passBlocksInHand();
}

void MessageScanner::passBlocksInHand() {
    while (!held_ && profile_->mayOpenBlock(inHand()) && !log_.atEnd()) {
        int lines = 1;  // of the block, read so far
        const BlockRule* block = profile_->blockOpenedBy(inHand());
        if (block == nullptr) {
            heldBack_.assign(log_.next());
            block = profile_->blockOpenedBy(inHand(), heldBack_);
            if (block == nullptr) {
                held_ = true;
                return;
            }
            lines = 2;
        }
        // The rest goes up to the block's closing line.
        bool closed = false;
        for (; lines < block->maxLines && !closed && !log_.atEnd(); ++lines)
            closed = block->close.matchEnd(log_.next()) != std::string_view::npos;
        inHand().assign(log_.next());
    }
}

namespace {

// The text of a field of this form from its lines: empty for one on a
// line that is not given.
std::string_view fieldText(const HeaderForm::FieldPlace& place,
                           std::span<const LineBuf* const> lines) {
    if (place.line >= lines.size())
        return {};
    const LineBuf& line = *lines[place.line];
    if (place.word) {
        int pos = static_cast<int>(place.column);
        return NextWord(PaddedLine::inBuffer(line), pos);
    }
    if (place.column > line.size())
        return {};
    return line.view().substr(place.column - 1,
                              place.length == 0 ? std::string_view::npos : place.length);
}

// The fields of a header of this form from its lines.
MessageHeader fieldsOf(const HeaderForm& form, std::span<const LineBuf* const> lines) {
    using Field = HeaderForm::Field;
    MessageHeader header;
    header.isPrivate = form.isPrivate;
    for (const HeaderForm::FieldPlace& place : form.fields) {
        const std::string_view text = fieldText(place, lines);
        switch (place.field) {
            case Field::kSender:
                header.sender = text;
                break;
            case Field::kDate:
                header.date = text;
                break;
            case Field::kSubject:
                header.subject = text;
                break;
            case Field::kBoard:
                if (!form.isPrivate)
                    header.board = headerNumber(text);
                break;
            case Field::kNumber:
                if (!form.isPrivate)
                    header.number = headerNumber(text);
                break;
        }
    }
    collapseReplyPrefix(header.subject);
    return header;
}

// fieldsOf(form, lines).board, with only the board's field taken.
std::int16_t boardOf(const HeaderForm& form, std::span<const LineBuf* const> lines) {
    std::int16_t board = 0;
    if (form.isPrivate)
        return board;
    for (const HeaderForm::FieldPlace& place : form.fields) {
        if (place.field == HeaderForm::Field::kBoard)
            board = headerNumber(fieldText(place, lines));
    }
    return board;
}

// The lines of a form's header, as fieldsOf takes them.
std::array<const LineBuf*, 4> linesOf(std::span<const LineBuf> lines, std::size_t& n) {
    std::array<const LineBuf*, 4> pointers{};
    n = std::min(lines.size(), pointers.size());
    for (std::size_t k = 0; k < n; ++k)
        pointers[k] = &lines[k];
    return pointers;
}

const HeaderForm& formOf(const LineBuf& line1) {
    return line1.startsWith(kPrivate) ? kPrivateForm : kBoardForm;
}

std::int16_t HeaderBoard(const LineBuf& line1, const LineBuf& line2, const LineBuf& line3) {
    const LineBuf* const lines[] = {&line1, &line2, &line3};
    return boardOf(formOf(line1), lines);
}

std::int16_t FormHeaderBoard(const HeaderForm& form, std::span<const LineBuf> lines) {
    std::size_t n = 0;
    const std::array<const LineBuf*, 4> pointers = linesOf(lines, n);
    return boardOf(form, std::span<const LineBuf* const>(pointers.data(), n));
}

}  // namespace

MessageHeader ParseHeader(const LineBuf& line1, const LineBuf& line2, const LineBuf& line3) {
    const LineBuf* const lines[] = {&line1, &line2, &line3};
    return fieldsOf(formOf(line1), lines);
}

MessageHeader ParseFormHeader(const HeaderForm& form, std::span<const LineBuf> lines) {
    std::size_t n = 0;
    const std::array<const LineBuf*, 4> pointers = linesOf(lines, n);
    return fieldsOf(form, std::span<const LineBuf* const>(pointers.data(), n));
}

}  // namespace kuravel
