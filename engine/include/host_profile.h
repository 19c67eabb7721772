#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A host profile: texts of one host program's screen output that message
// recognition knows besides its own tables. It is loaded from a small text
// file (the format is described in README.md, "Host profiles"); this module
// reads that file's bytes, already in Shift-JIS, and answers the questions
// the message scanner asks per line.

namespace kuravel {

// A fault in a profile file. what() is "FILE:LINE: reason" (LINE is left out
// for faults of the whole file). file() is the name the caller gave; reason()
// is Shift-JIS, since it may quote the file's texts.
class HostProfileError : public std::runtime_error {
  public:
    HostProfileError(std::string file, int line, std::string reason);

    const std::string& file() const { return file_; }
    int line() const { return line_; }  // 1-based; 0 for the whole file
    const std::string& reason() const { return reason_; }

  private:
    std::string file_;
    int line_;
    std::string reason_;
};

// A text of a profile line, compiled: literal bytes and the placeholders
// {digit} (one ASCII digit), {digits} (one or more) and {any} (any text,
// possibly none). Matching walks the line by Shift-JIS characters, so an
// {any} never stops inside a double-byte character. A match takes time in
// proportion to the line's length times the text's: the text is run as a
// small automaton over the line's bytes once, whatever it holds, never by
// trying one way after another.
class TextPattern {
  public:
    struct Element {
        enum class Kind { kLiteral, kDigit, kDigits, kAny };
        Kind kind;
        std::string literal;  // kLiteral only
    };

    // At most this many {digits} and {any} in one text: more can make no
    // sense on a line of 255 bytes, and each costs time on every line.
    static constexpr std::size_t kMaxVarying = 32;

    explicit TextPattern(std::vector<Element> elements);

    // The end of a match that begins at byte `at` of line, or npos. With
    // toEnd the match must take the rest of the line. Blanks at the end of
    // the text also match the end of the line, since lines are read without
    // their trailing blanks. Of several matches, the one where each {digits}
    // takes as many digits and each {any} as little text as it can.
    std::size_t matchAt(std::string_view line, std::size_t at, bool toEnd) const;

    // The bytes a match can begin with.
    const std::array<bool, 256>& firstBytes() const { return firstBytes_; }

    const std::vector<Element>& elements() const { return elements_; }

    // One step of the automaton: a byte test, or a fork that tries `next`
    // before `alt`.
    struct Step {
        enum class Op : unsigned char {
            kByte,       // the byte `byte`
            kDigit,      // an ASCII digit
            kAnyChar,    // a character: one byte, or a lead byte (going on at `alt`)
            kTrailByte,  // the second byte of a double-byte character
            kFork,       // go on at next and at alt, next first
            kMatch,
        };
        Op op;
        char byte = 0;
        std::uint32_t next = 0;
        std::uint32_t alt = 0;
        // kByte: this byte and all behind it up to the match are blanks, so
        // the end of the line matches here.
        bool blankTail = false;
    };

  private:
    std::size_t matchFixed(std::string_view line, std::size_t at, bool toEnd) const;
    std::size_t run(std::string_view line, std::size_t at, bool toEnd) const;

    std::vector<Element> elements_;
    std::array<bool, 256> firstBytes_{};
    bool fixed_ = true;        // no {digits} or {any}: matched element by element
    std::vector<Step> steps_;  // the automaton, for a text that is not fixed
};

// Where in a line a text must stand.
struct Placement {
    enum class Kind {
        kLine,    // the whole line is the text
        kBegins,  // the line begins with the text
        kColumn,  // the text begins at `column`
    };
    Kind kind = Kind::kBegins;
    std::size_t column = 1;  // 1-based byte column; 1 unless kColumn
};

struct LineRule {
    Placement placement;
    TextPattern text;

    // The end of the text's match in line, or npos when the line does not
    // hold it in its place.
    std::size_t matchEnd(std::string_view line) const;
};

// What a line between a header and its body says about the message.
enum class PromptDecision {
    kRead,     // the user read it
    kNotRead,  // the user did not
    kReadIf,   // read when the typed answer is one of readAnswers
    kPass,     // host output that decides nothing (a telegram), passed over
};

struct PromptRule {
    LineRule line;
    PromptDecision decision = PromptDecision::kRead;
    std::vector<std::string> readAnswers;  // kReadIf: upper-cased, "" for a bare RET
};

// A block of lines that the host shows wherever it is (a telegram that
// arrives while the user reads, a screen of its own such as the one for
// deleting a post): it opens at a line that `open` holds for (and, with
// `second`, only when that holds for the line behind it), and takes the
// lines up to the first one `close` holds for, at most maxLines lines in
// all. A line that `open` holds for with another second line is no block.
struct BlockRule {
    static constexpr int kDefaultMaxLines = 20;
    static constexpr int kMostLines = 10000;  // the most a profile may give
    LineRule open;
    std::optional<LineRule> second;
    LineRule close;
    int maxLines = kDefaultMaxLines;
};

// A header form of the host's other than Kuravel's own: its lines, one rule
// each, an optional line behind them, and where each field stands.
struct HeaderForm {
    enum class Field { kSender, kDate, kSubject, kBoard, kNumber };
    struct FieldPlace {
        Field field;
        std::size_t line = 0;    // 0-based within the form's lines
        bool word = true;        // the word at column (as in Kuravel's header), else text
        std::size_t column = 1;  // 1-based
        std::size_t length = 0;  // text: at most this many bytes; 0 for the rest of the line
    };
    bool isPrivate = false;  // a mail: no number and no board
    std::vector<LineRule> lines;
    std::optional<LineRule> optionalLine;  // may stand behind the lines (a mail's "Broadcast")
    std::vector<FieldPlace> fields;
};

// A set of line rules with the first-byte table that decides most lines at
// one look-up.
class LineRules {
  public:
    void add(LineRule rule);
    void addAll(const LineRules& other);

    // The first rule that holds for line, or nullptr.
    const LineRule* find(std::string_view line) const;
    bool matches(std::string_view line) const { return find(line) != nullptr; }

    bool empty() const { return atStart_.empty() && atColumn_.empty(); }
    // The first bytes of the lines a rule may hold for (every byte when a
    // rule stands at a column).
    std::array<bool, 256> firstBytes() const;
    // The first bytes of the lines a rule at the line's start may hold for.
    const std::array<bool, 256>& startFirstBytes() const { return startFirstBytes_; }
    // The rules at the line's start (line and begins) and at a column, each
    // in the order they were added.
    std::span<const LineRule> atStart() const { return atStart_; }
    std::span<const LineRule> atColumn() const { return atColumn_; }
    // Whether a rule may hold for a line that begins with this byte.
    bool mayHoldForLineBeginningWith(char first) const {
        return startFirstBytes_[static_cast<unsigned char>(first)] || !atColumn_.empty();
    }
    std::size_t size() const { return atStart_.size() + atColumn_.size(); }

  private:
    std::vector<LineRule> atStart_;   // kLine and kBegins
    std::vector<LineRule> atColumn_;  // kColumn
    std::array<bool, 256> startFirstBytes_{};
};

// The answer typed behind a prompt, as the log holds it: backspaces (BS,
// DEL) take back the character before them, blanks around it are dropped and
// ASCII letters are upper-cased.
std::string TypedAnswer(std::string_view typed);

// One profile, or the combination of several (the profiles a run uses).
// Immutable once loaded.
class HostProfile {
  public:
    struct Rules {
        LineRules signatures;
        LineRules ends;
        std::vector<PromptRule> prompts;
        // The host's own blocks. When there are any, they are the only
        // blocks passed over: a line of 60 '=' is then text like any other
        // unless it opens one of them.
        std::vector<BlockRule> blocks;
        std::vector<HeaderForm> headers;
        // Kuravel's own end of a body at a line beginning "Message " holds
        // only where that line is a whole header (its own or a form's).
        bool messageEndsOnlyAtHeaders = false;
    };

    HostProfile() = default;
    HostProfile(std::string name, Rules rules);

    // Every rule of the profiles, in their order; the names joined by ", ".
    static HostProfile combine(std::span<const HostProfile> profiles);

    const std::string& name() const { return name_; }
    bool empty() const {
        return rules_.ends.empty() && rules_.prompts.empty() && rules_.blocks.empty() &&
               rules_.headers.empty() && !rules_.messageEndsOnlyAtHeaders;
    }

    // A log line that shows the log comes from this profile's host.
    bool isSignature(std::string_view line) const { return rules_.signatures.matches(line); }
    // Whether a line that begins with this byte may be a signature.
    bool maySign(char first) const { return rules_.signatures.mayHoldForLineBeginningWith(first); }

    // Host output that ends a message body (besides the built-in end texts).
    bool endsBody(std::string_view line) const { return rules_.ends.matches(line); }

    // Whether the profile names blocks of its own, which then replace the
    // separator blocks of Kuravel's own host.
    bool hasBlocks() const { return !rules_.blocks.empty(); }
    // Whether a line may open one of the profile's blocks (the line behind
    // it decides).
    bool mayOpenBlock(std::string_view line) const { return blockOpenings_.matches(line); }
    // The block that `open` opens when `second` is the line behind it, or
    // nullptr.
    const BlockRule* blockOpenedBy(std::string_view open, std::string_view second) const;
    // A block that opens at `open` whatever follows, or nullptr.
    const BlockRule* blockOpenedBy(std::string_view open) const;

    // The header form whose first line this is, or nullptr.
    const HeaderForm* headerFormAt(std::string_view line) const {
        if (headerStarts_.empty() || !headerStarts_.matches(line))
            return nullptr;
        return headerFormOf(line);
    }
    bool messageEndsOnlyAtHeaders() const { return rules_.messageEndsOnlyAtHeaders; }
    // The first bytes of the lines the scanner must stop at between
    // messages: the first lines of header forms and blocks.
    std::array<bool, 256> stopBytes() const;

    // A line between a header and its body: the decision it stands for, and
    // for kReadIf whether the typed answer means "read". No rule: nullptr.
    struct PromptMatch {
        const PromptRule* rule = nullptr;
        bool read = false;  // kRead, or kReadIf with a reading answer
    };
    PromptMatch matchPrompt(std::string_view line) const;

    // The lines between a header and its body that this profile knows, from
    // `first`, the first non-empty line behind the header, on: lines that
    // match a prompt rule and empty lines are passed over, next() giving the
    // line after (or nothing at the end of the log). The last read, not-read
    // or read-if line decides; with pass lines only the message counts as
    // read. Nothing when `first` matches no prompt rule: the body begins
    // there. On return the line that next() gave last is the body's first.
    template <class NextLine>
    std::optional<bool> passPromptLines(std::string_view first, NextLine next) const {
        PromptMatch m = matchPrompt(first);
        if (m.rule == nullptr)
            return std::nullopt;
        bool read = true;
        for (;;) {
            if (m.rule != nullptr && m.rule->decision != PromptDecision::kPass)
                read = m.read;
            const std::optional<std::string_view> line = next();
            if (!line)
                return read;
            if (line->empty())
                continue;
            m = matchPrompt(*line);
            if (m.rule == nullptr)
                return read;
        }
    }

    const Rules& rules() const { return rules_; }

  private:
    std::string name_;
    Rules rules_;
    std::array<bool, 256> promptFirstBytes_{};
    bool promptAtColumn_ = false;
    const HeaderForm* headerFormOf(std::string_view line) const;

    LineRules blockOpenings_;  // the open rules of the blocks
    LineRules headerStarts_;   // the first line rules of the header forms
};

// Reads a profile file. `sjisText` is its content in Shift-JIS; `fileName`
// names it in errors, `name` is the profile's name (its file name without
// the extension). Throws HostProfileError.
HostProfile ParseHostProfile(std::string_view sjisText, std::string fileName, std::string name);

// Reads the profile of Kuravel's own host, compiled into the program: the
// same format, but it needs no signature (it always applies), and its header
// forms add no end rules (its end rules are all written out).
HostProfile ParseBuiltInProfile(std::string_view sjisText, std::string name);

}  // namespace kuravel
