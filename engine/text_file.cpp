#include "text_file.h"

#include <cstring>

#include "background_writer.h"
#include "errors.h"
#include "inline_hints.h"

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

std::int64_t fileSize(const std::filesystem::path& path) {
    platform::File file;
    if (const int error = file.open(path, platform::OpenMode::kRead))
        throwIo(path, error);
    platform::FileStatus status;
    if (const int error = file.status(status))
        throwIo(path, error);
    if (status.directory)
        throwIo(path, platform::kErrorIsDirectory);
    return status.size;
}

// ---------------------------------------------------------------- TextReader

TextReader::TextReader() = default;

TextReader::~TextReader() {
    close();
}

void TextReader::open(const std::filesystem::path& path, const FirstByteSet& marks) {
    close();
    platform::File file;
    if (const int error = file.open(path, platform::OpenMode::kRead))
        throwIo(path, error);
    open(std::move(file), path, marks);
}

void TextReader::open(platform::File file, const std::filesystem::path& name,
                      const FirstByteSet& marks) {
    close();
    platform::FileStatus status;
    if (file.status(status) == 0 && status.directory)
        throwIo(name, platform::kErrorIsDirectory);
    if (!assembled_)
        assembled_ = std::make_unique<char[]>(kMaxLine + kPaddedReach);
    file_ = std::move(file);
    name_ = name;
    marks_ = linescan::StopBytes(marks);
    // No block yet: an empty one, so the first read asks for the next.
    pos_ = end_ = assembled_.get();
    atCtrlZ_ = atFileEnd_ = false;
    readError_ = 0;
    const bool readAhead = status.regular && status.size > static_cast<std::int64_t>(kBlockSize);
    blocks_.start(file_, readAhead);
}

void TextReader::close() {
    blocks_.stop();
    file_.close();
    pos_ = end_ = nullptr;
    atCtrlZ_ = false;
    atFileEnd_ = true;
    readError_ = 0;
}

bool TextReader::refill() {
    if (readError_ != 0)
        throwIo(name_, readError_);
    if (!file_.isOpen() || atCtrlZ_ || atFileEnd_)
        return false;
    const Block& block = blocks_.next();
    if (block.error != 0) {
        readError_ = block.error;
        throwIo(name_, readError_);
    }
    pos_ = block.text + (block.startsInLineEnd ? 1 : 0);
    end_ = block.text + block.size;
    atCtrlZ_ = block.ctrlZ;
    atFileEnd_ = block.fileEnd;
    return true;  // a block, perhaps with nothing left in it once its LF is passed over
}

bool TextReader::available() {
    while (pos_ == end_) {
        if (!refill())
            return false;
    }
    return true;
}

std::size_t TextReader::readLine(char* dst, std::size_t capacity) {
    if (!available())
        return 0;
    std::size_t length = 0;
    for (;;) {
        const char* cr = linescan::findCr(pos_, end_);
        const auto lineBytes = static_cast<std::size_t>((cr != nullptr ? cr : end_) - pos_);
        const std::size_t taken = std::min(lineBytes, capacity - length);
        std::memcpy(dst + length, pos_, taken);
        length += taken;
        if (cr != nullptr) {
            // The LF of the line end is taken along while it is in the block;
            // one in the next block is passed over there (Block::startsInLineEnd).
            if (cr + 1 == end_)
                pos_ = end_;
            else
                takeLineEnd(cr);
            return length;
        }
        pos_ = end_;
        if (!refill())
            return length;  // the text ended inside the line
    }
}

// Not inlined (link-time optimisation would): kept out of readLineView's
// callers, their common case needs fewer registers saved.
KURAVEL_NOINLINE PaddedLine TextReader::readLineViewSlow() {
    // Not open: no line, but a place for it, with the padding of any other.
    static constexpr char kNoLine[kPaddedReach] = {};
    if (pos_ == nullptr)
        return PaddedLine(kNoLine, 0);
    return PaddedLine(assembled_.get(), readLine(assembled_.get(), kMaxLine));
}

// The block is looked at 64 bytes at a time, as bit masks: bit i stands for
// byte i of the 64. A line starts behind a CR that no LF follows and behind
// the LF of a CR LF; the lines passed are counted by their CRs, and their
// bytes are the bytes passed less their line ends.
TextReader::Passed TextReader::passUnmarkedLines(std::size_t budget) {
    if (!marks_.representable() || end_ - pos_ < 3)
        return {};
    const char* const from = pos_;
    // A line is passed only when its CR stands before `limit`: then a byte
    // follows its line end inside the block, and the lines passed hold
    // fewer than `budget` bytes.
    const char* const limit = from + std::min(static_cast<std::size_t>(end_ - 2 - from), budget);
    const char* lineStart = from;  // of the first line not passed yet
    std::size_t lines = 0;
    std::size_t lineEndLfs = 0;
    std::uint64_t crIn = 0;    // the byte in front of the chunk is a CR
    std::uint64_t startIn = 1;  // the chunk's first byte starts a line
    for (const char* chunk = from; chunk < limit; chunk += 64) {
        const std::uint64_t cr = linescan::maskOfByte(chunk, '\r');
        const std::uint64_t lf = linescan::maskOfByte(chunk, '\n');
        const std::uint64_t afterCr = cr << 1 | crIn;
        const std::uint64_t lfAfterCr = afterCr & lf;
        const std::uint64_t starts = (afterCr & ~lf) | lfAfterCr << 1 | startIn;
        crIn = cr >> 63;
        startIn = lfAfterCr >> 63;
        // The CRs that an LF follows (the byte behind the chunk read as well).
        const std::uint64_t crlf = cr & (lf >> 1 | std::uint64_t{chunk[64] == '\n'} << 63);

        // The first line of the chunk ends at its first CR, or later: longer
        // than kMaxLine, it stops the pass where it starts.
        const auto firstCr = static_cast<std::size_t>(std::countr_zero(cr));
        if (static_cast<std::size_t>(chunk + firstCr - lineStart) > kMaxLine)
            break;
        // Where the chunk stops the pass: at the first marked line start, or
        // at the limit; the lines that end in front of it are passed.
        std::uint64_t stops = starts & marks_.maskOf(chunk);
        const auto left = static_cast<std::size_t>(limit - chunk);
        if (left < 64)
            stops |= ~std::uint64_t{0} << left;
        const std::uint64_t passed = stops == 0 ? ~std::uint64_t{0} : (stops & -stops) - 1;
        const std::uint64_t passedCrs = cr & passed;
        lines += linescan::countBits(passedCrs);
        lineEndLfs += linescan::countBits(crlf & passedCrs);
        if (passedCrs != 0) {
            const char* lastCr = chunk + 63 - std::countl_zero(passedCrs);
            lineStart = lastCr + 1 + (lastCr[1] == '\n' ? 1 : 0);
        }
        if (stops != 0)
            break;
    }
    pos_ = lineStart;
    return {lines, static_cast<std::size_t>(lineStart - from) - lines - lineEndLfs};
}

// ---------------------------------------------------------------- TextWriter

TextWriter::TextWriter() = default;

TextWriter::~TextWriter() {
    discardAndClose();
}

bool TextWriter::openAppend(const std::filesystem::path& path) {
    discardAndClose();
    // Every write goes to the end of the file, wherever that is by then.
    platform::File file;
    if (const int error = file.open(path, platform::OpenMode::kReadAppend)) {
        if (platform::isNotFound(error))
            return false;
        throwIo(path, error);
    }
    platform::FileStatus status;
    if (const int error = file.status(status))
        throwIo(path, error);
    if (status.directory)
        throwIo(path, platform::kErrorIsDirectory);

    const std::int64_t end = status.size;
    const std::int64_t window = std::min<std::int64_t>(end, kCtrlZWindow);
    if (window > 0) {
        char tail[kCtrlZWindow];
        const platform::ReadResult read =
            file.readAt(tail, static_cast<std::size_t>(window), end - window);
        if (read.error != 0)
            throwIo(path, read.error);
        if (read.bytes != static_cast<std::size_t>(window))
            throwIo(path, platform::kErrorIo);
        if (const auto* z = static_cast<const char*>(std::memchr(tail, kCtrlZ, read.bytes))) {
            if (const int error = file.truncate(end - window + (z - tail)))
                throwIo(path, error);
        }
    }

    if (!buffer_)
        buffer_ = std::make_unique<char[]>(kBufferAllocation);
    file_ = std::move(file);
    name_ = path;
    used_ = 0;
    return true;
}

void TextWriter::openLocked(const std::filesystem::path& path) {
    discardAndClose();
    platform::File file;
    int error = file.open(path, platform::OpenMode::kReadAppend);
    if (platform::isNotFound(error)) {
        // Made empty, then opened as an existing file would be; when another
        // run made it in between, that one is opened.
        platform::File created;
        const int createError = created.open(path, platform::OpenMode::kWriteNew);
        if (createError != 0 && !platform::isAlreadyExists(createError))
            throwIo(path, createError);
        created.close();
        error = file.open(path, platform::OpenMode::kReadAppend);
    }
    if (error != 0)
        throwIo(path, error);
    platform::FileStatus status;
    if (const int statusError = file.status(status))
        throwIo(path, statusError);
    if (!status.regular)
        throw RunError(Failure::kNotRegularFile, path);
    if (const int lockError = file.tryLock()) {
        if (lockError == platform::kErrorLockHeld)
            throw RunError(Failure::kScriptInUse, path);
        throwIo(path, lockError);
    }
    if (!buffer_)
        buffer_ = std::make_unique<char[]>(kBufferAllocation);
    file_ = std::move(file);
    name_ = path;
    used_ = 0;
}

std::int64_t TextWriter::size() const {
    platform::FileStatus status;
    if (const int error = file_.status(status))
        throwIo(name_, error);
    return status.size;
}

void TextWriter::readAt(char* out, std::size_t size, std::int64_t offset) const {
    const platform::ReadResult read = file_.readAt(out, size, offset);
    if (read.error != 0)
        throwIo(name_, read.error);
    if (read.bytes != size)
        throwIo(name_, platform::kErrorIo);
}

void TextWriter::cutTo(std::int64_t length) {
    if (const int error = file_.truncate(length))
        throwIo(name_, error);
}

void TextWriter::cutAtCtrlZ() {
    const std::int64_t end = size();
    const std::int64_t window = std::min<std::int64_t>(end, kCtrlZWindow);
    if (window <= 0)
        return;
    char tail[kCtrlZWindow];
    readAt(tail, static_cast<std::size_t>(window), end - window);
    if (const auto* z =
            static_cast<const char*>(std::memchr(tail, kCtrlZ, static_cast<std::size_t>(window))))
        cutTo(end - window + (z - tail));
}

void TextWriter::sync() {
    flush();
    if (const int error = file_.sync())
        throwWrite(name_, error);
}

void TextWriter::create(const std::filesystem::path& path) {
    discardAndClose();
    platform::File file;
    if (const int error = file.open(path, platform::OpenMode::kWriteTruncate))
        throwIo(path, error);
    if (!buffer_)
        buffer_ = std::make_unique<char[]>(kBufferAllocation);
    file_ = std::move(file);
    name_ = path;
    used_ = 0;
}

void TextWriter::openStandardOutput() {
    discardAndClose();
    if (!buffer_)
        buffer_ = std::make_unique<char[]>(kBufferAllocation);
    file_ = platform::File::standardOutput();
    name_ = "-";
    used_ = 0;
}

void TextWriter::openDiscarding() {
    discardAndClose();
    const std::filesystem::path device = platform::nullDevicePath();
    platform::File file;
    if (const int error = file.open(device, platform::OpenMode::kWriteTruncate))
        throwIo(device, error);
    if (!buffer_)
        buffer_ = std::make_unique<char[]>(kBufferAllocation);
    file_ = std::move(file);
    name_ = device;
    used_ = 0;
}

void TextWriter::writeOut(const char* data, std::size_t size) {
    if (const int error = file_.writeAll(data, size))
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
    if (const int error = background_.write(file_, buffer_.get(), pending))
        throwWrite(name_, error);
    std::swap(buffer_, spare_);
}

void TextWriter::writeLineSlow(std::string_view line) {
    if (!file_.isOpen())
        throwWrite(name_, platform::kErrorNotOpen);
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

void TextWriter::writeTextSlow(std::string_view text) {
    if (!file_.isOpen())
        throwWrite(name_, platform::kErrorNotOpen);
    while (!text.empty()) {
        if (used_ == kBufferSize)
            handOff();
        const std::size_t piece = std::min(text.size(), kBufferSize - used_);
        std::memcpy(buffer_.get() + used_, text.data(), piece);
        used_ += piece;
        text.remove_prefix(piece);
    }
}

void TextWriter::flush() {
    if (!file_.isOpen())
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
    if (!file_.isOpen())
        return;
    try {
        flush();
    } catch (...) {
        discardAndClose();
        throw;
    }
    background_.stop();
    if (const int error = file_.close())
        throwWrite(name_, error);
}

void TextWriter::discardAndClose() noexcept {
    background_.stop();
    file_.close();
    used_ = 0;
}

}  // namespace kuravel
