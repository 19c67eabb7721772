#include "log_reader.h"

#include <algorithm>
#include <array>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "padded_copy.h"

namespace kuravel {

namespace logreader_detail {

void reportProgress(RunState& s) {
    std::int64_t percent = s.LogSize > 0 ? s.BytesRead * 100 / s.LogSize : 0;
    percent = std::clamp<std::int64_t>(percent, 0, 100);
    if (percent != s.Progress) {
        s.Progress = static_cast<int>(percent);
        s.host->progress(s.Progress);
    }
    // The percentage is P while P * LogSize <= BytesRead * 100 < (P + 1) *
    // LogSize. Where BytesRead is outside that range (no LogSize, or past the
    // end of the log), the range is empty and every line works it out again.
    const std::int64_t from = (s.Progress * s.LogSize + 99) / 100;
    const std::int64_t to = ((s.Progress + 1) * s.LogSize + 99) / 100;
    s.GaugeFrom = from;
    s.GaugeSpan =
        s.BytesRead >= from && s.BytesRead < to ? static_cast<std::uint64_t>(to - from) : 0;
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

}  // namespace logreader_detail

namespace {

// The least BytesRead at which the percentage is no longer Progress, as
// countLineBytes finds it: at once when BytesRead is outside the range of
// Progress already.
std::int64_t progressDue(const RunState& s) {
    if (!logreader_detail::gaugeStays(s))
        return s.BytesRead;
    return s.GaugeFrom + static_cast<std::int64_t>(s.GaugeSpan);
}

// The bytes that end a word: blank, tab and ':'. One look-up a byte instead
// of three comparisons; NextWord takes apart every header and directive line.
constexpr std::array<bool, 256> kEndsWord = [] {
    std::array<bool, 256> ends{};
    ends[' '] = ends['\t'] = ends[':'] = true;
    return ends;
}();

}  // namespace

bool IsSeparatorLine(std::string_view line) {
    return line.size() == logreader_detail::kSeparatorLength &&
           std::all_of(line.begin(), line.end(), [](char c) { return c == '='; });
}

void ReadLogLine(RunState& s, LineBuf& line) {
    static_assert(LineBuf::kCapacity >= kLinePadding);
    const std::string_view view = ReadLogLineView(s);
    // Header, prompt and directive lines: most are shorter than 64 bytes.
    copyPaddedLine<64>(line.data(), view.data(), view.size());
    line.setSize(view.size());
}

void SkipLogLinesNotBeginningMessages(RunState& s) {
    // The lines up to the next marked one, counted at once unless the gauge
    // moves on one of them; where they end, the line loop below stops at
    // once, and otherwise it takes them one by one.
    const TextReader::LineRun run = s.LogFile.unmarkedLinesAhead();
    if (run.lines > 0 && s.BytesRead + static_cast<std::int64_t>(run.counted) < progressDue(s)) {
        s.LogFile.pass(run);
        s.LineNo += static_cast<std::int64_t>(run.lines);
        s.BytesRead += static_cast<std::int64_t>(run.counted);
    }

    // The counters are kept here while the lines go by, and the gauge is
    // tested against the byte count at which its percentage is due to change
    // (logreader_detail::countLineBytes tests the same with multiplications).
    std::int64_t lineNo = s.LineNo;
    std::int64_t bytesRead = s.BytesRead;
    std::int64_t due = progressDue(s);
    s.LogFile.skipLinesWhile([&](std::string_view line) {
        if (MayBeginMessage(line))
            return false;
        ++lineNo;
        bytesRead += static_cast<std::int64_t>(line.size());
        if (bytesRead >= due) [[unlikely]] {
            s.LineNo = lineNo;
            s.BytesRead = bytesRead;
            logreader_detail::reportProgress(s);
            due = progressDue(s);
        }
        return true;
    });
    s.LineNo = lineNo;
    s.BytesRead = bytesRead;
}

std::string_view NextWord(std::string_view s, int& pos) {
    const char* bytes = s.data();
    const std::size_t n = std::min(s.size(), kWordScanLimit);
    std::size_t i = static_cast<std::size_t>(std::max(pos, 1)) - 1;  // 0-based from here
    while (i < n && (bytes[i] == ' ' || bytes[i] == '\t'))
        ++i;
    const std::size_t start = i;
    while (i < n && !kEndsWord[static_cast<unsigned char>(bytes[i])])
        ++i;
    pos = static_cast<int>(i + 1);
    // An empty word is a view at its place, too: it points into s. (A start
    // behind the scan limit reads no byte, so i - start is 0 then.)
    return {bytes + std::min(start, s.size()), i - start};
}

std::string_view logreader_detail::nextWordInBuffer(const char* bytes, std::size_t size, int& pos) {
#if defined(__SSE2__)
    const std::size_t n = std::min(size, kWordScanLimit);
    std::size_t i = static_cast<std::size_t>(std::max(pos, 1)) - 1;
    // Bit k of `blanks` is set for a blank or tab at bytes[at + k], of `ends`
    // also for a colon. Reads up to bytes[n + 14] at most, as at < n always.
    // Bytes behind the text can stop a scan too early or too late; the stop
    // is then moved back to n, which ends the text for every scan.
    unsigned blanks = 0;
    unsigned ends = 0;
    auto look = [&](std::size_t at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        const __m128i blank = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')),
                                           _mm_cmpeq_epi8(v, _mm_set1_epi8('\t')));
        blanks = static_cast<unsigned>(_mm_movemask_epi8(blank));
        ends = blanks |
               static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(':'))));
    };
    if (i < n) {
        // The common case: the blanks and the word end lie in the 16 bytes
        // from i, and one look finds both.
        look(i);
        const auto lead = static_cast<std::size_t>(std::countr_one(blanks));
        const unsigned behind = ends >> lead;  // bit 0: the first byte after the blanks
        if (behind != 0) [[likely]] {
            const std::size_t start = std::min(i + lead, n);
            const std::size_t end =
                std::min(i + lead + static_cast<std::size_t>(std::countr_zero(behind)), n);
            pos = static_cast<int>(end + 1);
            return {bytes + start, end - start};
        }
        for (;;) {
            if (blanks != 0xFFFF) {
                i += static_cast<std::size_t>(std::countr_one(blanks));
                break;
            }
            i += 16;
            if (i >= n)
                break;
            look(i);
        }
        i = std::min(i, n);
    }
    const std::size_t start = i;
    if (i < n) {
        for (;;) {
            look(i);
            if (ends != 0) {
                i += static_cast<std::size_t>(std::countr_zero(ends));
                break;
            }
            i += 16;
            if (i >= n)
                break;
        }
        i = std::min(i, n);
    }
    pos = static_cast<int>(i + 1);
    return {bytes + std::min(start, size), i - start};
#else
    return NextWord(std::string_view(bytes, size), pos);
#endif
}

}  // namespace kuravel
