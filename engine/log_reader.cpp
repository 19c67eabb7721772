#include "log_reader.h"

#include <algorithm>

namespace kuravel {

namespace {

constexpr std::size_t kSeparatorLength = 60;

void reportProgress(RunState& s) {
    std::int64_t percent = s.LogSize > 0 ? s.BytesRead * 100 / s.LogSize : 0;
    percent = std::clamp<std::int64_t>(percent, 0, 100);
    if (percent != s.Progress) {
        s.Progress = static_cast<int>(percent);
        s.host->setProgress(s.Progress);
    }
}

// Counts a line of `length` bytes and moves the gauge when its percentage,
// BytesRead * 100 / LogSize, is no longer Progress. The percentage is P
// exactly while P * LogSize <= BytesRead * 100 < (P + 1) * LogSize, so the
// division is made only when BytesRead leaves that range.
inline void countLineBytes(RunState& s, std::size_t length) {
    s.BytesRead += static_cast<std::int64_t>(length);
    const std::int64_t scaled = s.BytesRead * 100;
    if (scaled >= (s.Progress + 1) * s.LogSize || scaled < s.Progress * s.LogSize)
        reportProgress(s);
}

// The lines of a separator block behind the opening separator line: up to
// three, ending early at a closing separator, which takes the line after it
// along; the next line is the result. None of them counts in BytesRead or
// moves the gauge.
std::string_view dropSeparatorBlock(RunState& s) {
    std::string_view line;
    for (int i = 0; i < 3; ++i) {
        ++s.LineNo;
        line = s.LogFile.readLineView();
        if (IsSeparatorLine(line))
            break;
    }
    if (IsSeparatorLine(line)) {
        ++s.LineNo;
        s.LogFile.readLineView();
    }
    ++s.LineNo;
    return s.LogFile.readLineView();
}

bool startsWithOneOf(std::string_view line, std::string_view firstBytes) {
    if (line.empty())
        return false;
    for (char c : firstBytes) {
        if (line[0] == c)
            return true;
    }
    return false;
}

}  // namespace

bool IsSeparatorLine(std::string_view line) {
    return line.size() == kSeparatorLength &&
           std::all_of(line.begin(), line.end(), [](char c) { return c == '='; });
}

std::string_view ReadLogLineView(RunState& s) {
    ++s.LineNo;
    std::string_view line = s.LogFile.readLineView();
    countLineBytes(s, line.size());
    if (line.size() == kSeparatorLength && IsSeparatorLine(line)) [[unlikely]]
        line = dropSeparatorBlock(s);
    return TrimmedLineEnd(line);
}

void ReadLogLine(RunState& s, LineBuf& line) {
    line = ReadLogLineView(s);
}

void SkipLogLinesNotStartingWith(RunState& s, std::string_view firstBytes) {
    s.LogFile.skipLinesWhile([&](std::string_view line) {
        if (startsWithOneOf(line, firstBytes))
            return false;
        ++s.LineNo;
        countLineBytes(s, line.size());
        return true;
    });
}

std::string_view NextWord(std::string_view s, int& pos) {
    const std::size_t n = std::min(s.size(), kWordScanLimit);
    std::size_t i = static_cast<std::size_t>(std::max(pos, 1)) - 1;  // 0-based from here
    while (i < n && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    const std::size_t start = i;
    while (i < n && s[i] != ' ' && s[i] != ':' && s[i] != '\t')
        ++i;
    pos = static_cast<int>(i + 1);
    if (i == start)
        return {};
    return s.substr(start, i - start);
}

}  // namespace kuravel
