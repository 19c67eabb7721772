#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "fixed_string.h"

namespace kuravel {

// How far the text of a line can be read from its start whatever the line's
// length: the routines that look at every line of a log (the end-of-body
// test, the word scanner, the copy into the script's buffer) read a fixed
// number of bytes instead of deciding by the length first, a decision the
// processor mispredicts for lines of varying lengths. The reader's blocks
// have this many bytes behind their text, and the script's buffer this much
// room behind its end.
inline constexpr std::size_t kPaddedReach = 128;

// A line whose first kPaddedReach bytes can be read. Only the owners of such
// text make one: the reader, for a line inside its block, and a line buffer
// large enough. A plain string_view does not convert to it.
class PaddedLine {
  public:
    template <std::size_t N>
    requires(N >= kPaddedReach) static PaddedLine inBuffer(const FixedString<N>& buffer) {
        return PaddedLine(buffer.data(), buffer.size());
    }

    const char* data() const { return text_.data(); }
    std::size_t size() const { return text_.size(); }
    bool empty() const { return text_.empty(); }
    char operator[](std::size_t i) const { return text_[i]; }
    std::string_view view() const { return text_; }
    operator std::string_view() const { return text_; }  // NOLINT: implicit on purpose
    // Its first n bytes (n at most size()): padded as well, from the same start.
    PaddedLine prefix(std::size_t n) const { return PaddedLine(text_.data(), n); }

  private:
    friend class TextReader;
    PaddedLine(const char* data, std::size_t size) : text_(data, size) {}

    std::string_view text_;
};

// Copies a padded line to dst, which has kPaddedReach bytes of room past the
// copy. A fixed Chunk bytes are moved first, which the compiler does in a few
// vector moves, and only a longer line (few are) takes a second copy:
// memcpy chooses its method by the length, and for lines of varying lengths
// the processor mispredicts that choice often. Callers whose lines are
// mostly shorter ask for a smaller Chunk.
template <std::size_t Chunk = kPaddedReach>
inline void copyPaddedLine(char* dst, PaddedLine line) {
    static_assert(Chunk <= kPaddedReach);
    std::memcpy(dst, line.data(), Chunk);
    if (line.size() > Chunk) [[unlikely]]
        std::memcpy(dst + Chunk, line.data() + Chunk, line.size() - Chunk);
}

// Copies a line the reader gave into a line buffer. Header, prompt and
// directive lines are copied this way: most are shorter than 64 bytes.
inline void copyLine(FixedString<kMaxLine>& buffer, PaddedLine line) {
    static_assert(kMaxLine >= kPaddedReach);
    copyPaddedLine<64>(buffer.data(), line);
    buffer.setSize(line.size());
}

}  // namespace kuravel
