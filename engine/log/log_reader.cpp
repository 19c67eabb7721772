#include "log/log_reader.h"

#include <algorithm>

#include "log_encoding.h"

namespace kuravel {

LogReader::LogReader(const std::filesystem::path& path, std::int64_t logSize, RunObserver& observer,
                     const FirstByteSet& stopBytes, Utf8ToShiftJis* utf8)
    : observer_(observer), utf8_(utf8), marks_(stopBytes), logSize_(logSize) {
    setUp();
    file_.open(path, marks_);
}

LogReader::LogReader(const std::filesystem::path& path, std::int64_t logSize, RunObserver& observer,
                     const FirstByteSet& stopBytes, const Start& start)
    : observer_(observer), utf8_(nullptr), marks_(stopBytes), logSize_(logSize) {
    setUp();
    openAt(path, start);
}

void LogReader::reopen(const Start& start) {
    const std::filesystem::path path = file_.name();
    openAt(path, start);
}

void LogReader::openAt(const std::filesystem::path& path, const Start& start) {
    lineNo_ = start.lineNo;
    bytesRead_ = start.bytesRead;
    firstLine_ = start.offset == 0;
    dropsSeparatorBlocks_ = true;
    restLineNo_ = -1;
    rest_ = {};
    progress_ = start.progress;
    gaugeFrom_ = 0;
    gaugeSpan_ = 0;
    file_.open(path, marks_, TextReader::Start{start.offset, start.readAhead});
}

LogReader::LogReader(platform::File input, const std::filesystem::path& name, RunObserver& observer,
                     const FirstByteSet& stopBytes, Utf8ToShiftJis* utf8)
    : observer_(observer), utf8_(utf8), marks_(stopBytes), logSize_(-1) {
    setUp();
    file_.open(std::move(input), name, marks_);
}

void LogReader::setUp() {
    // Separator lines are dropped by next(), so the skip must stop at them.
    marks_['='] = true;
    if (utf8_ != nullptr) {
        // A UTF-8 line that begins with a non-ASCII byte may begin with a stop
        // byte once converted: the skip leaves it to next().
        for (std::size_t byte = 0x80; byte < marks_.size(); ++byte)
            marks_[byte] = true;
        utf8Line_ = std::make_unique<char[]>(kMaxUtf8Line);
    }
}

PaddedLine LogReader::readConverted(bool counted) {
    const std::size_t length = file_.readLine(utf8Line_.get(), kMaxUtf8Line);
    if (counted)
        countLineBytes(length);
    std::string_view line(utf8Line_.get(), length);
    if (!file_.lineRest().empty()) [[unlikely]] {
        // Converted whole, so that no character is split where the buffer ends.
        joined_.assign(line);
        joined_ += file_.lineRest();
        line = joined_;
    }
    if (firstLine_ && line.starts_with(kUtf8ByteOrderMark))
        line.remove_prefix(kUtf8ByteOrderMark.size());
    firstLine_ = false;
    converting_.clear();
    replaced_ += static_cast<std::int64_t>(utf8_->append(line, converting_));
    // Cut as a Shift-JIS line of the file would be.
    converted_.assign(converting_);
    return PaddedLine::inBuffer(converted_);
}

PaddedLine LogReader::keepRest(PaddedLine line) {
    std::string_view rest =
        utf8_ != nullptr ? std::string_view(converting_).substr(kMaxLine) : file_.lineRest();
    rest = rest.substr(0, textroutines_detail::trimmedLength(rest));
    if (rest.empty())
        return TrimmedLineEnd(line);
    rest_ = rest;
    restLineNo_ = lineNo_;
    return line;
}

bool LogReader::IsSeparatorLine(std::string_view line) {
    return line.size() == kSeparatorLength &&
           std::all_of(line.begin(), line.end(), [](char c) { return c == '='; });
}

int LogReader::Percent(std::int64_t bytesRead, std::int64_t logSize) {
    const std::int64_t percent = logSize > 0 ? bytesRead * 100 / logSize : 0;
    return static_cast<int>(std::clamp<std::int64_t>(percent, 0, 100));
}

void LogReader::reportProgress() {
    if (logSize_ < 0) {
        observer_.bytesRead(bytesRead_);
        gaugeFrom_ = bytesRead_;
        gaugeSpan_ = kBytesReadStep;
        return;
    }
    const int percent = Percent(bytesRead_, logSize_);
    if (percent != progress_) {
        progress_ = percent;
        observer_.progress(progress_);
    }
    // The percentage is P while P * logSize <= bytesRead * 100 < (P + 1) *
    // logSize. Where bytesRead is outside that range (no logSize, or past the
    // end of the log), the range is empty and every line works it out again.
    const std::int64_t from = (progress_ * logSize_ + 99) / 100;
    const std::int64_t to = ((progress_ + 1) * logSize_ + 99) / 100;
    gaugeFrom_ = from;
    gaugeSpan_ = bytesRead_ >= from && bytesRead_ < to ? static_cast<std::uint64_t>(to - from) : 0;
}

std::size_t LogReader::passBudget() const {
    if (!gaugeStays())
        return 0;
    return static_cast<std::size_t>(gaugeFrom_ + static_cast<std::int64_t>(gaugeSpan_) -
                                    bytesRead_);
}

// The lines of a separator block behind the opening separator line: up to
// three, ending early at a closing separator, which takes the line after it
// along unless the block stands at a prompt; the next line is the result.
// None of them counts in the bytes read or moves the gauge.
PaddedLine LogReader::dropSeparatorBlock(BlockEnd blockEnd) {
    bool closed = false;
    for (int i = 0; i < 3 && !closed; ++i) {
        ++lineNo_;
        closed = IsSeparatorLine(readLine());
    }
    if (closed && blockEnd == BlockEnd::kTakesLineBehind) {
        ++lineNo_;
        readLine();
    }
    ++lineNo_;
    return readLine();
}

PaddedLine LogReader::nextAtPrompt() {
    return nextWithBlocks<BlockEnd::kAtClosingLine>();
}

void LogReader::skipToStopByte() {
    count(file_.passUnmarkedLines(passBudget()));
}

}  // namespace kuravel
