#include "script/text_file.h"

#include <cstring>
#include <utility>

#include "errors.h"
#include "script/background_writer.h"

namespace kuravel {

namespace {

constexpr std::int64_t kCtrlZWindow = 128;

[[noreturn]] void throwIo(const std::filesystem::path& name, int error) {
    throw RunError(Failure::kInputOutput, name, 0, error);
}

[[noreturn]] void throwWrite(const std::filesystem::path& name, int error) {
    throw RunError(Failure::kScriptWriteFailed, name, 0, error);
}

// The size of an open file, which a folder has not.
std::int64_t sizeOfOpenFile(const platform::File& file, const std::filesystem::path& path) {
    platform::FileStatus status;
    if (const int error = file.status(status))
        throwIo(path, error);
    if (status.directory)
        throwIo(path, platform::kErrorIsDirectory);
    return status.size;
}

}  // namespace

std::int64_t fileSize(const std::filesystem::path& path) {
    platform::File file;
    if (const int error = file.open(path, platform::OpenMode::kRead))
        throwIo(path, error);
    return sizeOfOpenFile(file, path);
}

// ---------------------------------------------------------------- TextReader

TextReader::TextReader() = default;

TextReader::~TextReader() {
    close();
}

void TextReader::open(const std::filesystem::path& path, const FirstByteSet& marks) {
    open(path, marks, Start{});
}

void TextReader::open(const std::filesystem::path& path, const FirstByteSet& marks, Start start) {
    close();
    platform::File file;
    if (const int error = file.open(path, platform::OpenMode::kRead))
        throwIo(path, error);
    if (start.offset > 0) {
        if (const int error = file.seek(start.offset))
            throwIo(path, error);
    }
    open(std::move(file), path, marks, start.readAhead);
}

void TextReader::open(platform::File file, const std::filesystem::path& name,
                      const FirstByteSet& marks) {
    open(std::move(file), name, marks, true);
}

void TextReader::open(platform::File file, const std::filesystem::path& name,
                      const FirstByteSet& marks, bool mayReadAhead) {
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
    atFileEnd_ = false;
    held_.clear();
    pending_ = nullptr;
    readError_ = 0;
    const bool readAhead =
        mayReadAhead && status.regular && status.size > static_cast<std::int64_t>(kBlockSize);
    textStart_ = pos_;
    textOffset_ = heldOffset_ = lineOffset_ = std::max<std::int64_t>(file_.position(), 0);
    stopsVersion_ = blocks_.changeStops(marks_);
    stopsBlock_ = nullptr;
    blocks_.start(file_, readAhead);
}

void TextReader::addMarks(const FirstByteSet& marks) {
    FirstByteSet all{};
    for (std::size_t byte = 0; byte < all.size(); ++byte)
        all[byte] = marks_.contains(static_cast<char>(byte)) || marks[byte];
    marks_ = linescan::StopBytes(all);
    stopsVersion_ = blocks_.changeStops(marks_);
    stopsBlock_ = nullptr;  // its line stops are those of the marks before
}

void TextReader::close() {
    blocks_.stop();
    file_.close();
    pos_ = end_ = nullptr;
    stopsBlock_ = nullptr;
    atFileEnd_ = true;
    held_.clear();
    pending_ = nullptr;
    readError_ = 0;
}

bool TextReader::refill() {
    if (readError_ != 0)
        throwIo(name_, readError_);
    if (pending_ != nullptr) {
        take(*std::exchange(pending_, nullptr));
        return true;
    }
    if (!file_.isOpen() || atFileEnd_)
        return false;
    for (;;) {
        stopsBlock_ = nullptr;  // the block is given up: its line stops may be overwritten
        const Block& block = blocks_.next();
        if (block.error != 0) {
            readError_ = block.error;
            throwIo(name_, readError_);
        }
        if (block.fileEnd) {
            // What is held back was the end mark and the line ends behind it.
            held_.clear();
            atFileEnd_ = true;
            return false;
        }
        if (held_.empty()) {
            take(block);
            return true;
        }
        if (block.endBytesFrom > 0) {
            readHeldAsText(block);
            return true;
        }
        held_.append(block.text, block.size);  // still nothing but end bytes
    }
}

void TextReader::take(const Block& block) {
    pos_ = block.text + (block.startsInLineEnd ? 1 : 0);
    end_ = block.text + block.endMarkFrom;
    textStart_ = block.text;
    textOffset_ = block.offset;
    stopsBlock_ = block.stopsVersion == stopsVersion_ ? &block : nullptr;
    nextStop_ = 0;
    // An LF in front of the first line belongs to a CR in front of the text.
    lineEnds_ = {0, block.startsInLineEnd ? 1U : 0U};
    if (block.endMarkFrom < block.size) {
        held_.assign(block.text + block.endMarkFrom, block.size - block.endMarkFrom);
        heldOffset_ = block.offset + static_cast<std::int64_t>(block.endMarkFrom);
    }
}

// Other bytes follow the held ones: they are text, read in front of `next`.
void TextReader::readHeldAsText(const Block& next) {
    const std::size_t needed = 1 + held_.size() + kPaddedReach;
    if (heldCapacity_ < needed) {
        heldText_ = std::make_unique<char[]>(needed);  // zeroed: the padding is defined
        heldCapacity_ = needed;
    }
    char* text = heldText_.get() + 1;
    std::memcpy(text, held_.data(), held_.size());
    std::memset(text + held_.size(), 0, kPaddedReach);
    pos_ = text;
    end_ = text + held_.size();
    textStart_ = text;
    textOffset_ = heldOffset_;
    stopsBlock_ = nullptr;
    held_.clear();
    pending_ = &next;
}

bool TextReader::available() {
    while (pos_ == end_) {
        if (!refill())
            return false;
    }
    return true;
}

std::size_t TextReader::readLine(char* dst, std::size_t capacity) {
    rest_.clear();
    if (!available())
        return 0;
    lineOffset_ = offsetOf(pos_);
    std::size_t length = 0;
    for (;;) {
        const char* cr = linescan::findCr(pos_, end_);
        const auto lineBytes = static_cast<std::size_t>((cr != nullptr ? cr : end_) - pos_);
        const std::size_t taken = std::min(lineBytes, capacity - length);
        std::memcpy(dst + length, pos_, taken);
        length += taken;
        if (taken < lineBytes && rest_.size() < kMaxLineRest)
            rest_.append(pos_ + taken, std::min(lineBytes - taken, kMaxLineRest - rest_.size()));
        if (cr != nullptr) {
            // The LF of the line end is taken along while it is in the block;
            // one in the next block is passed over there (Block::startsInLineEnd).
            if (cr + 1 == end_) {
                pos_ = end_;
                ++lineEnds_.crs;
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

PaddedLine TextReader::readLineViewSlow() {
    // Not open: no line, but a place for it, with the padding of any other.
    static constexpr char kNoLine[kPaddedReach] = {};
    if (pos_ == nullptr)
        return PaddedLine(kNoLine, 0);
    return PaddedLine(assembled_.get(), readLine(assembled_.get(), kMaxLine));
}

namespace {

// Whether a line starts at q, for a line that starts at `from`: behind a CR
// that no LF follows, or behind the LF of a CR LF.
bool lineStartsAt(const char* q, const char* from) {
    if (q == from)
        return true;
    if (q[-1] == '\r')
        return q[0] != '\n';
    return q[-1] == '\n' && q - 1 > from && q[-2] == '\r';
}

// The first line start among the 64 bytes at chunk (those of `valid`) whose
// first byte is marked, or nullptr. Bit i of a mask stands for byte i.
const char* firstMarkedLineStart(const char* chunk, const char* from, std::uint64_t valid,
                                 const linescan::StopBytes& marks) {
    const linescan::ChunkMasks masks = linescan::masksOfChunk(chunk, marks);
    const std::uint64_t starts = linescan::lineStartsOf(
        masks.crs, masks.lfs, chunk > from && chunk[-1] == '\r', lineStartsAt(chunk, from));
    const std::uint64_t marked = starts & masks.stops & valid;
    return marked != 0 ? chunk + std::countr_zero(marked) : nullptr;
}

}  // namespace

// The lines up to the first marked line start are looked for 64 bytes at a
// time, by the marked bytes behind line ends in them, and counted by their
// line ends on the way.
TextReader::Passed TextReader::passUnmarkedLines(std::size_t budget) {
    const char* const from = pos_;
    const char* const limit = passLimit(budget);
    if (!marks_.representable() || limit == from || marks_.contains(*from))
        return {};
    if (stopsBlock_ != nullptr) {
        if (const std::optional<Passed> passed = passToLineStop(limit))
            return *passed;
    }
    linescan::LineEnds ends;  // in front of `chunk`
    const char* chunk = from;
    const char* stop = nullptr;
    for (bool crInChunkBefore = true; chunk + 64 <= limit; chunk += 64) {
        const linescan::ChunkScan scan = linescan::scanChunk(chunk, marks_);
        if (scan.markedBehindLineEnd) {
            stop = firstMarkedLineStart(chunk, from, ~std::uint64_t{0}, marks_);
            if (stop != nullptr)
                break;
        }
        // A line longer than kMaxLine holds two whole chunks without a CR;
        // the pass ends in front of the line that holds them.
        if (!scan.anyCr && !crInChunkBefore) {
            stop = linescan::lineStartBehindLastCr(chunk - 64, from);
            break;
        }
        crInChunkBefore = scan.anyCr;
        ends += scan.ends;
    }
    if (stop == nullptr && chunk < limit) {
        const auto left = static_cast<std::size_t>(limit - chunk);
        stop = firstMarkedLineStart(chunk, from, (std::uint64_t{1} << left) - 1, marks_);
    }
    if (stop == nullptr)
        stop = linescan::lineStartBehindLastCr(limit, from);
    // Behind `stop`, no CR stands in front of `chunk`.
    if (stop > chunk)
        ends += linescan::countLineEnds(chunk, stop);
    pos_ = stop;
    lineEnds_ += ends;
    return {ends.crs, static_cast<std::size_t>(stop - from) - ends.crs - ends.crLfs};
}

// The line ends in front of the stop are its own count, less those in front
// of pos_.
std::optional<TextReader::Passed> TextReader::passToLineStop(const char* limit) {
    const std::span<const LineStop> stops = stopsBlock_->lineStops;
    const char* const text = stopsBlock_->text;
    const auto from = static_cast<std::uint32_t>(pos_ - text);
    while (nextStop_ < stops.size() && stops[nextStop_].offset < from)
        ++nextStop_;
    if (nextStop_ == stops.size())
        return std::nullopt;
    const LineStop& stop = stops[nextStop_];
    if (stop.offset == from)
        return Passed{};  // a line to read as it is
    if (text + stop.offset >= limit)
        return std::nullopt;
    const std::size_t crs = stop.crs - lineEnds_.crs;
    const std::size_t crLfs = stop.crLfs - lineEnds_.crLfs;
    pos_ = text + stop.offset;
    lineEnds_ = {stop.crs, stop.crLfs};
    // The lines at the next two stops are fetched into the cache while the
    // run looks at this one: the thread that read them ahead has them in
    // its own (about 4 % of a run that forwards nothing).
    for (std::size_t ahead = nextStop_ + 1; ahead < std::min(nextStop_ + 3, stops.size());
         ++ahead) {
        for (int i = 0; i < 5; ++i)
            __builtin_prefetch(text + stops[ahead].offset + 64 * i);
    }
    return Passed{crs, stop.offset - from - crs - crLfs};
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
    const std::int64_t end = sizeOfOpenFile(file, path);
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

    adopt(std::move(file), path);
    return true;
}

void TextWriter::adopt(platform::File file, std::filesystem::path name, Target target) {
    if (!buffer_)
        buffer_ = std::make_unique<char[]>(kBufferSize);
    file_ = std::move(file);
    name_ = std::move(name);
    target_ = target;
    used_ = 0;
    passedOn_ = 0;
}

bool TextWriter::takeBack(std::int64_t mark) {
    if (mark >= passedOn_) {
        used_ = static_cast<std::size_t>(mark - passedOn_);
        return true;
    }
    if (target_ == Target::kStream)
        return false;
    flush();
    // The file is locked and appended to: its end is where the writer's
    // bytes end.
    if (target_ == Target::kFile)
        cutTo(size() - (passedOn_ - mark));
    passedOn_ = mark;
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
    adopt(std::move(file), path);
}

std::int64_t TextWriter::size() const {
    platform::FileStatus status;
    if (const int error = file_.status(status))
        throwIo(name_, error);
    return status.size;
}

bool TextWriter::isStillAtItsName() const {
    platform::FileStatus written;
    platform::FileStatus named;
    if (file_.status(written) != 0 || platform::statusOf(name_, named) != 0)
        return false;
    return written.device == named.device && written.fileId == named.fileId;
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

std::string_view TextWriter::missingLineEnd() const {
    const std::int64_t end = size();
    if (end == 0)
        return {};
    char tail[2] = {};
    const std::size_t n = end >= 2 ? 2 : 1;
    readAt(tail + 2 - n, n, end - static_cast<std::int64_t>(n));
    if (tail[1] == '\r')
        return "\n";
    return tail[0] == '\r' && tail[1] == '\n' ? std::string_view{} : std::string_view("\r\n");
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
    adopt(std::move(file), path);
}

void TextWriter::openStandardOutput() {
    discardAndClose();
    adopt(platform::File::standardOutput(), "-", Target::kStream);
}

void TextWriter::openDiscarding() {
    discardAndClose();
    const std::filesystem::path device = platform::nullDevicePath();
    platform::File file;
    if (const int error = file.open(device, platform::OpenMode::kWriteTruncate))
        throwIo(device, error);
    adopt(std::move(file), device, Target::kNowhere);
}

void TextWriter::openInMemory() {
    openDiscarding();
    target_ = Target::kMemory;
}

void TextWriter::writeOut(const char* data, std::size_t size) {
    if (target_ == Target::kMemory)
        throw Full{};
    passedOn_ += static_cast<std::int64_t>(size);
    if (const int error = file_.writeAll(data, size))
        throwWrite(name_, error);
}

void TextWriter::handOff() {
    if (used_ == 0)
        return;
    if (target_ == Target::kMemory)
        throw Full{};
    // Whatever part of a failed buffer reached the file stays there; the
    // rest is dropped, so that a failed write is not repeated on the way out.
    const std::size_t pending = used_;
    used_ = 0;
    passedOn_ += static_cast<std::int64_t>(pending);
    if (!spare_)
        spare_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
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
    if (!file_.isOpen() || target_ == Target::kMemory)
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
