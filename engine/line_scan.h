#pragma once

#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kuravel::linescan {

// Finding the CR that ends a line. Log lines are short (about 26 bytes on
// average), so a library call per line costs more than the search itself.
// Both functions return the first CR in [p, end), or nullptr when there is
// none; they give the same answer for every input.

// How many bytes past `end` findCrSse2 may read. A buffer searched with it
// must be that much larger than the text it holds.
inline constexpr std::size_t kScanPadding = 16;

inline const char* findCrPlain(const char* p, const char* end) {
    if (p >= end)
        return nullptr;
    return static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)));
}

#if defined(__SSE2__)
// Looks at 16 bytes at a time. The last load may reach up to 15 bytes past
// `end` (see kScanPadding); a CR found there does not count.
inline const char* findCrSse2(const char* p, const char* end) {
    const __m128i cr = _mm_set1_epi8('\r');
    for (; p < end; p += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, cr)));
        if (mask != 0) {
            const char* hit = p + std::countr_zero(mask);
            return hit < end ? hit : nullptr;
        }
    }
    return nullptr;
}
#endif

// The search the readers use.
inline const char* findCr(const char* p, const char* end) {
#if defined(__SSE2__)
    return findCrSse2(p, end);
#else
    return findCrPlain(p, end);
#endif
}

}  // namespace kuravel::linescan
