#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "fixed_string.h"
#include "recognition/kept_directives.h"
#include "recognition/message_scanner.h"
#include "rules/decision.h"
#include "rules/forwarding_rules.h"
#include "run.h"
#include "script/origin_line.h"
#include "script/text_file.h"

namespace kuravel {

// What the opening lines of an entry say.
struct EntryCommand {
    bool mail = false;           // a mail to `recipient`, else a posting on `board`
    std::string_view board;      // the destination board, in decimal
    std::string_view recipient;  // the mail's recipient on the destination net
    std::string_view subject;
};

// The lines of an entry that differ from one terminal program's script
// language to another's: the opening commands and the closing lines.
class ScriptLanguage {
  public:
    virtual ~ScriptLanguage() = default;
    virtual void writeOpening(TextWriter& out, const EntryCommand& command) const = 0;
    virtual void writeClosing(TextWriter& out) const = 0;
};

// The language of a format.
const ScriptLanguage& ScriptLanguageOf(ScriptFormat format);

// One message as it goes into the script.
struct Entry {
    const MessageHeader& header;
    const MailDirective& mail;
    const KeptDirectives& directiveLines;  // upper-cased, as kept
};

// Where an entry goes on the destination net.
struct EntryAddress {
    bool mail = false;         // a mail to recipient, else a posting on board
    FixedString<8> board;      // the destination board, in decimal
    FixedString<8> recipient;  // the mail's recipient; empty for a posting
};

// The texts of an entry that stand for its message: its new origin line
// and its subject as the entry's command lines hold it. A message's key in
// the forwarding history is made of them, so they are made once for both.
struct EntryTexts {
    FixedString<80> originLine;
    LineBuf subject;
};

// Writes forwarded messages to the upload script: the opening commands, the
// message's directive lines, a new origin line, an empty line, the body as
// the scanner gives it up to the output that ends it (a line longer than a
// script line as consecutive lines), and the closing lines.
// Every text of the message passes the guards of script_guards.h on its way,
// so that nothing in it reads as a command of the format. A failed write
// throws RunError (Failure::kScriptWriteFailed).
class ScriptWriter {
  public:
    ScriptWriter(TextWriter& out, const ForwardingRules& rules, ScriptFormat format);

    // Whether the entry would be a mail whose recipient, or the net ID it
    // names, is not a plain word (a separator or a control byte in it): it
    // cannot be written as one, and is not written at all.
    bool refuses(const Entry& entry) const;
    // Writes an entry that refuses() does not refuse, to its addressOf(),
    // with its textsOf().
    // False when the log ends inside the body: the entry is taken back, as
    // far as the output can take it back (TextWriter::takeBack); one that
    // could not be is ended as any other, and true.
    bool write(const Entry& entry, const EntryAddress& address, const EntryTexts& texts,
               MessageScanner& body);

    // Text written before the first entry: the line end that a script
    // ending inside a line lacks (TextWriter::missingLineEnd), so that the
    // entry's first command stands on a line of its own.
    void beginWith(std::string_view lineEnd) { lineEndFirst_ = lineEnd; }

    // An entry that write() of another writer, for the same destination and
    // format, wrote whole (its bytes as that writer's TextWriter holds them),
    // written as this writer's own next entry.
    void writeWritten(std::string_view entry) {
        out_.writeText(std::exchange(lineEndFirst_, {}));
        out_.writeText(entry);
    }

    // Where write() sends a message: the board it is posted on, or the
    // recipient of the mail it becomes.
    EntryAddress addressOf(const MessageHeader& header, const MailDirective& mail) const;
    // The origin line and the subject that write() writes for a message.
    EntryTexts textsOf(const MessageHeader& header) const;

  private:
    bool isMail(const Entry& entry) const;
    void writeGuarded(std::string_view line);
    void copyBody(MessageScanner& body);
    void writeLongLine(std::string_view first, std::string_view rest);
    FixedString<8> recipient(const MailDirective& mail) const;

    TextWriter& out_;
    const ForwardingRules& rules_;
    const ScriptFormat format_;
    const ScriptLanguage& language_;
    const OriginLines originLines_;
    std::string_view lineEndFirst_;
};

// The text cut or filled with blanks to width characters (at most 80).
FixedString<80> PadToWidth(std::string_view text, std::size_t width);

}  // namespace kuravel
