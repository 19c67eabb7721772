#include "script_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "directives.h"
#include "errors.h"
#include "log_reader.h"
#include "recognition.h"
#include "texts.h"

namespace kuravel {

namespace {

constexpr std::size_t kIdWidth = 8;
constexpr std::string_view kNoMailId = "NONE";

using ShortText = FixedString<8>;

ShortText decimal(std::int16_t value) {
    char digits[8];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return ShortText(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

bool isMail(const RunState& s) {
    return s.MailFlag && s.MailId != kNoMailId;
}

ShortText Recipient(const RunState& s) {
    if (s.DestId == s.MailTo)
        return s.MailTo2;
    if (!s.MailTo.empty()) {
        const int count = std::clamp<int>(s.MailOptionCount, 0, kMaxMailOptions);
        for (int i = 0; i < count; ++i) {
            const auto& option = s.MailOptions[i];
            if (option.view().find(s.MailTo.view()) != std::string_view::npos) {
                int pos = 1;
                return ShortText(NextWord(option, pos));
            }
        }
    }
    return s.MailId;
}

// Writes the opening lines of a board posting or a mail in the script
// language of OutFormat.
void writeCommandLines(RunState& s, std::string_view boardText) {
    const bool mail = isMail(s);
    const ShortText to = mail ? Recipient(s) : ShortText();
    const std::string_view subject = s.Subject;
    FixedString<kMaxLine> line;
    auto write = [&](std::initializer_list<std::string_view> parts) {
        line.clear();
        for (std::string_view part : parts)
            line.append(part);
        WriteScriptLine(s, line);
    };

    switch (s.OutFormat) {
        case ScriptFormat::kXterm:
            if (mail)
                write({to, ";0;"});
            else
                write({boardText});
            write({subject});
            break;
        case ScriptFormat::kKtap:
            if (mail) {
                write({"*MAIL"});
                write({"TO     :", to});
                write({"SUBJECT:", subject});
            } else {
                write({"*WRITE"});
                write({"BOARD  :", boardText});
                write({"SUBJECT:", subject});
                write({"*"});
            }
            break;
        case ScriptFormat::kKtxktbbs:
            write({mail ? "EM:" : "EW:"});
            write({mail ? to.view() : boardText});
            write({subject});
            break;
        case ScriptFormat::kWterm:
            if (mail)
                write({"EM", to, ";0;", subject, ";Y"});
            else
                write({"EW", boardText, ";", subject, ";Y"});
            break;
    }
}

void writeEndLines(RunState& s) {
    switch (s.OutFormat) {
        case ScriptFormat::kXterm:
            WriteScriptLine(s, "//");
            break;
        case ScriptFormat::kKtap:
            WriteScriptLine(s, ".");
            break;
        case ScriptFormat::kKtxktbbs:
            WriteScriptLine(s, "//");
            WriteScriptLine(s, "@");
            break;
        case ScriptFormat::kWterm:
            WriteScriptLine(s, "//");
            WriteScriptLine(s, "S");
            break;
    }
}

// A body line that a host takes as the end of the text would end the posting
// early and hand the lines behind it to the host as commands. A blank in
// front keeps it text. Such a line is 1 to 4 bytes long: one test decides
// nearly every line, the empty ones too.
[[gnu::noinline]] bool isBodyEndMark(std::string_view line) {
    return line == texts::kBodyEndSlashes || line == texts::kBodyEndDot ||
           line == texts::kBodyEndDots || line == texts::kBodyEndWideSlashes;
}

bool endsTextOnHost(std::string_view line) {
    static_assert(std::max({texts::kBodyEndSlashes.size(), texts::kBodyEndDot.size(),
                            texts::kBodyEndDots.size(), texts::kBodyEndWideSlashes.size()}) <= 4);
    return line.size() - 1 < 4 && isBodyEndMark(line);
}

// A body line that endsTextOnHost, with the blank in front.
[[gnu::noinline]] void writeGuardedBodyLine(RunState& s, std::string_view line) {
    FixedString<8> guarded(" ");
    guarded.append(line);
    WriteScriptLine(s, guarded);
}

void writeEmptyLines(RunState& s, std::int64_t count) {
    for (; count > 0; --count)
        WriteScriptLine(s, "");
}

// Copies the body from CurLine up to the host output that ends it. Empty
// lines are held until a text line follows, so those at the end are dropped.
// The body lines behind the first are looked at and written where the log
// reader holds them; only the line that stops the copy is put into CurLine,
// as if every line had been read into it.
void copyBody(RunState& s) {
    while (s.CurLine.empty() && !s.LogFile.eof())
        ReadLogLine(s, s.CurLine);
    std::string_view line = s.CurLine;
    bool fromReader = false;  // line is a view of the reader's (readLineView)
    std::int64_t heldEmptyLines = 0;
    while (!s.LogFile.eof() && !IsEndOfMessage(line)) {
        if (line.empty()) {
            ++heldEmptyLines;
        } else {
            writeEmptyLines(s, heldEmptyLines);
            heldEmptyLines = 0;
            if (endsTextOnHost(line)) [[unlikely]]
                writeGuardedBodyLine(s, line);
            else if (fromReader) [[likely]]
                WriteScriptPaddedLine(s, line);
            else
                WriteScriptLine(s, line);
        }
        line = ReadLogLineView(s);
        fromReader = true;
    }
    s.CurLine = line;
}

}  // namespace

// Not inlined into the run's loop: compiled there (as link-time optimisation
// does once BuildOriginLine is small), it crowds the loop that passes over
// the lines between messages, and the run takes more instructions.
[[gnu::noinline]] void WriteMessage(RunState& s) {
    const ShortText boardText = decimal(MapBoard(s, s.BoardNo));
    writeCommandLines(s, boardText);
    for (const auto& directive : s.DirectiveLines)
        WriteScriptLine(s, directive);
    WriteScriptLine(s, BuildOriginLine(s));
    WriteScriptLine(s, "");
    copyBody(s);
    writeEndLines(s);
}

FixedString<80> BuildOriginLine(const RunState& s) {
    // The same line as appending "%%%%% ", PadToWidth(SourceId, 8),
    // PadToWidth(Sender, 8), " > ", PadToWidth(DestId, 8), " [",
    // ZeroPad(BoardNo, 2), " ", ZeroPad(MsgNo, 4), " ", MsgDate and "]",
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
    putId(s.SourceId);
    putId(s.Sender);
    put(" > ");
    putId(s.DestId);
    put(" [");
    putNumber(s.BoardNo, 2);
    put(" ");
    putNumber(s.MsgNo, 4);
    put(" ");
    put(s.MsgDate);
    put("]");
    line.setSize(static_cast<std::size_t>(out - start));
    return line;
}

void scriptwriter_detail::writeScriptLineSlow(RunState& s, std::string_view line) {
    try {
        s.OutFile.writeLine(line);
    } catch (const RunError&) {
        // What reached the disk stays; the rest of the buffer cannot get there.
        s.LogFile.close();
        s.OutFile.discardAndClose();
        throw;
    }
}

FixedString<80> PadToWidth(std::string_view text, std::size_t width) {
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
