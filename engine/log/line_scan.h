#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The searches the log reader makes in a block of text, a vector of bytes
// at a time instead of byte by byte: the end of the next line, and, over a
// stretch of lines nobody looks at, the next line that begins with one of a
// few bytes, counting the line ends on the way (also through the masks of a
// chunk's line ends and stop bytes, line_stops.h). They read up to
// kScanPadding bytes past the end they are given, and the byte in front of
// where they start; the reader's blocks have both.
namespace kuravel::linescan {

inline constexpr std::size_t kScanPadding = 64;

// The first CR in [p, end), or nullptr.
inline const char* findCr(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    for (; p < end; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)));
        if (mask != 0) {
            const char* found = p + std::countr_zero(mask);
            return found < end ? found : nullptr;
        }
    }
    return nullptr;
#else
    for (; p < end; ++p) {
        if (*p == '\r')
            return p;
    }
    return nullptr;
#endif
}

// Up to four bytes below 0x80, and all bytes from 0x80 up when wanted: the
// first bytes of the lines a scan stops at, in a form a vector compare
// takes. Larger sets cannot be scanned for (representable() is false).
class StopBytes {
  public:
    StopBytes() = default;
    explicit StopBytes(const std::array<bool, 256>& set) : set_(set) {
        std::array<char, 4> bytes{};
        std::size_t count = 0;
        for (std::size_t byte = 0; byte < 0x80; ++byte) {
            if (!set[byte])
                continue;
            if (count == bytes.size())
                representable_ = false;
            else
                bytes[count++] = static_cast<char>(byte);
        }
        const bool high = set[0x80];
        for (std::size_t byte = 0x80; byte < set.size(); ++byte)
            representable_ = representable_ && set[byte] == high;
#if defined(__SSE2__)
        // The slots left over compare as the first byte again.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes_[i] = _mm_set1_epi8(bytes[i < count ? i : 0]);
#endif
        anyLow_ = count > 0;
        high_ = high;
    }
    bool representable() const {
        return representable_;
    }
    bool contains(char c) const {
        return set_[static_cast<unsigned char>(c)];
    }

#if defined(__SSE2__)
    // -1 in each byte of v that is a stop byte, else 0.
    __m128i find(__m128i v) const {
        __m128i hits = _mm_setzero_si128();
        if (anyLow_)
            hits = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(v, bytes_[0]), _mm_cmpeq_epi8(v, bytes_[1])),
                _mm_or_si128(_mm_cmpeq_epi8(v, bytes_[2]), _mm_cmpeq_epi8(v, bytes_[3])));
        if (high_)
            hits = _mm_or_si128(hits, _mm_cmpgt_epi8(_mm_setzero_si128(), v));  // 0x80 and up
        return hits;
    }
#endif

  private:
    std::array<bool, 256> set_{};
#if defined(__SSE2__)
    __m128i bytes_[4] = {};  // each stop byte below 0x80 in every lane
#endif
    bool anyLow_ = false;  // there are stop bytes below 0x80
    bool high_ = false;    // the bytes from 0x80 up stop
    bool representable_ = true;
};

// The line ends in a stretch of text: its CRs, and the LFs that follow a CR
// (which the line end takes along).
struct LineEnds {
    std::size_t crs = 0;
    std::size_t crLfs = 0;

    LineEnds& operator+=(const LineEnds& other) {
        crs += other.crs;
        crLfs += other.crLfs;
        return *this;
    }
};

#if defined(__SSE2__)
namespace detail {
// The sum of the byte counters, each the negated count of its lane.
inline std::size_t sumOfNegated(__m128i counts) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i sums = _mm_sad_epu8(_mm_sub_epi8(zero, counts), zero);
    return static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
           static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
}
}  // namespace detail
#endif

// The line ends in [p, end), an LF that follows a CR counted where the LF
// stands. Reads the byte in front of p and a vector past `end`.
inline LineEnds countLineEnds(const char* p, const char* end) {
    LineEnds ends;
#if defined(__SSE2__)
    // Each compare gives -1 per byte found; 255 vectors at most are summed
    // in the bytes of an accumulator before it is added up.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i lanes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    while (p < end) {
        __m128i crs = _mm_setzero_si128();
        __m128i crLfs = _mm_setzero_si128();
        for (int i = 0; i < 255 && p < end; ++i, p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 1));
            __m128i inRange = _mm_set1_epi8('\xff');
            if (end - p < 16)  // only the bytes in front of the end
                inRange = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(end - p)), lanes);
            crs = _mm_add_epi8(crs, _mm_and_si128(inRange, _mm_cmpeq_epi8(v, cr)));
            crLfs = _mm_add_epi8(crLfs, _mm_and_si128(_mm_and_si128(inRange, _mm_cmpeq_epi8(v, lf)),
                                                      _mm_cmpeq_epi8(before, cr)));
        }
        ends.crs += detail::sumOfNegated(crs);
        ends.crLfs += detail::sumOfNegated(crLfs);
    }
#else
    for (; p < end; ++p) {
        ends.crs += *p == '\r' ? 1 : 0;
        ends.crLfs += *p == '\n' && p[-1] == '\r' ? 1 : 0;
    }
#endif
    return ends;
}

// The bytes of 64 that a search for line starts looks at, one bit each:
// bit i stands for byte i.
struct ChunkMasks {
    std::uint64_t crs = 0;
    std::uint64_t lfs = 0;
    std::uint64_t stops = 0;  // the stop bytes
};

// The masks of the 64 bytes at p, in one pass over them.
inline ChunkMasks masksOfChunk(const char* p, const StopBytes& stops) {
    ChunkMasks masks;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (int k = 0; k < 64; k += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
        const auto bits = [&](__m128i hits) {
            return std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(hits))} << k;
        };
        masks.crs |= bits(_mm_cmpeq_epi8(v, cr));
        masks.lfs |= bits(_mm_cmpeq_epi8(v, lf));
        masks.stops |= bits(stops.find(v));
    }
#else
    for (int i = 0; i < 64; ++i) {
        masks.crs |= std::uint64_t{p[i] == '\r'} << i;
        masks.lfs |= std::uint64_t{p[i] == '\n'} << i;
        masks.stops |= std::uint64_t{stops.contains(p[i])} << i;
    }
#endif
    return masks;
}

// The line starts among 64 bytes, from the masks of their CRs and LFs: behind
// a CR that no LF follows, and behind the LF of a CR LF. crBefore: the byte
// in front of them is a CR (1) or not (0); startBefore: a line is known to
// start at their first byte.
inline std::uint64_t lineStartsOf(std::uint64_t crs, std::uint64_t lfs, std::uint64_t crBefore,
                                  std::uint64_t startBefore) {
    const std::uint64_t afterCr = crs << 1 | crBefore;
    return (afterCr & ~lfs) | (afterCr & lfs) << 1 | startBefore;
}

// The start of the line behind the last CR in front of p, looking no further
// back than `from`: behind that CR and an LF right after it; `from` when
// there is none.
inline const char* lineStartBehindLastCr(const char* p, const char* from) {
    for (const char* q = p; q > from; --q) {
        if (q[-1] == '\r')
            return q + (q[0] == '\n' ? 1 : 0);
    }
    return from;
}

// What a search for marked lines needs to know of 64 bytes of text.
struct ChunkScan {
    bool markedBehindLineEnd = false;  // a stop byte right behind a CR or an LF
    bool anyCr = false;
    LineEnds ends;
};

// The 64 bytes at p (line ends counted as countLineEnds counts them); reads
// the byte in front of them.
inline ChunkScan scanChunk(const char* p, const StopBytes& stops) {
    ChunkScan scan;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    __m128i crs = zero;
    __m128i crLfs = zero;
    __m128i marked = zero;
    for (int k = 0; k < 64; k += 16) {
        const auto load = [&](int at) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k + at));
        };
        const __m128i v = load(0);
        const __m128i before = load(-1);  // the bytes in front of those of v
        const __m128i isCr = _mm_cmpeq_epi8(v, cr);
        const __m128i isLf = _mm_cmpeq_epi8(v, lf);
        const __m128i behindCr = _mm_cmpeq_epi8(before, cr);
        crs = _mm_add_epi8(crs, isCr);
        crLfs = _mm_add_epi8(crLfs, _mm_and_si128(behindCr, isLf));
        const __m128i behindLineEnd = _mm_or_si128(behindCr, _mm_cmpeq_epi8(before, lf));
        marked = _mm_or_si128(marked, _mm_and_si128(behindLineEnd, stops.find(v)));
    }
    scan.ends = {detail::sumOfNegated(crs), detail::sumOfNegated(crLfs)};
    scan.anyCr = scan.ends.crs != 0;
    scan.markedBehindLineEnd = _mm_movemask_epi8(marked) != 0;
#else
    for (int i = 0; i < 64; ++i) {
        scan.ends.crs += p[i] == '\r' ? 1 : 0;
        scan.ends.crLfs += p[i] == '\n' && p[i - 1] == '\r' ? 1 : 0;
        scan.markedBehindLineEnd = scan.markedBehindLineEnd ||
                                   ((p[i - 1] == '\r' || p[i - 1] == '\n') && stops.contains(p[i]));
    }
    scan.anyCr = scan.ends.crs != 0;
#endif
    return scan;
}

}  // namespace kuravel::linescan
