/*
 * Collects lines in a memory buffer and passes them to stdio in large blocks; the totals rise as a
 * line is added, before it reaches the file, and close() must end the work because the destructor
 * does not write the buffer.
 */
#include "line_sink.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace kuravel::bench {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;

[[noreturn]] void fail(const std::string& path, int error) {
    throw std::runtime_error(path + ": " + std::strerror(error));
}

}  // namespace

LineSink::LineSink(const std::string& path) : path_(path) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr)
        fail(path_, errno);
    buffer_.reserve(kBufferSize + 512);
}

LineSink::~LineSink() {
    if (file_ != nullptr)
        std::fclose(file_);
}

void LineSink::line(std::string_view text) {
    buffer_.append(text);
    buffer_.append("\r\n");
    bytes_ += text.size() + 2;
    ++lines_;
    if (buffer_.size() >= kBufferSize)
        flush();
}

void LineSink::flush() {
    if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
        fail(path_, errno);
    buffer_.clear();
}

void LineSink::close() {
    flush();
    std::FILE* file = file_;
    // Cleared before fclose() so that the destructor does not close the file again if the call
    // below fails and throws.
    file_ = nullptr;
    if (std::fclose(file) != 0)
        fail(path_, errno);
}

}  // namespace kuravel::bench
