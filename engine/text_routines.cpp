#include "text_routines.h"

#include <algorithm>
#include <array>
#include <bit>

#include "sjis.h"

namespace kuravel {

namespace {

// The bytes that end a word: blank, tab and ':'. One look-up a byte instead
// of three comparisons; NextWord takes apart every header and directive line.
constexpr std::array<bool, 256> kEndsWord = [] {
    std::array<bool, 256> ends{};
    ends[' '] = ends['\t'] = ends[':'] = true;
    return ends;
}();

// Whether byte `at` of s begins a character. Every byte that cannot begin a
// double-byte character ends one, and behind the last such byte the lead
// bytes pair up: `at` begins a character when an even number of lead bytes
// stands right before it. (0x81 0x40 is a full-width space only then; in
// "ａ@" the 0x81 is the second byte of "ａ".)
bool beginsCharacter(std::string_view s, std::size_t at) {
    std::size_t leads = 0;
    while (leads < at && IsLeadByte(static_cast<unsigned char>(s[at - 1 - leads])))
        ++leads;
    return leads % 2 == 0;
}

}  // namespace

std::size_t textroutines_detail::trimmedLength(std::string_view s) {
    std::size_t n = s.size();
    for (;;) {
        if (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t')) {
            --n;
        } else if (n >= 2 && s[n - 2] == '\x81' && s[n - 1] == '\x40' &&
                   beginsCharacter(s, n - 2)) {
            n -= 2;
        } else {
            return n;
        }
    }
}

std::string_view NextWord(std::string_view s, int& pos) {
    const char* bytes = s.data();
    const std::size_t n = std::min(s.size(), kWordScanLimit);
    std::size_t i = static_cast<std::size_t>(std::max(pos, 1)) - 1;  // 0-based from here
    while (i < n && (bytes[i] == ' ' || bytes[i] == '\t'))
        ++i;
    const std::size_t start = i;
    while (i < n && !kEndsWord[static_cast<unsigned char>(bytes[i])])
        ++i;
    pos = static_cast<int>(i + 1);
    // An empty word is a view at its place, too: it points into s. (A start
    // behind the scan limit reads no byte, so i - start is 0 then.)
    return {bytes + std::min(start, s.size()), i - start};
}

std::string_view textroutines_detail::nextWordInBuffer(const char* bytes, std::size_t size,
                                                       int& pos) {
#if defined(__SSE2__)
    const std::size_t n = std::min(size, kWordScanLimit);
    std::size_t i = static_cast<std::size_t>(std::max(pos, 1)) - 1;
    // Bit k of `blanks` is set for a blank or tab at bytes[at + k], of `ends`
    // also for a colon. Reads up to bytes[n + 14] at most, as at < n always.
    // Bytes behind the text can stop a scan too early or too late; the stop
    // is then moved back to n, which ends the text for every scan.
    unsigned blanks = 0;
    unsigned ends = 0;
    auto look = [&](std::size_t at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        const __m128i blank = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')),
                                           _mm_cmpeq_epi8(v, _mm_set1_epi8('\t')));
        blanks = static_cast<unsigned>(_mm_movemask_epi8(blank));
        ends = blanks |
               static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(':'))));
    };
    if (i < n) {
        // The common case: the blanks and the word end lie in the 16 bytes
        // from i, and one look finds both.
        look(i);
        const auto lead = static_cast<std::size_t>(std::countr_one(blanks));
        const unsigned behind = ends >> lead;  // bit 0: the first byte after the blanks
        if (behind != 0) [[likely]] {
            const std::size_t start = std::min(i + lead, n);
            const std::size_t end =
                std::min(i + lead + static_cast<std::size_t>(std::countr_zero(behind)), n);
            pos = static_cast<int>(end + 1);
            return {bytes + start, end - start};
        }
        for (;;) {
            if (blanks != 0xFFFF) {
                i += static_cast<std::size_t>(std::countr_one(blanks));
                break;
            }
            i += 16;
            if (i >= n)
                break;
            look(i);
        }
        i = std::min(i, n);
    }
    const std::size_t start = i;
    if (i < n) {
        for (;;) {
            look(i);
            if (ends != 0) {
                i += static_cast<std::size_t>(std::countr_zero(ends));
                break;
            }
            i += 16;
            if (i >= n)
                break;
        }
        i = std::min(i, n);
    }
    pos = static_cast<int>(i + 1);
    return {bytes + std::min(start, size), i - start};
#else
    return NextWord(std::string_view(bytes, size), pos);
#endif
}

}  // namespace kuravel
