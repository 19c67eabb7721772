#include "log_reader.h"

#include <algorithm>

namespace kuravel {

LogReader::LogReader(const std::filesystem::path& path, std::int64_t logSize, RunObserver& observer,
                     const FirstByteSet& stopBytes)
    : observer_(observer), marks_(stopBytes), logSize_(logSize) {
    // Separator lines are dropped by next(), so the skip must stop at them.
    marks_['='] = true;
    file_.open(path, &marks_);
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

std::int64_t LogReader::progressDue() const {
    if (!gaugeStays())
        return bytesRead_;
    return gaugeFrom_ + static_cast<std::int64_t>(gaugeSpan_);
}

// The lines of a separator block behind the opening separator line: up to
// three, ending early at a closing separator, which takes the line after it
// along; the next line is the result. None of them counts in the bytes read
// or moves the gauge.
PaddedLine LogReader::dropSeparatorBlock() {
    bool closed = false;
    for (int i = 0; i < 3 && !closed; ++i) {
        ++lineNo_;
        closed = IsSeparatorLine(file_.readLineView());
    }
    if (closed) {
        ++lineNo_;
        file_.readLineView();
    }
    ++lineNo_;
    return file_.readLineView();
}

void LogReader::skipToStopByte() {
    // The lines up to the next marked one, counted at once unless the gauge
    // moves on one of them; where they end, the line loop below stops at
    // once, and otherwise it takes them one by one.
    const TextReader::LineRun run = file_.unmarkedLinesAhead();
    if (run.lines > 0 && bytesRead_ + static_cast<std::int64_t>(run.counted) < progressDue()) {
        file_.pass(run);
        lineNo_ += static_cast<std::int64_t>(run.lines);
        bytesRead_ += static_cast<std::int64_t>(run.counted);
    }

    // The counters are kept here while the lines go by, and the gauge is
    // tested against the byte count at which its percentage is due to change
    // (countLineBytes tests the same with multiplications).
    std::int64_t lineNo = lineNo_;
    std::int64_t bytesRead = bytesRead_;
    std::int64_t due = progressDue();
    file_.skipLinesWhile([&](std::string_view line) {
        if (isStopLine(line))
            return false;
        ++lineNo;
        bytesRead += static_cast<std::int64_t>(line.size());
        if (bytesRead >= due) [[unlikely]] {
            lineNo_ = lineNo;
            bytesRead_ = bytesRead;
            reportProgress();
            due = progressDue();
        }
        return true;
    });
    lineNo_ = lineNo;
    bytesRead_ = bytesRead;
}

}  // namespace kuravel
