#include "log_reader.h"

#include <algorithm>

namespace kuravel {

namespace {

constexpr std::size_t kSeparatorLength = 60;

void countLine(RunState& s, LineBuf& line) {
    ++s.LineNo;
    s.LogFile.readLine(line);
}

void updateProgress(RunState& s) {
    std::int64_t percent = s.LogSize > 0 ? s.BytesRead * 100 / s.LogSize : 0;
    percent = std::clamp<std::int64_t>(percent, 0, 100);
    if (percent != s.Progress) {
        s.Progress = static_cast<int>(percent);
        s.host->setProgress(s.Progress);
    }
}

}  // namespace

bool IsSeparatorLine(std::string_view line) {
    return line.size() == kSeparatorLength &&
           std::all_of(line.begin(), line.end(), [](char c) { return c == '='; });
}

void ReadLogLine(RunState& s, LineBuf& line) {
    countLine(s, line);
    s.BytesRead += static_cast<std::int64_t>(line.size());
    updateProgress(s);

    if (IsSeparatorLine(line)) {
        // Up to three lines of the block, ending early at a closing separator,
        // which takes the line after it along; the next line is the result.
        for (int i = 0; i < 3; ++i) {
            countLine(s, line);
            if (IsSeparatorLine(line))
                break;
        }
        if (IsSeparatorLine(line))
            countLine(s, line);
        countLine(s, line);
    }
    TrimLineEnd(line);
}

Word NextWord(std::string_view s, int& pos) {
    const std::size_t n = std::min(s.size(), kWordScanLimit);
    auto at = [&](std::size_t p) { return s[p - 1]; };  // 1-based
    std::size_t p = static_cast<std::size_t>(std::max(pos, 1));
    while (p <= n && (at(p) == ' ' || at(p) == '\t'))
        ++p;
    const std::size_t start = p;
    while (p <= n && at(p) != ' ' && at(p) != ':' && at(p) != '\t')
        ++p;
    pos = static_cast<int>(p);
    return Word(s.substr(std::min(start - 1, s.size()), p - start));
}

}  // namespace kuravel
