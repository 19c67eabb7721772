#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The two searches the log reader makes in a block of text, a vector of
// bytes at a time instead of byte by byte: the end of the next line, and, for
// a stretch of lines nobody looks at, the bit masks of its line ends and of
// the bytes that can begin a line worth a look. Both read up to kScanPadding
// bytes past the end they are given; the reader's blocks have that padding.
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

// Up to four bytes below 0x80, and all bytes from 0x80 up when `high`: the
// first bytes of the lines a scan stops at, in a form a vector compare
// takes. Larger sets cannot be scanned for (representable() is false).
class StopBytes {
  public:
    StopBytes() = default;
    explicit StopBytes(const std::array<bool, 256>& set) {
        std::size_t count = 0;
        for (std::size_t byte = 0; byte < 0x80; ++byte) {
            if (!set[byte])
                continue;
            if (count == bytes_.size())
                representable_ = false;
            else
                bytes_[count++] = static_cast<char>(byte);
        }
        // The slots left over compare as the first byte again; with no byte
        // at all, what they find is masked out.
        for (std::size_t i = count; i < bytes_.size(); ++i)
            bytes_[i] = bytes_[0];
        lowMask_ = count > 0 ? ~0u : 0u;
        highMask_ = set[0x80] ? ~0u : 0u;
        for (std::size_t byte = 0x80; byte < set.size(); ++byte)
            representable_ = representable_ && set[byte] == set[0x80];
    }
    bool representable() const { return representable_; }

    // Bit i: byte i of the 64 at p is a stop byte.
    std::uint64_t maskOf(const char* p) const {
        std::uint64_t mask = 0;
        for (int k = 0; k < 64; k += 16)
            mask |= std::uint64_t{mask16(p + k)} << k;
        return mask;
    }

  private:
    unsigned mask16(const char* p) const {
#if defined(__SSE2__)
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i hits = _mm_cmpeq_epi8(v, _mm_set1_epi8(bytes_[0]));
        for (std::size_t i = 1; i < bytes_.size(); ++i)
            hits = _mm_or_si128(hits, _mm_cmpeq_epi8(v, _mm_set1_epi8(bytes_[i])));
        return (static_cast<unsigned>(_mm_movemask_epi8(hits)) & lowMask_) |
               (static_cast<unsigned>(_mm_movemask_epi8(v)) & highMask_);
#else
        unsigned mask = 0;
        for (int i = 0; i < 16; ++i) {
            bool low = false;
            for (char c : bytes_)
                low = low || p[i] == c;
            const bool high = static_cast<unsigned char>(p[i]) >= 0x80;
            mask |= ((low ? lowMask_ : 0u) | (high ? highMask_ : 0u)) & (1u << i);
        }
        return mask;
#endif
    }

    std::array<char, 4> bytes_{};
    unsigned lowMask_ = 0;   // all ones when bytes_ holds stop bytes
    unsigned highMask_ = 0;  // all ones when the bytes from 0x80 up stop
    bool representable_ = true;
};

// The number of set bits. std::popcount is a library call where the
// processor's own instruction cannot be assumed; this is a few operations.
inline std::size_t countBits(std::uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555u;
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<std::size_t>((x * 0x0101010101010101u) >> 56);
}

// Bit i: byte i of the 64 at p is c.
inline std::uint64_t maskOfByte(const char* p, char c) {
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(c);
    std::uint64_t mask = 0;
    for (int k = 0; k < 64; k += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
        mask |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, wanted)))}
                << k;
    }
    return mask;
#else
    std::uint64_t mask = 0;
    for (int i = 0; i < 64; ++i)
        mask |= std::uint64_t{p[i] == c} << i;
    return mask;
#endif
}

}  // namespace kuravel::linescan
