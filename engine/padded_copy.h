#pragma once

#include <cstddef>
#include <cstring>

namespace kuravel {

// Lines the log reader hands out can be read this many bytes past their end
// (TextReader::readLineView), and the buffers they are copied into have room
// for as many bytes past the copy.
inline constexpr std::size_t kLinePadding = 128;

// Copies the n bytes of a line at src to dst, where both can be used
// kLinePadding bytes past the line. A fixed Chunk bytes are moved first,
// which the compiler does in a few vector moves, and only a longer line (few
// are) takes a second copy. memcpy chooses its method by the length, and for
// lines of varying lengths the processor mispredicts that choice often.
// Callers whose lines are mostly shorter ask for a smaller Chunk.
template <std::size_t Chunk = kLinePadding>
inline void copyPaddedLine(char* dst, const char* src, std::size_t n) {
    static_assert(Chunk <= kLinePadding);
    std::memcpy(dst, src, Chunk);
    if (n > Chunk) [[unlikely]]
        std::memcpy(dst + Chunk, src + Chunk, n - Chunk);
}

}  // namespace kuravel
