#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace kuravel {

// A byte string with a fixed capacity of N bytes. Assigning or appending more
// than fits keeps the first bytes, so every variable of the run carries its
// length limit in its type instead of in scattered cut operations.
template <std::size_t N>
class FixedString {
  public:
    static constexpr std::size_t kCapacity = N;

    FixedString() = default;
    FixedString(std::string_view text) { assign(text); }  // NOLINT: implicit on purpose

    FixedString& operator=(std::string_view text) {
        assign(text);
        return *this;
    }

    // An empty view may have no bytes at all (a null data()), which memmove
    // must not be given even for no bytes.
    void assign(std::string_view text) {
        size_ = std::min(text.size(), N);
        if (size_ > 0)
            std::memmove(bytes_, text.data(), size_);
    }

    void append(std::string_view text) {
        const std::size_t n = std::min(text.size(), N - size_);
        if (n > 0)
            std::memmove(bytes_ + size_, text.data(), n);
        size_ += n;
    }

    void push_back(char c) {
        if (size_ < N)
            bytes_[size_++] = c;
    }

    // Cuts the text to its first n bytes; a larger n changes nothing.
    void truncate(std::size_t n) { size_ = std::min(size_, n); }

    // Raw access for readers that fill the buffer in place: write up to
    // kCapacity bytes into data(), then set the length with setSize().
    char* data() { return bytes_; }
    const char* data() const { return bytes_; }
    void setSize(std::size_t n) { size_ = std::min(n, N); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() { size_ = 0; }
    char operator[](std::size_t i) const { return bytes_[i]; }
    char& operator[](std::size_t i) { return bytes_[i]; }
    char back() const { return bytes_[size_ - 1]; }

    std::string_view view() const { return {bytes_, size_}; }
    operator std::string_view() const { return view(); }  // NOLINT: implicit on purpose
    std::string str() const { return std::string(view()); }

    // Compared in place: string_view's starts_with is often not inlined, and
    // a prefix whose size is known takes a few instructions here.
    bool startsWith(std::string_view prefix) const {
        return prefix.empty() ||
               (size_ >= prefix.size() && std::memcmp(bytes_, prefix.data(), prefix.size()) == 0);
    }

    friend bool operator==(const FixedString& a, std::string_view b) { return a.view() == b; }
    template <std::size_t M>
    friend bool operator==(const FixedString& a, const FixedString<M>& b) {
        return a.view() == b.view();
    }

  private:
    char bytes_[N];
    std::size_t size_ = 0;
};

// The longest line any text channel hands out, and the line buffers of the run.
inline constexpr std::size_t kMaxLine = 255;
using LineBuf = FixedString<kMaxLine>;

}  // namespace kuravel
