#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "log/block_source.h"
#include "log/padded_line.h"
#include "run.h"
#include "script/text_file.h"
#include "text_converter.h"
#include "text_routines.h"

namespace kuravel {

// The log as the run reads it, line by line: each line counted, the gauge
// moved by the bytes of line text read, separator blocks from the host (a
// line of exactly 60 '=' and the few lines after it) dropped, and the line's
// end trimmed. The counts and the gauge are the reader's own: every line that
// leaves it has been counted, whoever asked for it.
class LogReader {
  public:
    // Opens the log. logSize is what the gauge measures against; the lines
    // whose first byte is in stopBytes are where skipToStopByte() stops.
    // Throws RunError.
    // With utf8, the log is UTF-8: each line is converted to Shift-JIS as
    // it is read, before anything looks at it, its byte-order mark dropped;
    // the gauge still counts the bytes of the file.
    LogReader(const std::filesystem::path& path, std::int64_t logSize, RunObserver& observer,
              const FirstByteSet& stopBytes, Utf8ToShiftJis* utf8 = nullptr);
    // A Shift-JIS log read from a line start on, as though the lines in
    // front of it had been read: lineNo lines and bytesRead bytes of them.
    struct Start {
        std::int64_t offset = 0;
        std::int64_t lineNo = 0;
        std::int64_t bytesRead = 0;
        bool readAhead = true;  // by threads of its own (BlockSource)
        int progress = 0;       // the gauge's percentage told already
    };
    LogReader(const std::filesystem::path& path, std::int64_t logSize, RunObserver& observer,
              const FirstByteSet& stopBytes, const Start& start);
    // Reads the same log again from `start`, as a reader made for it would;
    // its room is kept.
    void reopen(const Start& start);
    // Reads a log already open whose size is not known, such as standard
    // input: the observer is told the bytes read now and then
    // (RunObserver::bytesRead) instead of percentages.
    LogReader(platform::File input, const std::filesystem::path& name, RunObserver& observer,
              const FirstByteSet& stopBytes, Utf8ToShiftJis* utf8 = nullptr);
    LogReader(const LogReader&) = delete;
    LogReader& operator=(const LogReader&) = delete;

    // True when no line is left (no byte is, or only the end mark).
    // May read the next block; throws RunError.
    bool atEnd() { return file_.eof(); }

    // The next line, valid until the next line is read (atEnd() leaves it
    // alone). Reading at the end gives an empty line. Throws RunError.
    PaddedLine next() { return nextWithBlocks<BlockEnd::kTakesLineBehind>(); }

    // next() for the line behind a prompt's line. A separator block there is
    // a notice the host shows while it waits (a telegram), after which it
    // prints the prompt again with the user's answer: that line stays.
    PaddedLine nextAtPrompt();

    // The text of the line next() or nextAtPrompt() gave last beyond its
    // first kMaxLine bytes, its end trimmed, up to TextReader::kMaxLineRest
    // bytes: empty for a line that fits. The line itself is then not
    // trimmed: its end is here. Valid until the next line is read.
    std::string_view lineRest() const {
        return restLineNo_ == lineNo_ ? rest_ : std::string_view{};
    }

    // Reads on over the lines whose first byte is not a stop byte, as calls
    // of next() whose lines nobody looks at would: each is counted, and none
    // moves the gauge or is a separator line. Stops before a line that
    // begins with a stop byte, before the last line of the log, wherever the
    // read block ends, and before a line that is longer than a line can be
    // or moves the gauge; the caller goes on with next(), which reads the
    // next line whatever it is. So the result is the same as reading line by
    // line, only faster: the lines up to the next stop byte go by at once.
    void skipToStopByte();

    // Reads on over the lines for which plain(line) is true, as calls of
    // next() would read them: each counted, none moving the gauge, dropped
    // as a separator line or changed by the trim. Gives the log's text of
    // the lines, each followed by CR LF, ending with a line that is not empty
    // (TextReader::passPlainLines); valid until the next line is read. Stops
    // wherever a line is not such a line, and passes nothing in a UTF-8 log,
    // whose lines are converted first.
    template <typename Plain>
    std::string_view passPlainLines(Plain&& plain) {
        if (utf8_ != nullptr)
            return {};
        const TextReader::PassedText passed =
            file_.passPlainLines(passBudget(), [&](PaddedLine line) {
                return !(line.size() == kSeparatorLength && dropsSeparatorBlocks_ &&
                         IsSeparatorLine(line)) &&
                       TrimmedLineEnd(line).size() == line.size() && plain(line);
            });
        count(passed.passed);
        return passed.text;
    }

    // From now on a separator block is a line like any other: the host
    // profile in use names the blocks of its host, which the message scanner
    // passes over itself.
    void keepSeparatorBlocks() { dropsSeparatorBlocks_ = false; }
    // skipToStopByte() stops at lines that begin with these bytes as well:
    // the first lines of a host profile's headers and blocks.
    void addStopBytes(const FirstByteSet& stopBytes) { file_.addMarks(stopBytes); }

    // Where in the file the line next() or nextAtPrompt() gave last starts
    // (of a Shift-JIS log).
    std::int64_t lineOffset() const { return file_.lineOffset(); }

    // The lines read so far, dropped ones included: the 1-based number of the
    // line next() gave last.
    std::int64_t lineNo() const { return lineNo_; }
    // The bytes of line text read so far (the gauge's measure): each line as
    // read, before trimming, without its line end; dropped lines not counted.
    std::int64_t bytesRead() const { return bytesRead_; }
    // The percentage last given to the observer; 0 before any.
    int progress() const { return progress_; }
    // The gauge's percentage for bytesRead of logSize bytes: 0 to 100.
    static int Percent(std::int64_t bytesRead, std::int64_t logSize);
    const std::filesystem::path& path() const { return file_.name(); }
    // Characters of a UTF-8 log that Shift-JIS cannot hold, made 〓 so far.
    std::int64_t replacedCharacters() const { return replaced_; }

    // A line of exactly 60 equals signs and nothing else.
    static bool IsSeparatorLine(std::string_view line);

  private:
    static constexpr std::size_t kSeparatorLength = 60;

    // Whether a block closed by a second separator line takes the line
    // behind it along.
    enum class BlockEnd { kTakesLineBehind, kAtClosingLine };

    // next() and nextAtPrompt(), which differ only in where a separator
    // block they meet ends.
    template <BlockEnd blockEnd>
    PaddedLine nextWithBlocks() {
        ++lineNo_;
        PaddedLine line = utf8_ == nullptr ? file_.readLineView() : readConverted(true);
        if (utf8_ == nullptr)
            countLineBytes(line.size());
        if (line.size() == kSeparatorLength && IsSeparatorLine(line)) [[unlikely]]
            line = separatorBlockAt(line, blockEnd);
        if (line.size() == kMaxLine) [[unlikely]]
            return keepRest(line);
        return TrimmedLineEnd(line);
    }
    // A separator line read: the line behind its block, or the line itself
    // when the log's blocks are kept.
    PaddedLine separatorBlockAt(PaddedLine line, BlockEnd blockEnd) {
        return dropsSeparatorBlocks_ ? dropSeparatorBlock(blockEnd) : line;
    }

    // True while bytesRead_ is inside the range for which the percentage,
    // bytesRead_ * 100 / logSize_, stays progress_.
    bool gaugeStays() const {
        return static_cast<std::uint64_t>(bytesRead_ - gaugeFrom_) < gaugeSpan_;
    }
    // Counts a line of `length` bytes and moves the gauge when its
    // percentage is no longer progress_; the division is made only when
    // bytesRead_ leaves the range of progress_.
    void countLineBytes(std::size_t length) {
        bytesRead_ += static_cast<std::int64_t>(length);
        if (!gaugeStays()) [[unlikely]]
            reportProgress();
    }
    // A log of unknown size tells the bytes read in steps of this many.
    static constexpr std::int64_t kBytesReadStep = 1 << 20;
    void setUp();
    void openAt(const std::filesystem::path& path, const Start& start);
    // The bytes of line text a pass may go over: as many as leave the
    // gauge's percentage as it is, so that the line that moves it is read
    // by next(), which tells the observer.
    std::size_t passBudget() const;
    // Counts the lines a pass went over.
    void count(const TextReader::Passed& passed) {
        lineNo_ += static_cast<std::int64_t>(passed.lines);
        bytesRead_ += static_cast<std::int64_t>(passed.bytes);
    }
    void reportProgress();
    PaddedLine dropSeparatorBlock(BlockEnd blockEnd);
    // The line of kMaxLine bytes next() gives: as it is when text follows
    // it beyond, which lineRest() then gives, else trimmed.
    PaddedLine keepRest(PaddedLine line);
    // The next line of the file: as it is, or converted from UTF-8. A line
    // counted moves the gauge by its bytes in the file.
    PaddedLine readLine() { return utf8_ == nullptr ? file_.readLineView() : readConverted(false); }
    PaddedLine readConverted(bool counted);

    // A UTF-8 character takes up to three bytes where Shift-JIS takes one
    // (a half-width katakana), so this much of a UTF-8 line fills a line.
    static constexpr std::size_t kMaxUtf8Line = 3 * kMaxLine;

    TextReader file_;
    RunObserver& observer_;
    Utf8ToShiftJis* utf8_;              // null for a Shift-JIS log
    std::unique_ptr<char[]> utf8Line_;  // the UTF-8 line being converted
    std::string converting_;            // its Shift-JIS form, before the cut
    std::string joined_;                // a UTF-8 line longer than utf8Line_ holds
    LineBuf converted_;                 // the line given out
    bool firstLine_ = true;             // the byte-order mark may come
    std::int64_t replaced_ = 0;
    bool dropsSeparatorBlocks_ = true;
    FirstByteSet marks_;    // the stop bytes and a separator line's first byte
    std::int64_t logSize_;  // negative: not known
    std::int64_t lineNo_ = 0;
    std::string_view rest_;  // lineRest(), for the line numbered restLineNo_
    std::int64_t restLineNo_ = -1;
    std::int64_t bytesRead_ = 0;  // line text read, without line ends and dropped lines
    int progress_ = 0;
    // The bytesRead_ values for which the percentage stays progress_:
    // gaugeFrom_ up to gaugeFrom_ + gaugeSpan_, as last worked out, so that a
    // line costs one comparison. Empty at first, so the first line works it out.
    std::int64_t gaugeFrom_ = 0;
    std::uint64_t gaugeSpan_ = 0;
};

}  // namespace kuravel
