#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fixed_string.h"
#include "log/block_source.h"
#include "log/line_scan.h"
#include "log/padded_line.h"
#include "platform_file.h"
#include "script/background_writer.h"

namespace kuravel {

// The size of a file in bytes. Throws RunError (Failure::kInputOutput).
std::int64_t fileSize(const std::filesystem::path& path);

// A text file read line by line with the program's line rules: a CR ends a
// line and an LF right after it belongs to the line end, a lone LF is an
// ordinary byte, a Ctrl-Z ends the text where only line ends and Ctrl-Z
// bytes follow it (elsewhere it is a byte of its line), a line longer than kMaxLine gives
// its first bytes and the rest up to its line end is kept aside
// (lineRest()), and a read at the end gives an empty line. The file comes in blocks
// (block_source.h). The common case, a whole line inside the block, is handled inline; everything
// else by the out-of-line slow paths.
class TextReader {
  public:
    static constexpr std::size_t kBlockSize = BlockSource::kBlockSize;

    TextReader();
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // Throws RunError (Failure::kInputOutput). passUnmarkedLines() stops at
    // the lines whose first byte is in marks.
    void open(const std::filesystem::path& path, const FirstByteSet& marks = {});
    // Where a file is read from: from `offset` on, which is the start of a
    // line, and read ahead by threads when the file is large enough and
    // readAhead is true.
    struct Start {
        std::int64_t offset = 0;
        bool readAhead = true;
    };
    void open(const std::filesystem::path& path, const FirstByteSet& marks, Start start);
    // Reads a file already open, such as standard input; name is what errors
    // call it. Throws RunError.
    void open(platform::File file, const std::filesystem::path& name,
              const FirstByteSet& marks = {});
    void open(platform::File file, const std::filesystem::path& name, const FirstByteSet& marks,
              bool mayReadAhead);
    void close();
    bool isOpen() const { return file_.isOpen(); }
    // passUnmarkedLines() stops at these first bytes too from now on.
    void addMarks(const FirstByteSet& marks);
    const std::filesystem::path& name() const { return name_; }

    // True when no byte of text is left: none, or only the end mark. May
    // read the next block; throws RunError.
    bool eof() {
        if (pos_ < end_)
            return false;  // a byte of text is next
        return !available();
    }

    // Reads the next line into dst (at most capacity bytes) and returns its
    // length. Throws RunError.
    std::size_t readLine(char* dst, std::size_t capacity);

    template <std::size_t N>
    void readLine(FixedString<N>& line) {
        line.setSize(readLine(line.data(), N));
    }

    // The next line as readLine(dst, kMaxLine) gives it, without copying it
    // when it lies whole inside the block. The view stays valid until the
    // next read; eof() and passUnmarkedLines() leave it alone. It can be read
    // kPaddedReach bytes from its start. Throws RunError.
    PaddedLine readLineView() {
        // Only a line with a byte behind its line end: eof() then needs no new
        // block, which would overwrite the line.
        // A line that fills a line or more is read by the slow path, which
        // keeps its rest (lineRest()).
        const char* cr = linescan::findCr(pos_, end_);
        if (cr != nullptr && cr + 2 < end_ && cr - pos_ < static_cast<std::ptrdiff_t>(kMaxLine)) {
            const char* start = pos_;
            lineOffset_ = offsetOf(start);
            takeLineEnd(cr);
            return PaddedLine(start, static_cast<std::size_t>(cr - start));
        }
        return readLineViewSlow();
    }

    // Where in the file the line that readLineView() or readLine() gave
    // last starts.
    std::int64_t lineOffset() const { return lineOffset_; }

    // The bytes beyond the capacity of the line that readLine() read last
    // (readLineView() of a line of kMaxLine bytes or more), up to
    // kMaxLineRest of them; valid until the next read.
    std::string_view lineRest() const { return rest_; }
    static constexpr std::size_t kMaxLineRest = std::size_t{1} << 20;

    // What passUnmarkedLines() passed over.
    struct Passed {
        std::size_t lines = 0;
        std::size_t bytes = 0;  // the bytes readLineView() would have given of them
    };

    // Passes over the lines ahead that readLineView() would give next, as far
    // as they begin with no marked byte, are at most kMaxLine bytes long, lie
    // whole inside the block with a byte behind their line end, and hold
    // fewer than `budget` bytes together. Stops before the first line that
    // does not; the caller reads that one as usual. Reads nothing from the
    // file, and passes nothing when the marks cannot be scanned for.
    Passed passUnmarkedLines(std::size_t budget);

    // Lines passed together with the bytes they stand in, line ends included.
    struct PassedText {
        std::string_view text;
        Passed passed;
    };

    // Passes over the lines ahead for which plain(line) is true, line as
    // readLineView() would give it, as far as they end in CR LF, are at most
    // kMaxLine bytes long, lie whole inside the block with a byte behind
    // their line end and hold fewer than `budget` bytes together; then gives
    // back the empty lines at the end of them. So the text passed over holds
    // each line as it is followed by CR LF, and ends with a line that is not
    // empty. The text stays valid until the next read. Reads nothing from the
    // file.
    template <typename Plain>
    PassedText passPlainLines(std::size_t budget, Plain&& plain) {
        const char* const from = pos_;
        const char* const limit = passLimit(budget);
        Passed passed;
        PassedText taken{{}, {}};  // up to the last line that is not empty
        const char* line = from;
        for (;;) {
            const char* cr = linescan::findCr(line, limit);
            if (cr == nullptr || cr[1] != '\n')
                break;
            const auto length = static_cast<std::size_t>(cr - line);
            if (length > kMaxLine || !plain(PaddedLine(line, length)))
                break;
            line = cr + 2;
            ++passed.lines;
            passed.bytes += length;
            if (length > 0)
                taken = {std::string_view(from, static_cast<std::size_t>(line - from)), passed};
        }
        pos_ = from + taken.text.size();
        lineEnds_.crs += taken.passed.lines;  // each ended by CR LF
        lineEnds_.crLfs += taken.passed.lines;
        return taken;
    }

  private:
    // Moves past the CR at cr and past an LF right behind it; cr + 1 lies
    // inside the block.
    void takeLineEnd(const char* cr) {
        const bool crLf = cr[1] == '\n';
        pos_ = cr + 1 + (crLf ? 1 : 0);
        ++lineEnds_.crs;
        lineEnds_.crLfs += crLf ? 1 : 0;
    }
    // A pass takes a line only when its CR stands before this: then a byte
    // follows its line end inside the block, and the lines passed hold fewer
    // than `budget` bytes. pos_ when nothing can be passed.
    const char* passLimit(std::size_t budget) const {
        if (end_ - pos_ < 3)
            return pos_;
        return pos_ + std::min(static_cast<std::size_t>(end_ - 2 - pos_), budget);
    }
    bool available();
    bool refill();
    // The pass ended by the block's line stops, or nothing when none stands
    // in front of the limit.
    std::optional<Passed> passToLineStop(const char* limit);
    void take(const Block& block);
    void readHeldAsText(const Block& next);
    PaddedLine readLineViewSlow();

    platform::File file_;
    std::filesystem::path name_;
    BlockSource blocks_;
    linescan::StopBytes marks_;
    std::uint64_t stopsVersion_ = 0;     // of marks_, as the block source knows them
    const Block* stopsBlock_ = nullptr;  // the block pos_ is in, where its line stops hold
    std::size_t nextStop_ = 0;           // its first line stop that may lie at or behind pos_
    // The line ends in the block's text in front of pos_, counted as its line
    // stops count them (where those hold).
    linescan::LineEnds lineEnds_;
    std::unique_ptr<char[]> assembled_;  // a line readLineView() had to copy
    std::string rest_;                   // what readLine() read beyond its capacity
    const char* pos_ = nullptr;          // the next byte to read
    const char* end_ = nullptr;          // the end of the text in the block
    // The text pos_ is in stands in the file from textOffset_ on.
    const char* textStart_ = nullptr;
    std::int64_t textOffset_ = 0;
    std::int64_t heldOffset_ = 0;  // where the bytes in held_ stand in the file
    std::int64_t lineOffset_ = 0;  // lineOffset()
    std::int64_t offsetOf(const char* p) const { return textOffset_ + (p - textStart_); }
    // Line ends and Ctrl-Z bytes that may be the text's end mark, held
    // back until the file shows what follows them (Block::endMarkFrom).
    std::string held_;
    // Where held bytes that turned out to be text are read from, padded
    // as a block is, with the byte in front of them.
    std::unique_ptr<char[]> heldText_;
    std::size_t heldCapacity_ = 0;
    const Block* pending_ = nullptr;  // the block that follows such bytes
    bool atFileEnd_ = false;          // the file has no more bytes
    int readError_ = 0;               // a read failed: the error every later read reports
};

// A text file written line by line, each line followed by CR LF. Lines are
// collected in a buffer; a full buffer is written by a thread of its own
// while the next one fills (background_writer.h). Every failure to write is
// detected: at the write that fills the buffer after the failed one, at
// flush() and at close().
class TextWriter {
  public:
    TextWriter();
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    // Opens an existing file for appending. When its last 128 bytes hold a
    // Ctrl-Z, the file is cut at the first of them and writing starts there.
    // Returns false, touching nothing, when the file does not exist; throws
    // RunError (Failure::kInputOutput) when it exists but cannot be opened
    // for appending.
    bool openAppend(const std::filesystem::path& path);
    // Creates the file empty. Throws RunError (Failure::kInputOutput).
    void create(const std::filesystem::path& path);
    // Opens a writer whose lines go nowhere, for a run that is only tried:
    // everything else happens as it would, with no file touched. Throws
    // RunError (Failure::kInputOutput).
    void openDiscarding();
    // Writes to standard output, which stays open after close().
    void openStandardOutput();

    // Opens the file for one run: created when it does not exist, every write
    // going to its end (O_APPEND), and locked until close, so that no other
    // run writes into it meanwhile. Nothing of it is cut. Throws RunError:
    // Failure::kScriptInUse when another open file holds the lock,
    // Failure::kInputOutput for anything else.
    void openLocked(const std::filesystem::path& path);
    // The file's length now, buffered lines not counted. Throws kInputOutput.
    std::int64_t size() const;
    // Whether the file written is still the one its name stands for: false
    // once it was deleted, or replaced by another (a rename over it).
    bool isStillAtItsName() const;
    // Reads size bytes at offset (all of them, or throws kInputOutput).
    void readAt(char* out, std::size_t size, std::int64_t offset) const;
    // Cuts the file to length bytes. Throws kInputOutput.
    void cutTo(std::int64_t length);
    // Cuts the file at the first Ctrl-Z in its last 128 bytes, if any.
    void cutAtCtrlZ();
    // What the file's text needs so that a line written next begins a line
    // of its own: nothing when it is empty or ends in CR LF, an LF behind a
    // CR, else CR LF. Buffered lines not counted. Throws kInputOutput.
    std::string_view missingLineEnd() const;
    // Flushes and waits until everything written has reached the disk.
    // Throws RunError (Failure::kScriptWriteFailed).
    void sync();

    bool isOpen() const { return file_.isOpen(); }
    const std::filesystem::path& name() const { return name_; }

    // Throws RunError (Failure::kScriptWriteFailed). Inline while the line fits the buffer.
    void writeLine(std::string_view line) {
        if (!appendLineIfFits(line))
            writeLineSlow(line);
    }
    // The part of writeLine that cannot fail: appends the line and CR LF to
    // the buffer when the file is open and they fit, and says whether it did.
    // A false leaves everything as it was, for writeLine to do the rest.
    bool appendLineIfFits(std::string_view line) noexcept {
        if (!file_.isOpen() || line.size() + 2 > kBufferSize - used_)
            return false;
        char* out = buffer_.get() + used_;
        std::memcpy(out, line.data(), line.size());
        endLine(out + line.size(), line.size());
        return true;
    }
    // Writes bytes as they are, line ends included. Throws as writeLine.
    void writeText(std::string_view text) {
        if (text.empty())
            return;  // its bytes may be nowhere, not even a place to copy from
        if (!file_.isOpen() || text.size() > kBufferSize - used_) {
            writeTextSlow(text);
            return;
        }
        std::memcpy(buffer_.get() + used_, text.data(), text.size());
        used_ += text.size();
    }
    void flush();  // writes everything out before it returns; throws as writeLine

    // Writes into the buffer alone, for the owner to take from it
    // (buffered()) and empty it (takeBack(0)): a write that does not fit
    // throws Full. Closing drops what the buffer holds.
    void openInMemory();
    struct Full {};

    // Everything written since the file was opened, while all of it is still
    // in the buffer (nothing passed on to the file yet); nothing otherwise.
    std::optional<std::string_view> buffered() const {
        if (passedOn_ != 0)
            return std::nullopt;
        return std::string_view(buffer_.get(), used_);
    }

    // The bytes written since the file was opened: a place to take back to.
    std::int64_t written() const { return passedOn_ + static_cast<std::int64_t>(used_); }
    // Takes back everything written behind `mark`, a written() value: from
    // the buffer, or by cutting the file. False, changing nothing, where the
    // bytes have gone on beyond recall (standard output). Throws as writeLine.
    bool takeBack(std::int64_t mark);
    void close();  // flushes; throws as writeLine
    // Closes without writing what is still buffered; for the way out after a
    // failed write, when the buffer can no longer reach the disk anyway.
    void discardAndClose() noexcept;

    // Lines are written out in pieces of this size. Each write call costs
    // the file system more than its bytes do (time stamps, locks), so the
    // pieces are large; the buffer does not grow with the script.
    static constexpr std::size_t kBufferSize = 512 << 10;

  private:
    // Where the lines go: a file that can be cut, a stream, or nowhere.
    enum class Target { kFile, kStream, kNowhere, kMemory };

    // Puts CR LF at `at`, behind the line of `length` bytes just appended.
    void endLine(char* at, std::size_t length) noexcept {
        at[0] = '\r';
        at[1] = '\n';
        used_ += length + 2;
    }
    // Writes to file from now on, as name, with an empty buffer.
    void adopt(platform::File file, std::filesystem::path name, Target target = Target::kFile);
    void writeLineSlow(std::string_view line);
    void writeTextSlow(std::string_view text);
    void handOff();  // the full buffer to the background writer
    void writeOut(const char* data, std::size_t size);

    platform::File file_;
    Target target_ = Target::kFile;
    std::int64_t passedOn_ = 0;  // bytes handed on from the buffer since opening
    std::filesystem::path name_;
    std::unique_ptr<char[]> buffer_;  // being filled
    std::unique_ptr<char[]> spare_;   // being written, or free
    std::size_t used_ = 0;
    BackgroundWriter background_;
};

}  // namespace kuravel
