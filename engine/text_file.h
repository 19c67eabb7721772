#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "fixed_string.h"

namespace kuravel {

// Paths are Shift-JIS texts inside the program. This is the one place where
// such a text becomes the platform's file name. The front ends install an
// encoder (CP932 to UTF-8 on Linux); without one the bytes are used as they
// are, which is the same for ASCII paths.
using PathEncoder = std::filesystem::path (*)(std::string_view sjisPath);
void setPathEncoder(PathEncoder encoder);
std::filesystem::path platformPath(std::string_view sjisPath);

// The size of a file in bytes. Throws IoError.
std::int64_t fileSize(std::string_view sjisPath);

// A text file read line by line with the program's line rules: a CR ends a
// line and an LF right after it belongs to the line end, a lone LF is an
// ordinary byte, a Ctrl-Z ends the text, a line longer than the buffer gives
// its first bytes and the rest up to its line end is skipped, and a read at
// the end gives an empty line. The file is read in large blocks; line ends
// are found with memchr.
class TextReader {
  public:
    TextReader();
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    void open(std::string_view sjisPath);  // throws IoError
    void close();
    bool isOpen() const { return fd_ >= 0; }
    const std::string& name() const { return name_; }

    // True when no byte is left or the next byte is a Ctrl-Z. May read the
    // next block; throws IoError.
    bool eof() { return !available(); }

    // Reads the next line into dst (at most capacity bytes) and returns its
    // length. Throws IoError.
    std::size_t readLine(char* dst, std::size_t capacity);

    template <std::size_t N>
    void readLine(FixedString<N>& line) {
        line.setSize(readLine(line.data(), N));
    }

  private:
    bool available();
    bool refill();

    int fd_ = -1;
    std::string name_;
    std::unique_ptr<char[]> block_;
    const char* pos_ = nullptr;
    const char* end_ = nullptr;
    bool atCtrlZ_ = false;    // end_ stands on a Ctrl-Z: nothing after it counts
    bool atFileEnd_ = false;  // the file has no more bytes
    bool pendingLf_ = false;  // the last line ended at a CR; an LF next belongs to it
};

// A text file written line by line, each line followed by CR LF. Lines are
// collected in a buffer; every failure to write is detected, at the write
// that fills the buffer, at flush() and at close().
class TextWriter {
  public:
    TextWriter();
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    // Opens an existing file for appending. When its last 128 bytes hold a
    // Ctrl-Z, the file is cut at the first of them and writing starts there.
    // Returns false, touching nothing, when the file does not exist; throws
    // IoError when it exists but cannot be opened for appending.
    bool openAppend(std::string_view sjisPath);
    // Creates the file empty. Throws IoError.
    void create(std::string_view sjisPath);

    bool isOpen() const { return fd_ >= 0; }
    const std::string& name() const { return name_; }

    void writeLine(std::string_view line);  // throws WriteError
    void flush();                           // throws WriteError
    void close();                           // flushes; throws WriteError
    // Closes without writing what is still buffered; for the way out after a
    // failed write, when the buffer can no longer reach the disk anyway.
    void discardAndClose() noexcept;

  private:
    void writeOut(const char* data, std::size_t size);

    int fd_ = -1;
    std::string name_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

}  // namespace kuravel
