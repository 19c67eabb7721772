#include "text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "background_writer.h"
#include "errors.h"

namespace kuravel {

namespace {

constexpr std::int64_t kCtrlZWindow = 128;

[[noreturn]] void throwIo(const std::filesystem::path& name, int error) {
    throw RunError(Failure::kInputOutput, name, 0, error);
}

[[noreturn]] void throwWrite(const std::filesystem::path& name, int error) {
    throw RunError(Failure::kScriptWriteFailed, name, 0, error);
}

}  // namespace

int openPlatformFile(const std::filesystem::path& path, int flags) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

std::int64_t fileSize(const std::filesystem::path& path) {
    const int fd = openPlatformFile(path, O_RDONLY);
    if (fd < 0)
        throwIo(path, errno);
    struct stat st {};
    const int rc = ::fstat(fd, &st);
    const int error = errno;
    ::close(fd);
    if (rc != 0)
        throwIo(path, error);
    if (S_ISDIR(st.st_mode))
        throwIo(path, EISDIR);
    return static_cast<std::int64_t>(st.st_size);
}

// ---------------------------------------------------------------- TextReader

TextReader::TextReader() = default;

TextReader::~TextReader() {
    close();
}

void TextReader::open(const std::filesystem::path& path, const FirstByteSet* marks) {
    close();
    const int fd = openPlatformFile(path, O_RDONLY);
    if (fd < 0)
        throwIo(path, errno);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        throwIo(path, EISDIR);
    }
    if (!assembled_)
        assembled_ = std::make_unique<char[]>(kMaxLine + kLinePadding);
    fd_ = fd;
    name_ = path;
    // No block yet: an empty one, so the first read asks for the next.
    block_ = pos_ = end_ = assembled_.get();
    nextCr_ = crEnd_ = crs_ = nullptr;
    lines_ = 0;
    atCtrlZ_ = atFileEnd_ = pendingLf_ = false;
    readError_ = 0;
    const bool readAhead = S_ISREG(st.st_mode) && st.st_size > static_cast<off_t>(kBlockSize);
    blocks_.start(fd_, readAhead, marks);
}

void TextReader::close() {
    blocks_.stop();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    block_ = pos_ = end_ = nullptr;
    nextCr_ = crEnd_ = crs_ = nullptr;
    lines_ = 0;
    atCtrlZ_ = false;
    atFileEnd_ = true;
    pendingLf_ = false;
    readError_ = 0;
}

bool TextReader::refill() {
    if (readError_ != 0)
        throwIo(name_, readError_);
    if (fd_ < 0 || atCtrlZ_ || atFileEnd_)
        return false;
    const Block& block = blocks_.next();
    if (block.error != 0) {
        readError_ = block.error;
        throwIo(name_, readError_);
    }
    block_ = pos_ = block.text;
    end_ = pos_ + block.size;
    nextCr_ = crs_ = block.crs;
    crEnd_ = block.crs + block.crCount;
    lines_ = block.lines;
    counted_ = block.counted;
    nextMarked_ = block.marked;
    atCtrlZ_ = block.ctrlZ;
    atFileEnd_ = block.fileEnd;
    return pos_ != end_;
}

bool TextReader::available() {
    for (;;) {
        if (pos_ == end_ && !refill())
            return false;
        if (!pendingLf_)
            return true;
        pendingLf_ = false;
        if (*pos_ == '\n')
            ++pos_;
    }
}

std::size_t TextReader::readLine(char* dst, std::size_t capacity) {
    if (!available())
        return 0;
    std::size_t length = 0;
    for (;;) {
        const char* cr = nextCr_ != crEnd_ ? block_ + *nextCr_ : nullptr;
        const auto lineBytes = static_cast<std::size_t>((cr != nullptr ? cr : end_) - pos_);
        const std::size_t taken = std::min(lineBytes, capacity - length);
        std::memcpy(dst + length, pos_, taken);
        length += taken;
        if (cr != nullptr) {
            // The LF of the line end is taken along while it is in the block.
            if (cr + 1 == end_) {
                ++nextCr_;
                pos_ = end_;
                pendingLf_ = true;
            } else {
                takeLineEnd(cr);
            }
            return length;
        }
        pos_ = end_;
        if (!refill())
            return length;  // the text ended inside the line
    }
}

// Not inlined (link-time optimisation would): kept out of readLineView's
// callers, their common case needs fewer registers saved.
[[gnu::noinline]] std::string_view TextReader::readLineViewSlow() {
    // Not open: no line, but a place for it, with the padding of any other.
    static constexpr char kNoLine[kLinePadding] = {};
    if (pos_ == nullptr)
        return std::string_view(kNoLine, 0);
    return {assembled_.get(), readLine(assembled_.get(), kMaxLine)};
}

// ---------------------------------------------------------------- TextWriter

TextWriter::TextWriter() = default;

TextWriter::~TextWriter() {
    discardAndClose();
}

bool TextWriter::openAppend(const std::filesystem::path& path) {
    discardAndClose();
    const int fd = openPlatformFile(path, O_RDWR);
    if (fd < 0) {
        if (errno == ENOENT)
            return false;
        throwIo(path, errno);
    }
    auto fail = [&](int error) {
        ::close(fd);
        throwIo(path, error);
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        fail(errno);
    if (S_ISDIR(st.st_mode))
        fail(EISDIR);

    off_t end = st.st_size;
    const off_t window = std::min<off_t>(end, kCtrlZWindow);
    if (window > 0) {
        char tail[kCtrlZWindow];
        const ssize_t n = ::pread(fd, tail, static_cast<std::size_t>(window), end - window);
        if (n != window)
            fail(n < 0 ? errno : EIO);
        if (const auto* z =
                static_cast<const char*>(std::memchr(tail, kCtrlZ, static_cast<std::size_t>(n)))) {
            end = end - window + (z - tail);
            if (::ftruncate(fd, end) != 0)
                fail(errno);
        }
    }
    if (::lseek(fd, end, SEEK_SET) < 0)
        fail(errno);

    if (!buffer_)
        buffer_ = std::make_unique<char[]>(kBufferAllocation);
    fd_ = fd;
    name_ = path;
    used_ = 0;
    return true;
}

void TextWriter::create(const std::filesystem::path& path) {
    discardAndClose();
    const int fd = openPlatformFile(path, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0)
        throwIo(path, errno);
    if (!buffer_)
        buffer_ = std::make_unique<char[]>(kBufferAllocation);
    fd_ = fd;
    name_ = path;
    used_ = 0;
}

void TextWriter::writeOut(const char* data, std::size_t size) {
    if (const int error = writeAll(fd_, data, size))
        throwWrite(name_, error);
}

void TextWriter::handOff() {
    if (used_ == 0)
        return;
    // Whatever part of a failed buffer reached the file stays there; the
    // rest is dropped, so that a failed write is not repeated on the way out.
    const std::size_t pending = used_;
    used_ = 0;
    if (!spare_)
        spare_ = std::make_unique_for_overwrite<char[]>(kBufferAllocation);
    if (const int error = background_.write(fd_, buffer_.get(), pending))
        throwWrite(name_, error);
    std::swap(buffer_, spare_);
}

void TextWriter::writeLineSlow(std::string_view line) {
    if (fd_ < 0)
        throwWrite(name_, EBADF);
    const std::size_t needed = line.size() + 2;
    if (used_ + needed > kBufferSize)
        handOff();
    if (needed > kBufferSize) {
        flush();
        writeOut(line.data(), line.size());
        writeOut("\r\n", 2);
        return;
    }
    std::memcpy(buffer_.get() + used_, line.data(), line.size());
    used_ += line.size();
    buffer_[used_++] = '\r';
    buffer_[used_++] = '\n';
}

void TextWriter::flush() {
    if (fd_ < 0)
        return;
    // What was handed over first, then the rest, here and now.
    if (const int error = background_.wait()) {
        used_ = 0;
        throwWrite(name_, error);
    }
    const std::size_t pending = used_;
    used_ = 0;
    writeOut(buffer_.get(), pending);
}

void TextWriter::close() {
    if (fd_ < 0)
        return;
    try {
        flush();
    } catch (...) {
        discardAndClose();
        throw;
    }
    background_.stop();
    const int rc = ::close(fd_);
    fd_ = -1;
    if (rc != 0 && errno != EINTR)
        throwWrite(name_, errno);
}

void TextWriter::discardAndClose() noexcept {
    background_.stop();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    used_ = 0;
}

}  // namespace kuravel
