/*
 * Builds upload script entries from messages in any of four formats, with the format's own lines
 * kept apart from the steps shared by all. A caller first asks refuses(), then passes the results
 * of addressOf() and textsOf() to write(), which uses them as given. The format classes hold no
 * data and are picked once, in the constructor. Between entries the writer carries one piece of
 * state, a line end still owed to the script, which the first entry that stays uses up. Body text
 * is pulled from the scanner and goes straight to the output, so an incomplete entry has to be
 * taken back afterwards.
 */
#include "script/script_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

#include "script/origin_line.h"
#include "script/script_guards.h"
#include "script/script_texts.h"
#include "text_routines.h"

namespace kuravel {

namespace {

// A destination whose mail ID equals this word takes no mail: isMail() and addressOf() then treat
// a mail as a posting on a board.
constexpr std::string_view kNoMailId = "NONE";

using ShortText = FixedString<8>;

// The longest value, -32768, has six characters, so neither the array nor the result can overflow
// and the error code of to_chars needs no check.
ShortText decimal(std::int16_t value) {
    char digits[8];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return ShortText(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

// Writes a line joined from its parts.
void writeJoined(TextWriter& out, std::initializer_list<std::string_view> parts) {
    LineBuf line;
    for (std::string_view part : parts)
        line.append(part);
    out.writeLine(line);
}

class Wterm : public ScriptLanguage {
    void writeOpening(TextWriter& out, const EntryCommand& c) const override {
        // A posting of "Hello" on board 12 gives "EW12;Hello;Y". The fields stay apart because
        // GuardSubject has replaced each ";" in the subject and refuses() rules out a recipient
        // that contains one.
        if (c.mail)
            writeJoined(out, {"EM", c.recipient, ";0;", c.subject, ";Y"});
        else
            writeJoined(out, {"EW", c.board, ";", c.subject, ";Y"});
    }
    void writeClosing(TextWriter& out) const override {
        out.writeLine("//");
        out.writeLine("S");
    }
};

class Xterm : public ScriptLanguage {
    void writeOpening(TextWriter& out, const EntryCommand& c) const override {
        if (c.mail)
            writeJoined(out, {c.recipient, ";0;"});
        else
            out.writeLine(c.board);
        // The subject is a whole line here, so it must have been guarded as a line; a bare "//"
        // would end the entry.
        out.writeLine(c.subject);
    }
    void writeClosing(TextWriter& out) const override { out.writeLine("//"); }
};

class Ktap : public ScriptLanguage {
    void writeOpening(TextWriter& out, const EntryCommand& c) const override {
        if (c.mail) {
            out.writeLine("*MAIL");
            writeJoined(out, {"TO     :", c.recipient});
            writeJoined(out, {"SUBJECT:", c.subject});
        } else {
            out.writeLine("*WRITE");
            writeJoined(out, {"BOARD  :", c.board});
            writeJoined(out, {"SUBJECT:", c.subject});
            // Only a posting has this line between its commands and its text; a mail's text
            // follows its subject line directly.
            out.writeLine("*");
        }
    }
    void writeClosing(TextWriter& out) const override { out.writeLine("."); }
};

class Ktxktbbs : public ScriptLanguage {
    void writeOpening(TextWriter& out, const EntryCommand& c) const override {
        out.writeLine(c.mail ? "EM:" : "EW:");
        out.writeLine(c.mail ? c.recipient : c.board);
        out.writeLine(c.subject);
    }
    void writeClosing(TextWriter& out) const override {
        out.writeLine("//");
        out.writeLine("@");
    }
};

}  // namespace

// The four objects are made at the first call and live until the program ends, so a writer can
// keep the reference it gets.
const ScriptLanguage& ScriptLanguageOf(ScriptFormat format) {
    static const Wterm wterm;
    static const Xterm xterm;
    static const Ktap ktap;
    static const Ktxktbbs ktxktbbs;
    switch (format) {
        case ScriptFormat::kXterm:
            return xterm;
        case ScriptFormat::kKtap:
            return ktap;
        case ScriptFormat::kKtxktbbs:
            return ktxktbbs;
        case ScriptFormat::kWterm:
            break;
    }
    return wterm;
}

// The output and the rules are held by reference and must outlive the writer.
ScriptWriter::ScriptWriter(TextWriter& out, const ForwardingRules& rules, ScriptFormat format)
    : out_(out),
      rules_(rules),
      format_(format),
      language_(ScriptLanguageOf(format)),
      originLines_(rules.sourceId(), rules.destId()) {}

bool ScriptWriter::isMail(const Entry& entry) const {
    return entry.mail.given && rules_.mailId() != kNoMailId;
}

bool ScriptWriter::refuses(const Entry& entry) const {
    if (!isMail(entry))
        return false;
    // The recipient checked is the one worked out by recipient(), not the user as given. An empty
    // net is let through first, since IsPlainWord rejects an empty word.
    return !IsPlainWord(recipient(entry.mail)) ||
           (!entry.mail.net.empty() && !IsPlainWord(entry.mail.net));
}

bool ScriptWriter::write(const Entry& entry, const EntryAddress& address, const EntryTexts& texts,
                         MessageScanner& body) {
    // Taken before the owed line end is written, so that taking the entry back removes that line
    // end too.
    const std::int64_t start = out_.written();
    const std::string_view lineEnd = std::exchange(lineEndFirst_, {});
    out_.writeText(lineEnd);
    language_.writeOpening(out_, {address.mail, address.board, address.recipient, texts.subject});
    entry.directiveLines.forEach([this](std::string_view directive) { writeGuarded(directive); });
    out_.writeLine(texts.originLine);
    out_.writeLine("");
    copyBody(body);
    // Can be asked only after copyBody() has read the body to its end. When the output cannot go
    // back, control falls through to the closing lines, so that the next entry does not run into
    // this text.
    if (!body.bodyEndedByHost() && out_.takeBack(start)) {
        // The line end went with the entry, so the next entry owes it again.
        lineEndFirst_ = lineEnd;
        return false;
    }
    language_.writeClosing(out_);
    return true;
}

EntryAddress ScriptWriter::addressOf(const MessageHeader& header, const MailDirective& mail) const {
    // The board text is worked out for mails too; it is the board a mail
    // goes to when the destination takes no mail.
    EntryAddress address;
    address.board = decimal(rules_.destinationBoard(header.board));
    // Must remain the same condition as in isMail(), or refuses() would judge an entry differently
    // from how it is written.
    address.mail = mail.given && rules_.mailId() != kNoMailId;
    if (address.mail)
        address.recipient = recipient(mail);
    return address;
}

EntryTexts ScriptWriter::textsOf(const MessageHeader& header) const {
    return {originLines_.of(header.sender, header.board, header.number, header.date),
            GuardSubject(format_, header.subject)};
}

// The recipient of a mail: the user named after the destination's ID, or
// the first word of the first mail option line that names the mail's net,
// or the destination's default recipient.
FixedString<8> ScriptWriter::recipient(const MailDirective& mail) const {
    if (rules_.destId() == mail.net)
        return mail.user;
    if (!mail.net.empty()) {
        for (const auto& option : rules_.mailOptions()) {
            // The options are tried in their order and the first match wins, even if a later one
            // names the net too.
            if (option.view().find(mail.net.view()) != std::string_view::npos) {
                int pos = 1;
                // The word is cut to the eight bytes that the result holds, without splitting a
                // double-byte character.
                return ShortText(CutWhole(NextWord(PaddedLine::inBuffer(option), pos), 8));
            }
        }
    }
    return rules_.mailId();
}

// Empty lines are held until a text line follows, so those at the end are
// dropped. Behind each text line, the lines that need no guard go at once,
// as they stand in the log.
void ScriptWriter::copyBody(MessageScanner& body) {
    const auto unguarded = [this](PaddedLine line) { return !LineNeedsGuard(format_, line); };
    // With two empty lines between texts, the count reaches 2 and both are written before the
    // second text; with three at the end, the count is simply dropped with the function's return.
    std::int64_t heldEmptyLines = 0;
    while (const std::optional<PaddedLine> line = body.nextBodyLine()) {
        if (line->empty()) {
            ++heldEmptyLines;
            continue;
        }
        for (; heldEmptyLines > 0; --heldEmptyLines)
            out_.writeLine("");
        // Tested before the guard, because the view holds only the first kMaxLine bytes of a
        // longer line. A line of exactly kMaxLine bytes has no rest and takes the ordinary way.
        if (line->size() == kMaxLine && !body.bodyLineRest().empty()) [[unlikely]]
            writeLongLine(*line, body.bodyLineRest());
        else if (LineNeedsGuard(format_, *line))
            out_.writeLine(GuardLine(format_, *line));
        else
            out_.writeLine(*line);
        out_.writeText(body.passPlainBodyLines(unguarded));
    }
}

// A line longer than a line of the script goes whole, in pieces.
void ScriptWriter::writeLongLine(std::string_view first, std::string_view rest) {
    // Joined before guarding, so that a double-byte character lying across the two parts is seen
    // whole and GuardLine can cut beside it.
    std::string line(first);
    line += rest;
    out_.writeLine(GuardLine(format_, line));
}

void ScriptWriter::writeGuarded(std::string_view line) {
    // GuardLine builds a new string, so it is called only for a line that it would change.
    if (LineNeedsGuard(format_, line))
        out_.writeLine(GuardLine(format_, line));
    else
        out_.writeLine(line);
}

FixedString<80> PadToWidth(std::string_view text, std::size_t width) {
    // A larger width is lowered to the capacity, which keeps the filling loop within the buffer.
    // "abc" at width 5 gets two blanks; "abcdef" at width 4 becomes "abcd".
    width = std::min(width, FixedString<80>::kCapacity);
    FixedString<80> result(text.substr(0, std::min(text.size(), width)));
    while (result.size() < width)
        result.push_back(' ');
    return result;
}

}  // namespace kuravel
