#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace kuravel::bench {

// Writes lines ended by CR LF to a file through a large buffer and counts
// what it wrote. Throws std::runtime_error when the file cannot be written.
class LineSink {
  public:
    explicit LineSink(const std::string& path);
    ~LineSink();
    LineSink(const LineSink&) = delete;
    LineSink& operator=(const LineSink&) = delete;

    void line(std::string_view text);
    void close();

    std::uint64_t bytes() const { return bytes_; }
    std::uint64_t lines() const { return lines_; }

  private:
    void flush();

    std::string path_;
    std::FILE* file_ = nullptr;
    std::string buffer_;
    std::uint64_t bytes_ = 0;
    std::uint64_t lines_ = 0;
};

}  // namespace kuravel::bench
