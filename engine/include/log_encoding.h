#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

// Which encoding a text file is in: the Shift-JIS the run works on, or the
// UTF-8 that today's terminal programs and editors write. Worked out from the
// bytes alone; the conversion itself is done outside the engine
// (text_converter.h).

namespace kuravel {

enum class TextEncoding : std::uint8_t { kShiftJis, kUtf8 };

// "sjis" or "utf-8", as the command line takes and the program shows them.
std::string_view TextEncodingName(TextEncoding encoding);

// What the user asks for: a fixed encoding, or nothing for "work it out".
std::optional<TextEncoding> TextEncodingNamed(std::string_view name);

// The three bytes a UTF-8 text may begin with to say that it is UTF-8.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// What the non-ASCII bytes of a text look like, gathered as the text is given
// block by block: a character split between two blocks counts as one.
class EncodingEvidence {
  public:
    // Looks at the next bytes of the text. The first call sees its start,
    // where the byte-order mark would be.
    void add(std::string_view bytes);
    // The text has ended: a character left incomplete is not well formed.
    void end();

    bool byteOrderMark() const { return byteOrderMark_; }
    // Bytes of 0x80 and above seen so far.
    std::uint64_t nonAsciiBytes() const { return nonAscii_; }
    // Every non-ASCII byte so far is part of a well-formed UTF-8 character
    // (no overlong forms, no surrogates, nothing above U+10FFFF).
    bool validUtf8() const { return validUtf8_; }
    // Every non-ASCII byte so far is part of a Shift-JIS (CP932) character:
    // a half-width katakana byte, or a lead byte with a trail byte after it.
    bool validShiftJis() const { return validShiftJis_; }

  private:
    void addUtf8(unsigned char c);
    void addShiftJis(unsigned char c);

    // How many bytes of the text's start matched the byte-order mark so far,
    // up to its length; -1 once one did not.
    int markMatched_ = 0;
    bool byteOrderMark_ = false;
    std::uint64_t nonAscii_ = 0;
    bool validUtf8_ = true;
    bool validShiftJis_ = true;
    // The UTF-8 character being read: continuation bytes still to come, and
    // the range the next one must lie in (narrower after E0, ED, F0, F4).
    int utf8Pending_ = 0;
    unsigned char nextLow_ = 0x80, nextHigh_ = 0xBF;
    // A Shift-JIS lead byte that waits for its trail byte.
    bool sjisLeadPending_ = false;
};

// A log is UTF-8 when it begins with the byte-order mark, or when its
// non-ASCII bytes are all well-formed UTF-8 and not all Shift-JIS; otherwise
// it is Shift-JIS, as it always was. A log of ASCII alone reads the same
// either way and counts as Shift-JIS.
TextEncoding LogEncodingOf(const EncodingEvidence& evidence);

// A forwarding data file is UTF-8 when it begins with the byte-order mark, or
// when it has non-ASCII bytes and all of them are well-formed UTF-8. A
// Shift-JIS text with Japanese in it is hardly ever well-formed UTF-8 (its
// lead bytes 0x81 to 0x9F cannot begin a UTF-8 character), while UTF-8
// Japanese is often well-formed Shift-JIS as well, so that is no test here.
TextEncoding DataFileEncodingOf(const EncodingEvidence& evidence);

// How much of a log LogEncodingOfFile looks at.
struct EncodingSample {
    // It stops once this many non-ASCII bytes were all UTF-8.
    std::uint64_t nonAsciiBytes = 64 << 10;
    // It stops after this many bytes of the file, whatever they were.
    std::uint64_t fileBytes = 16 << 20;
};

// The encoding of the log file, from a sample of its beginning (up to a
// Ctrl-Z, which ends the text): the decision is made as soon as it cannot
// change any more (a byte-order mark, a byte that is no UTF-8), or when the
// sample is used up. Reading a whole large log twice would double the run's
// reading; a terminal program captures a session in one encoding, and the
// host's menus put non-ASCII text into its first lines. Throws RunError
// (Failure::kInputOutput) when the file cannot be read.
TextEncoding LogEncodingOfFile(const std::filesystem::path& log, const EncodingSample& sample = {});

}  // namespace kuravel
