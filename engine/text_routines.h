#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "fixed_string.h"
#include "log/padded_line.h"

// The text routines of the run: trimming line ends, upper-casing and the
// word scanner, on Shift-JIS bytes.

namespace kuravel {

namespace textroutines_detail {
// The bytes a blank, a tab or a full-width space (0x81 0x40) ends in.
inline constexpr std::array<bool, 256> kMayEndBlank = [] {
    std::array<bool, 256> ends{};
    ends[' '] = ends['\t'] = ends[0x40] = true;
    return ends;
}();
// The length of s without its trailing blanks, tabs and full-width spaces.
std::size_t trimmedLength(std::string_view s);
}  // namespace textroutines_detail

// The line without its trailing blanks, tabs and full-width spaces (0x81 0x40
// as one character, not the second byte of the one before and a '@').
inline PaddedLine TrimmedLineEnd(PaddedLine s) {
    // Most lines end in none of the bytes that can end a blank: one look-up.
    if (s.empty() ||
        !textroutines_detail::kMayEndBlank[static_cast<unsigned char>(s[s.size() - 1])])
        return s;
    return s.prefix(textroutines_detail::trimmedLength(s.view()));
}

// Removes trailing blanks, tabs and full-width spaces (0x81 0x40).
template <std::size_t N>
void TrimLineEnd(FixedString<N>& s) {
    s.truncate(textroutines_detail::trimmedLength(s.view()));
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

namespace textroutines_detail {
// NextWord on the text of `size` bytes at `bytes`, which can be read up to
// kWordScanLimit + 16 bytes whatever its size: 16 bytes are looked at together.
static_assert(kPaddedReach >= kWordScanLimit + 16);
std::string_view nextWordInBuffer(const char* bytes, std::size_t size, int& pos);
}  // namespace textroutines_detail

// NextWord on a padded line: the same word, found without a step per byte.
// Header and directive lines are taken apart this way.
inline std::string_view NextWord(PaddedLine s, int& pos) {
    return textroutines_detail::nextWordInBuffer(s.data(), s.size(), pos);
}

}  // namespace kuravel
