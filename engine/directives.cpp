#include "directives.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "errors.h"
#include "log_reader.h"
#include "texts.h"

namespace kuravel {

namespace {

// Where the keyword of a directive line starts: right behind "%%%%%".
constexpr int kKeywordColumn = 6;

// An origin line is written with 61 characters and its " > " in columns 23
// to 25; anything shorter or shifted was not written by us.
constexpr std::size_t kOriginMinLength = 61;
constexpr std::size_t kOriginArrowIndex = 23;   // column 24
constexpr std::size_t kSourceIdLastStart = 19;  // column 20

int boardMapLast(const RunState& s) {
    return std::clamp<int>(s.BoardMapCount, 0, kBoardMapSize - 1);
}

// An empty text is found nowhere.
std::size_t findText(std::string_view line, std::string_view text) {
    return text.empty() ? std::string_view::npos : line.find(text);
}

bool passesBoardFilter(const RunState& s) {
    const int last = boardMapLast(s);
    int i = 0;
#if defined(__SSE2__)
    // Every message is looked up: four entries at a time, whose source boards
    // are the even 16-bit lanes (bytes 0, 1, 4, 5, 8, 9, 12 and 13).
    static_assert(sizeof(BoardMapEntry) == 4 && offsetof(BoardMapEntry, SourceBoard) == 0);
    const __m128i board = _mm_set1_epi16(s.BoardNo);
    for (; i + 3 <= last; i += 4) {
        const __m128i entries = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&s.BoardMap[i]));
        if ((_mm_movemask_epi8(_mm_cmpeq_epi16(entries, board)) & 0x3333) != 0)
            return true;
    }
#endif
    for (; i <= last; ++i) {
        if (s.BoardMap[i].SourceBoard == s.BoardNo)
            return true;
    }
    return false;
}

bool anyWordIs(const LineBuf& line, int pos, std::string_view id) {
    for (std::string_view w = NextWord(line, pos); !w.empty(); w = NextWord(line, pos)) {
        if (w == id)
            return true;
    }
    return false;
}

// True when one of the words names this destination: the word and a blank
// stand somewhere in the second or third name line, or the word is "ALL".
bool namesThisArea(const RunState& s, const LineBuf& line, int pos) {
    for (std::string_view w = NextWord(line, pos); !w.empty(); w = NextWord(line, pos)) {
        if (w == "ALL")
            return true;
        FixedString<kWordScanLimit + 1> listed(w);
        listed.push_back(' ');
        if (findText(s.NameLine2, listed) != std::string_view::npos ||
            findText(s.NameLine3, listed) != std::string_view::npos)
            return true;
    }
    return false;
}

[[noreturn]] void throwBadLogLine(const RunState& s) {
    throw RunError(Failure::kBadOriginLine, s.LogFileName, s.LineNo);
}

// Checks the form of an origin line and whether it keeps the message from
// this destination: forwarded out of the net whose log is read before, or
// having been on the destination net already.
bool originAllowsForwarding(const RunState& s) {
    const std::string_view line = s.CurLine;
    if (line.size() < kOriginMinLength || line.find('>') != kOriginArrowIndex)
        throwBadLogLine(s);
    if (findText(line, s.SourceId) <= kSourceIdLastStart)
        return false;
    return findText(line, s.DestId) == std::string_view::npos;
}

void takeMailDirective(RunState& s, int pos) {
    s.MailFlag = true;
    std::string_view net = NextWord(s.CurLine, pos);
    if (net == "TO")
        net = NextWord(s.CurLine, pos);
    s.MailTo = net;
    s.MailTo2 = NextWord(s.CurLine, pos);
}

}  // namespace

bool EvaluateDirectives(RunState& s) {
    if (!passesBoardFilter(s))
        return false;

    while (s.CurLine.empty() && !s.LogFile.eof())
        ReadLogLine(s, s.CurLine);

    s.DirectiveLines.clear();
    s.MailFlag = false;
    s.MailTo.clear();
    s.MailTo2.clear();
    bool addressed = s.NameLine1 == s.NameLine2;
    bool forward = true;

    while (forward && s.CurLine.startsWith(texts::kDirectiveMark)) {
        UpperCaseLine(s.CurLine);
        int pos = kKeywordColumn;
        const std::string_view keyword = NextWord(s.CurLine, pos);
        const LineBuf& line = s.CurLine;

        if (keyword.starts_with("MAIL")) {
            takeMailDirective(s, pos);
        } else if (keyword.empty()) {
            // a bare mark: nothing to do and nothing to keep
        } else if (keyword == "LOCAL") {
            forward = false;
        } else if (keyword == "ONLY") {
            forward = anyWordIs(line, pos, s.DestId);
        } else if (keyword == "EXCEPT") {
            forward = !anyWordIs(line, pos, s.DestId);
        } else if (keyword == "AREA") {
            addressed = addressed || namesThisArea(s, line, pos);
        } else {
            forward = originAllowsForwarding(s);
        }

        if (!keyword.empty())
            s.DirectiveLines.emplace_back(line);
        ReadLogLine(s, s.CurLine);
    }

    if (!addressed)
        forward = false;
    if (s.BoardNo == 0 && !s.MailFlag)
        forward = false;  // a private message goes on only as mail
    return forward;
}

std::int16_t MapBoard(const RunState& s, std::int16_t board) {
    for (int i = 0; i <= boardMapLast(s); ++i) {
        if (s.BoardMap[i].SourceBoard != board)
            continue;
        if (i != 0)
            return s.BoardMap[i].DestBoard;
        // Private messages go to the board of the first map line. Without
        // one, entry 1 is whatever an earlier data file left there.
        return s.BoardMapCount >= 1 ? s.BoardMap[1].DestBoard : std::int16_t{0};
    }
    return 0;  // not a mapped board; callers only pass boards that passed the filter
}

}  // namespace kuravel
