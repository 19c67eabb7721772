#include "script_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "inline_hints.h"
#include "script_texts.h"
#include "text_routines.h"

namespace kuravel {

namespace {

constexpr std::size_t kIdWidth = 8;
// A destination with this mail ID takes no mail: isMail() and addressOf() then treat a mail as a
// posting.
constexpr std::string_view kNoMailId = "NONE";

using ShortText = FixedString<8>;

ShortText decimal(std::int16_t value) {
    // The longest value, "-32768", has 6 characters, so the conversion cannot run out of room and
    // its error code needs no check.
    char digits[8];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return ShortText(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

// Writes a line joined from its parts.
void writeJoined(TextWriter& out, std::initializer_list<std::string_view> parts) {
    // The parts are joined before the write because writeLine ends what it is given with a line
    // end.
    LineBuf line;
    for (std::string_view part : parts)
        line.append(part);
    out.writeLine(line);
}

// The opening is one line with ";" between its fields, which is why GuardSubject replaces that
// character in a subject. Board 12 and subject "Hi" give "EW12;Hi;Y"; a mail to BOB gives
// "EMBOB;0;Hi;Y".
class Wterm : public ScriptLanguage {
    void writeOpening(TextWriter& out, const EntryCommand& c) const override {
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

// The subject has a line to itself here, so it must already be guarded as a line.
class Xterm : public ScriptLanguage {
    void writeOpening(TextWriter& out, const EntryCommand& c) const override {
        if (c.mail)
            writeJoined(out, {c.recipient, ";0;"});
        else
            out.writeLine(c.board);
        out.writeLine(c.subject);
    }
    void writeClosing(TextWriter& out) const override { out.writeLine("//"); }
};

// A posting has a lone "*" between its header lines and the text; in a mail the text follows the
// subject line directly.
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

// A body line that a host takes as the end of the text would end the posting
// early and hand the lines behind it to the host as commands. A blank in
// front keeps it text. Such a line is 1 to 4 bytes long: one test decides
// nearly every line, the empty ones too.
KURAVEL_NOINLINE bool isBodyEndMark(std::string_view line) {
    return line == texts::kBodyEndSlashes || line == texts::kBodyEndDot ||
           line == texts::kBodyEndDots || line == texts::kBodyEndWideSlashes;
}

bool endsTextOnHost(std::string_view line) {
    static_assert(std::max({texts::kBodyEndSlashes.size(), texts::kBodyEndDot.size(),
                            texts::kBodyEndDots.size(), texts::kBodyEndWideSlashes.size()}) <= 4);
    return line.size() - 1 < 4 && isBodyEndMark(line);
}

// A body line that endsTextOnHost, with the blank in front.
KURAVEL_NOINLINE void writeGuardedBodyLine(TextWriter& out, std::string_view line) {
    FixedString<8> guarded(" ");
    guarded.append(line);
    out.writeLine(guarded);
}

}  // namespace

// The objects live until the program ends, so a ScriptWriter can keep the reference it gets here.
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

ScriptWriter::ScriptWriter(TextWriter& out, const ForwardingRules& rules, ScriptFormat format)
    : out_(out), rules_(rules), language_(ScriptLanguageOf(format)) {}

// Not inlined into the run's loop: compiled there, it crowds the loop that
// passes over the lines between messages, and the run takes more instructions.
KURAVEL_NOINLINE void ScriptWriter::write(const Entry& entry, MessageScanner& body) {
    const EntryAddress address = addressOf(entry.header, entry.mail);
    language_.writeOpening(out_,
                           {address.mail, address.board, address.recipient, entry.header.subject});
    entry.directiveLines.forEach([this](std::string_view directive) { out_.writeLine(directive); });
    out_.writeLine(BuildOriginLine(rules_, entry.header));
    out_.writeLine("");
    copyBody(body);
    language_.writeClosing(out_);
}

EntryAddress ScriptWriter::addressOf(const MessageHeader& header, const MailDirective& mail) const {
    // The board text is worked out for mails too; it is the board a mail
    // goes to when the destination takes no mail.
    EntryAddress address;
    address.board = decimal(rules_.destinationBoard(header.board));
    address.mail = mail.given && rules_.mailId() != kNoMailId;
    if (address.mail)
        address.recipient = recipient(mail);
    return address;
}

// The recipient of a mail: the user named after the destination's ID, or
// the first word of the first mail option line that names the mail's net,
// or the destination's default recipient.
FixedString<8> ScriptWriter::recipient(const MailDirective& mail) const {
    if (rules_.destId() == mail.net)
        return mail.user;
    if (!mail.net.empty()) {
        for (const auto& option : rules_.mailOptions()) {
            if (option.view().find(mail.net.view()) != std::string_view::npos) {
                int pos = 1;
                return ShortText(NextWord(PaddedLine::inBuffer(option), pos));
            }
        }
    }
    return rules_.mailId();
}

// Empty lines are held until a text line follows, so those at the end are
// dropped.
void ScriptWriter::copyBody(MessageScanner& body) {
    std::int64_t heldEmptyLines = 0;
    while (const std::optional<PaddedLine> line = body.nextBodyLine()) {
        if (line->empty()) {
            ++heldEmptyLines;
            continue;
        }
        for (; heldEmptyLines > 0; --heldEmptyLines)
            out_.writeLine("");
        if (endsTextOnHost(*line)) [[unlikely]]
            writeGuardedBodyLine(out_, *line);
        else
            out_.writePaddedLine(*line);
    }
}

FixedString<80> BuildOriginLine(const ForwardingRules& rules, const MessageHeader& header) {
    // The same line as appending "%%%%% ", PadToWidth(sourceId, 8),
    // PadToWidth(sender, 8), " > ", PadToWidth(destId, 8), " [",
    // ZeroPad(board, 2), " ", ZeroPad(number, 4), " ", the date and "]",
    // written straight into the result. It is at most 64 bytes long, so
    // nothing is ever cut.
    FixedString<80> line;
    char* const start = line.data();
    char* out = start;
    auto put = [&out](std::string_view text) {
        std::memcpy(out, text.data(), text.size());
        out += text.size();
    };
    auto putId = [&out](std::string_view id) {
        const std::size_t n = std::min(id.size(), kIdWidth);
        std::memcpy(out, id.data(), n);
        std::memset(out + n, ' ', kIdWidth - n);
        out += kIdWidth;
    };
    auto putNumber = [&out, &put](std::int16_t value, std::size_t width) {
        // value + 10000 has four digits or more for every value from -9000
        // up: its last `width` digits are the field. ZeroPad does the rest.
        int rest = static_cast<int>(value) + 10000;
        if (rest < 1000) {
            put(ZeroPad(value, static_cast<int>(width)));
            return;
        }
        for (std::size_t i = width; i > 0; --i, rest /= 10)
            out[i - 1] = static_cast<char>('0' + rest % 10);
        out += width;
    };
    put("%%%%% ");
    putId(rules.sourceId());
    putId(header.sender);
    put(" > ");
    putId(rules.destId());
    put(" [");
    putNumber(header.board, 2);
    put(" ");
    putNumber(header.number, 4);
    put(" ");
    put(header.date);
    put("]");
    line.setSize(static_cast<std::size_t>(out - start));
    return line;
}

FixedString<80> PadToWidth(std::string_view text, std::size_t width) {
    // The result cannot hold more than its capacity, so a larger width counts as 80. "AB" at width
    // 4 gets two blanks; "ABCDE" at width 3 becomes "ABC".
    width = std::min(width, FixedString<80>::kCapacity);
    FixedString<80> result(text.substr(0, std::min(text.size(), width)));
    while (result.size() < width)
        result.push_back(' ');
    return result;
}

FixedString<4> ZeroPad(std::int16_t value, int width) {
    // value + 10000, right-aligned in six places; the last `width` of them.
    const int sum = static_cast<int>(value) + 10000;
    const auto w = static_cast<std::size_t>(std::clamp(width, 0, 4));
    if (sum >= 1000) {
        // Four digits or more (every value from -9000 up): the last four
        // places are its last four digits.
        char last[4];
        for (int i = 3, rest = sum; i >= 0; --i, rest /= 10)
            last[i] = static_cast<char>('0' + rest % 10);
        return FixedString<4>(std::string_view(last + 4 - w, w));
    }
    constexpr std::size_t kField = 6;
    char field[kField];
    std::fill(field, field + kField, ' ');
    char digits[kField];
    const auto result = std::to_chars(digits, digits + kField, sum);
    const auto length = static_cast<std::size_t>(result.ptr - digits);
    std::copy(digits, digits + length, field + kField - length);
    return FixedString<4>(std::string_view(field + kField - w, w));
}

}  // namespace kuravel
