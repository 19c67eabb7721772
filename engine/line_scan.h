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
        high_ = set[0x80];
        for (std::size_t byte = 0; byte < set.size(); ++byte) {
            if (byte >= 0x80) {
                representable_ = representable_ && set[byte] == high_;
            } else if (set[byte]) {
                if (count_ == bytes_.size())
                    representable_ = false;
                else
                    bytes_[count_++] = static_cast<char>(byte);
            }
        }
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
        unsigned mask = high_ ? static_cast<unsigned>(_mm_movemask_epi8(v)) : 0;
        for (std::size_t i = 0; i < count_; ++i)
            mask |= static_cast<unsigned>(
                _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(bytes_[i]))));
        return mask;
#else
        unsigned mask = 0;
        for (int i = 0; i < 16; ++i) {
            const auto c = static_cast<unsigned char>(p[i]);
            bool stop = high_ && c >= 0x80;
            for (std::size_t k = 0; k < count_; ++k)
                stop = stop || p[i] == bytes_[k];
            mask |= unsigned{stop} << i;
        }
        return mask;
#endif
    }

    std::array<char, 4> bytes_{};
    std::size_t count_ = 0;
    bool high_ = false;
    bool representable_ = true;
};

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
