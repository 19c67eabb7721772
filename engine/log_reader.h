#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "fixed_string.h"
#include "run_state.h"

namespace kuravel {

// Reads the next line of LogFile into line: counts it in LineNo and
// BytesRead, moves the gauge, drops a separator block (a line of exactly 60
// '=' and the few lines after it) and trims the line's end.
void ReadLogLine(RunState& s, LineBuf& line);

// ReadLogLine without the copy: the same line, with the same counting,
// progress and separator handling, as a view that stays valid until the next
// line is read from LogFile (the end-of-log test leaves it alone). For the
// loops that look at every line of a message body. Defined below.
inline std::string_view ReadLogLineView(RunState& s);

// The first bytes of the header lines ("Message ", "Private Message ") and
// of a separator line. The run's log is opened with them as its marks.
inline constexpr FirstByteSet kMessageFirstBytes = [] {
    FirstByteSet bytes{};
    bytes['M'] = bytes['P'] = bytes['='] = true;
    return bytes;
}();

inline bool MayBeginMessage(std::string_view line) {
    return !line.empty() && kMessageFirstBytes[static_cast<unsigned char>(line[0])];
}

// Reads on over the lines that MayBeginMessage refuses, as calls of
// ReadLogLine whose lines nobody looks at would: each counts in LineNo and
// BytesRead and moves the gauge. None of them is a separator line. Stops
// before a line that may begin a message, before the last line of the log
// and wherever the read block ends; the caller goes on with ReadLogLine,
// which reads the next line whatever it is. So the result is the same as
// reading line by line, only faster: when LogFile is marked with
// kMessageFirstBytes, the lines up to the next marked one go by at once.
void SkipLogLinesNotBeginningMessages(RunState& s);

// A line of exactly 60 equals signs and nothing else.
bool IsSeparatorLine(std::string_view line);

namespace logreader_detail {
// The bytes a blank, a tab or a full-width space (0x81 0x40) ends in.
inline constexpr std::array<bool, 256> kMayEndBlank = [] {
    std::array<bool, 256> ends{};
    ends[' '] = ends['\t'] = ends[0x40] = true;
    return ends;
}();
}  // namespace logreader_detail

// The line without its trailing blanks, tabs and full-width spaces (0x81 0x40).
// The byte at s.data() must be readable even when s is empty, as it is for
// a view into a buffer or one that the log reader gives.
inline std::string_view TrimmedLineEnd(std::string_view s) {
    // Most lines end in none of the bytes that can end a blank: one look-up.
    // For an empty line the byte looked at is the one at its place.
    std::size_t n = s.size();
    const auto last = static_cast<unsigned char>(s.data()[n - (n != 0 ? 1 : 0)]);
    if (!logreader_detail::kMayEndBlank[last] || n == 0) [[likely]]
        return s;
    for (;;) {
        if (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t')) {
            --n;
        } else if (n >= 2 && s[n - 2] == '\x81' && s[n - 1] == '\x40') {
            n -= 2;
        } else {
            return s.substr(0, n);
        }
    }
}

// Removes trailing blanks, tabs and full-width spaces (0x81 0x40).
template <std::size_t N>
void TrimLineEnd(FixedString<N>& s) {
    s.truncate(TrimmedLineEnd(s).size());
}

// Replaces 'a' to 'z' with 'A' to 'Z', byte by byte (second bytes of
// double-byte characters included).
template <std::size_t N>
void UpperCaseLine(FixedString<N>& s) {
    char* bytes = s.data();
    // The length is taken first (a byte written could be it, as far as the
    // compiler knows), and bounded by the capacity, which it never exceeds.
    const std::size_t n = std::min(s.size(), N);
    std::size_t i = 0;
#if defined(__SSE2__)
    // Directive lines are upper-cased whole, 16 bytes at a time. The bytes
    // behind the text, up to the next multiple of 16 inside the buffer, are
    // changed too; they are no part of the string.
    const __m128i toUnsignedA = _mm_set1_epi8(static_cast<char>(0x80 - 'a'));
    const __m128i lastLetter = _mm_set1_epi8(static_cast<char>(0x80 + ('z' - 'a')));
    const __m128i caseBit = _mm_set1_epi8(0x20);
    for (; i < n && i + 16 <= N; i += 16) {
        auto* p = reinterpret_cast<__m128i*>(bytes + i);
        const __m128i v = _mm_loadu_si128(p);
        // 'a'..'z' moved to the bottom of the signed range, so one signed
        // compare finds them.
        const __m128i notLetter = _mm_cmpgt_epi8(_mm_add_epi8(v, toUnsignedA), lastLetter);
        _mm_storeu_si128(p, _mm_sub_epi8(v, _mm_andnot_si128(notLetter, caseBit)));
    }
#endif
    for (; i < n; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const bool lower = static_cast<unsigned char>(c - 'a') <= 'z' - 'a';
        bytes[i] = static_cast<char>(c - (lower ? 0x20 : 0));
    }
}

// The word scanner. Works on the first 80 bytes of s: from the 1-based
// position pos it skips blanks and tabs, takes bytes up to the next blank,
// tab or ':' and leaves pos on that byte. A colon is not skipped, so nothing
// behind it is reached. The word is a view into s.
inline constexpr std::size_t kWordScanLimit = 80;
using Word = FixedString<kWordScanLimit>;  // a word kept beyond its line
std::string_view NextWord(std::string_view s, int& pos);

namespace logreader_detail {
// NextWord on the text of `size` bytes at `bytes`, which can be read up to
// kWordScanPadded bytes whatever its size: 16 bytes are looked at together.
inline constexpr std::size_t kWordScanPadded = kWordScanLimit + 16;
std::string_view nextWordInBuffer(const char* bytes, std::size_t size, int& pos);
}  // namespace logreader_detail

// NextWord on a line buffer, where the bytes behind the text can be read as
// well: the same word, found without a step per byte. Header and directive
// lines are taken apart from their line buffers this way.
template <std::size_t N>
requires(N >= logreader_detail::kWordScanPadded) std::string_view
    NextWord(const FixedString<N>& s, int& pos) {
    return logreader_detail::nextWordInBuffer(s.data(), s.size(), pos);
}

// ---------------------------------------------------------------- inline parts
// ReadLogLineView is called for every line of a message; its common case is
// inline, the rest (a new percentage, a separator block) is not.

namespace logreader_detail {

inline constexpr std::size_t kSeparatorLength = 60;

// Gives the host the percentage when it is no longer Progress, and works out
// the range of BytesRead for which it stays.
void reportProgress(RunState& s);
std::string_view dropSeparatorBlock(RunState& s);

// True while BytesRead is inside the range for which the percentage,
// BytesRead * 100 / LogSize, stays Progress (RunState::GaugeFrom).
inline bool gaugeStays(const RunState& s) {
    return static_cast<std::uint64_t>(s.BytesRead - s.GaugeFrom) < s.GaugeSpan;
}

// Counts a line of `length` bytes and moves the gauge when its percentage is
// no longer Progress; the division is made only when BytesRead leaves the
// range of Progress.
inline void countLineBytes(RunState& s, std::size_t length) {
    s.BytesRead += static_cast<std::int64_t>(length);
    if (!gaugeStays(s)) [[unlikely]]
        reportProgress(s);
}

}  // namespace logreader_detail

inline std::string_view ReadLogLineView(RunState& s) {
    using namespace logreader_detail;
    ++s.LineNo;
    std::string_view line = s.LogFile.readLineView();
    countLineBytes(s, line.size());
    if (line.size() == kSeparatorLength && IsSeparatorLine(line)) [[unlikely]]
        line = dropSeparatorBlock(s);
    return TrimmedLineEnd(line);
}

}  // namespace kuravel
