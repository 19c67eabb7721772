#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "fixed_string.h"
#include "host_profile.h"
#include "log/log_reader.h"
#include "log/padded_line.h"
#include "recognition/host_texts.h"

// The scanner's paths for a host profile's texts stay out of the run's loop,
// so that a log read without a profile runs the code it ran before them.
// The test made for every body line stays in the loops that make it: the
// compiler cannot see the end table's bytes, which are taken at start-up.
#if defined(__GNUC__)
#define KURAVEL_OUT_OF_LINE __attribute__((noinline))
#define KURAVEL_IN_LINE __attribute__((always_inline))
#else
#define KURAVEL_OUT_OF_LINE
#define KURAVEL_IN_LINE
#endif

namespace kuravel {

// The fields of a message header, as the host shows them.
struct MessageHeader {
    std::int64_t line = 0;   // the header line's number in the log
    bool isPrivate = false;  // a private message: no number and no board
    std::int16_t number = 0;
    FixedString<8> sender;
    FixedString<20> date;
    std::int16_t board = 0;
    FixedString<80> subject;  // a chain of reply prefixes collapsed into one "Re:)"
};

// A message whose header the scanner recognised: where it stands, the board
// it is on, which is all the rules look at before its directive lines, and
// whether the user read it (answered the host's reading prompt with RET or
// Y, or the body followed without a prompt). Its other fields are taken from
// its lines only when asked for (MessageScanner::header()): most messages of
// a log go nowhere, and nobody may look at them.
struct FoundMessage {
    std::int64_t line = 0;  // the header line's number in the log
    // Where the header line starts in the log file: -1 where a host
    // profile's texts are read, which may hold lines back.
    std::int64_t offset = -1;
    bool isPrivate = false;
    std::int16_t board = 0;  // 0 for a private message
    bool read = false;
};

// A directive line at the start of a message body, upper-cased, with its
// line number in the log. The text stays valid until the scanner is asked
// for the next directive line.
struct DirectiveLine {
    PaddedLine text;
    std::int64_t lineNo = 0;
};

// The log as the host's screen output: message headers, the prompts after
// them, directive lines, bodies and what ends a body. The one place that
// knows the host's texts. A message is taken in order: nextMessage(), then
// skipToDirectives() and nextDirective() while the caller wants directive
// lines, then nextBodyLine() until the body ends; a message not wanted is
// left at any point, and nextMessage() goes on from the line reached.
//
// A host profile (host_profile.h) adds texts of another host: lines that end
// a body, and lines between a header and its body. Kuravel's own texts
// always apply; without a profile the scanner knows only them.
class MessageScanner {
  public:
    // Reads the log's first line, unless the log is empty.
    // The profile, when given, must outlive the scanner.
    explicit MessageScanner(LogReader& log, const HostProfile* profile = nullptr);

    // The lines whose first byte can begin a message header: everything
    // else is passed over at once.
    static const FirstByteSet& HeaderFirstBytes();

    // Passes over text up to the next header line, then takes the header's
    // lines and the prompt after them. Nothing when the log ended first. The
    // log may end inside the header; the message is given all the same.
    std::optional<FoundMessage> nextMessage();
    // The search for a header ends at the first line it passes that starts
    // at `offset` in the log file or behind it (when no host profile is
    // read): nextMessage() then gives nothing and searchEnded() is true.
    void endSearchAt(std::int64_t offset) { searchEnd_ = offset; }
    bool searchEnded() const { return searchEnded_; }
    // The fields of the header of the message nextMessage() found last,
    // taken from its lines, which the scanner keeps until it looks for the
    // next message.
    MessageHeader header() const;

    // Passes over the empty lines between the prompt and the body.
    void skipToDirectives();
    // The next line of the directive block at the start of the body (a line
    // beginning with "%%%%%"), or nothing where the block ends.
    std::optional<DirectiveLine> nextDirective();

    // The next body line, or nothing when the body has ended: at host
    // output that ends it (which is where nextMessage() goes on) or at the
    // log's last line, which is never part of a body. The line is valid
    // until the next call. Empty lines before the first are passed over.
    std::optional<PaddedLine> nextBodyLine() {
        if (!inBody_ || held_) [[unlikely]]
            return firstBodyLine();
        // The lines behind the first are looked at where the log reader
        // holds them; only the line that stops the copy is put into hand.
        const PaddedLine line = log_.next();
        if (log_.atEnd() || needsLookInBody(line)) [[unlikely]] {
            inHand().assign(line);
            if (!passesBlocks_)
                return std::nullopt;
            return bodyLineInHand();  // a line that may open a block
        }
        return line;
    }

    // The text of the body line nextBodyLine() gave last beyond its first
    // kMaxLine bytes (LogReader::lineRest): empty for a line that fits.
    std::string_view bodyLineRest() const { return log_.lineRest(); }

    // Once nextBodyLine() gave nothing: whether host output ended the body,
    // rather than the log's end cutting it short.
    bool bodyEndedByHost() const { return isEndOfBodyHere(PaddedLine::inBuffer(lines_[inHand_])); }

    // Behind a body line that nextBodyLine() gave, reads on over the body
    // lines for which plain(line) is true and that do not end the body, as
    // calls of nextBodyLine() would; gives the log's text of them, each line
    // followed by CR LF, the last one not empty (LogReader::passPlainLines).
    template <typename Plain>
    std::string_view passPlainBodyLines(Plain&& plain) {
        if (held_)
            return {};  // the line held back comes first
        return log_.passPlainLines(
            [&](PaddedLine line) { return !needsLookInBody(line) && plain(line); });
    }

    // No line is left to examine: the line in hand, if any, is the log's last.
    bool atEnd() { return !held_ && log_.atEnd(); }
    // The number of the line in hand.
    std::int64_t lineNo() const { return log_.lineNo() - (held_ ? 1 : 0); }
    // The bytes of line text read so far (LogReader::bytesRead).
    std::int64_t bytesRead() const { return log_.bytesRead(); }
    const std::filesystem::path& logPath() const { return log_.path(); }
    // The line in hand: the next one examined.
    std::string_view current() const { return lines_[inHand_]; }

    // The tests that decide, for a single line.
    static bool IsHeaderLine(std::string_view line);

    // Made for every body line: most are decided by their first byte.
    static bool IsEndOfBody(std::string_view line) {
        if (line.empty() || !kEndFirstBytes[static_cast<unsigned char>(line[0])]) {
            if (line.size() < kFooterEnd) [[likely]]
                return false;
        }
        return endsBody(line);
    }

  private:
    // The menu footer's place: at column 67, behind anything.
    static constexpr std::size_t kMainMenuIndex = 66;
    static constexpr std::size_t kFooterEnd = kMainMenuIndex + texts::kEndMainMenu.size();
    // The first bytes of the other output that ends a body.
    static const FirstByteSet kEndFirstBytes;
    static bool endsBody(std::string_view line);

    LineBuf& inHand() { return lines_[inHand_]; }
    // The next line into hand: the line held back, if any, or the log's
    // next; the profile's blocks passed over.
    void readNext() {
        if (held_ || passesBlocks_) [[unlikely]]
            return readNextPassingBlocks(false);
        inHand().assign(log_.next());
    }
    // The line behind a prompt's line, where a notice of the host's may
    // break in before the prompt is shown again (LogReader::nextAtPrompt).
    void readNextAtPrompt() {
        if (held_ || passesBlocks_) [[unlikely]]
            return readNextPassingBlocks(true);
        inHand().assign(log_.nextAtPrompt());
    }
    KURAVEL_OUT_OF_LINE void readNextPassingBlocks(bool atPrompt);
    // With the line in hand: while it opens a block of the profile, passes
    // the block over and takes the line behind it. A line that may open one
    // but is followed by another line stays in hand, that line held back.
    KURAVEL_OUT_OF_LINE void passBlocksInHand();
    // The next line as it stands, the line held back first.
    void takeLine(LineBuf& into) {
        if (held_) [[unlikely]] {
            into.assign(heldBack_);
            held_ = false;
            return;
        }
        into.assign(log_.next());
    }
    // The same for a line nobody looks at.
    void passLine() {
        if (held_) [[unlikely]]
            held_ = false;
        else
            log_.next();
    }
    // The body line in hand, or nothing where it ends the body.
    std::optional<PaddedLine> bodyLineInHand();
    // A body line that ends the body or may open a block of the profile.
    bool needsLookInBody(PaddedLine line) const {
        return isEndOfBodyHere(line) || (passesBlocks_ && profile_->mayOpenBlock(line));
    }
    std::optional<PaddedLine> firstBodyLine();
    bool judgeReadingPrompt();
    KURAVEL_OUT_OF_LINE std::optional<bool> judgeProfilePrompts();
    FixedString<1> readAnswer();
    // IsEndOfBody, or an end line of the profile.
    KURAVEL_IN_LINE bool isEndOfBodyHere(PaddedLine line) const {
        if (profile_ == nullptr) [[likely]]
            return IsEndOfBody(line);
        // Narrowed, a line that begins with "Message " ends a body only as
        // a whole header.
        if (narrowsMessageEnd_ && line.view().starts_with(texts::kMessageHeader))
            return IsHeaderLine(line) || profile_->endsBody(line);
        return IsEndOfBody(line) || profile_->endsBody(line);
    }
    // With the first line of a header of the profile's in hand: its other
    // lines, the optional one and the prompt. Nothing when a line is not the
    // form's: that line is in hand then.
    KURAVEL_OUT_OF_LINE std::optional<FoundMessage> takeFormHeader(const HeaderForm& form);

    LogReader& log_;
    const HostProfile* profile_;  // null: Kuravel's own texts only
    bool passesBlocks_;           // the profile names blocks of its own
    bool hasHeaderForms_;         // and header forms
    bool narrowsMessageEnd_;      // and narrows the end at "Message "
    // The line in hand, not yet examined or taken, is lines_[inHand_]; the
    // other one holds the directive line given last.
    LineBuf lines_[2];
    int inHand_ = 0;
    bool inBody_ = false;   // nextBodyLine() has given the line in hand already
    LineBuf header_[3];     // the header line and the two after it
    LineBuf formLines_[4];  // the lines of a header of the profile's
    // The form of the header found last (null: Kuravel's own), and its line.
    const HeaderForm* lastForm_ = nullptr;
    std::int64_t lastLine_ = 0;
    // A line read behind one that may open a block and found not to be its
    // second: it is the next line, before the log's.
    LineBuf heldBack_;
    bool held_ = false;
    std::int64_t searchEnd_ = std::numeric_limits<std::int64_t>::max();  // endSearchAt()
    bool searchEnded_ = false;
};

// Header fields from the header's lines (the header line and the two after
// it); exposed for the tests of their columns.
MessageHeader ParseHeader(const LineBuf& line1, const LineBuf& line2, const LineBuf& line3);

// Header fields from the lines of a header of a profile's form.
MessageHeader ParseFormHeader(const HeaderForm& form, std::span<const LineBuf> lines);

}  // namespace kuravel
