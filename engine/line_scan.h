#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kuravel::linescan {

// The index of the CRs in a block of text: the offset of every CR, in order.
// Log lines are short (26 bytes on average), so searching each line's end on
// its own costs more than the line's other work: a loop per line whose exit
// the processor cannot predict. The index is built for a whole block in one
// pass that makes no decision per line, and the readers walk it.
//
// Both functions below write the same index for every input: for the first
// `size` bytes of `text` (at most kMaxIndexed), the offsets of its CRs to
// `out`, returning their number. `out` must have room for size + kIndexSlack
// entries, and `text` must be readable kScanPadding bytes past `size`.

inline constexpr std::size_t kMaxIndexed = 1 << 16;  // offsets fit 16 bits
inline constexpr std::size_t kIndexSlack = 6;        // entries written past the count
inline constexpr std::size_t kScanPadding = 64;      // bytes read past `size`

using CrOffset = std::uint16_t;

inline std::size_t indexCrsPlain(const char* text, std::size_t size, CrOffset* out) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] == '\r')
            out[count++] = static_cast<CrOffset>(i);
    }
    return count;
}

#if defined(__SSE2__)
// 64 bytes at a time: a bit mask of their CRs, then the offsets of its set
// bits. Six offsets are written whether or not there are as many, so the
// common case takes no branch (64 bytes hold 2.5 line ends on average; more
// than six only where lines are a few bytes long); the count says how many
// are real. (Four to eight offsets measured within noise of each other.)
inline std::size_t indexCrsSse2(const char* text, std::size_t size, CrOffset* out) {
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i zero = _mm_setzero_si128();
    // The lowest set bit's offset. The top bit keeps the operand from being
    // zero, which would cost a branch; for an empty mask the offset is junk.
    auto lowest = [](std::uint64_t mask) {
        return static_cast<std::size_t>(std::countr_zero(mask | std::uint64_t{1} << 63));
    };
    std::size_t count = 0;
    for (std::size_t offset = 0; offset < size; offset += 64) {
        const char* p = text + offset;
        __m128i eq[4];
        std::uint64_t mask = 0;
        for (int k = 0; k < 4; ++k) {
            eq[k] =
                _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k)), cr);
            mask |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(eq[k]))} << (16 * k);
        }
        std::size_t found;
        if (size - offset >= 64) {
            // Each compare gives -1 per CR; the sum of absolute differences
            // adds the bytes up. (std::popcount is a library call where the
            // processor's instruction cannot be assumed.)
            const __m128i minusCrs =
                _mm_add_epi8(_mm_add_epi8(eq[0], eq[1]), _mm_add_epi8(eq[2], eq[3]));
            const __m128i sums = _mm_sad_epu8(_mm_sub_epi8(zero, minusCrs), zero);
            found = static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                    static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
        } else {
            mask &= (std::uint64_t{1} << (size - offset)) - 1;  // bytes past `size`
            found = 0;
            for (std::uint64_t m = mask; m != 0; m &= m - 1)
                ++found;
        }
        CrOffset* o = out + count;
        count += found;
        for (int k = 0; k < 6; ++k) {
            o[k] = static_cast<CrOffset>(offset + lowest(mask));
            mask &= mask - 1;
        }
        for (o += 6; mask != 0; ++o) {  // more than six CRs
            *o = static_cast<CrOffset>(offset + lowest(mask));
            mask &= mask - 1;
        }
    }
    return count;
}
#endif

// The index the readers use.
inline std::size_t indexCrs(const char* text, std::size_t size, CrOffset* out) {
#if defined(__SSE2__)
    return indexCrsSse2(text, size, out);
#else
    return indexCrsPlain(text, size, out);
#endif
}

}  // namespace kuravel::linescan
