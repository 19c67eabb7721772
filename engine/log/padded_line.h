#pragma once

#include <cstddef>
#include <string_view>

#include "fixed_string.h"

namespace kuravel {

// How far the text of a line can be read from its start whatever the line's
// length: the routines that look at every line of a log (the end-of-body
// test, the word scanner, the guard's scan) read whole vectors or a fixed
// place instead of deciding by the length first. The reader's blocks have
// this many bytes behind their text, and line buffers at least this many.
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

}  // namespace kuravel
