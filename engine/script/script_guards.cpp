#include "script/script_guards.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "script/script_texts.h"
#include "sjis.h"

namespace kuravel {

namespace {

constexpr std::string_view kWideSemicolon = "\x81\x47";  // "；"

std::string_view trimmedEnd(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    return line;
}

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equalsIgnoringCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (upper(text[i]) != word[i])
            return false;
    }
    return true;
}

bool startsIgnoringCase(std::string_view text, std::string_view word) {
    return text.size() >= word.size() && equalsIgnoringCase(text.substr(0, word.size()), word);
}

bool isHostEndMark(std::string_view line) {
    return line == texts::kBodyEndSlashes || line == texts::kBodyEndDot ||
           line == texts::kBodyEndDots || line == texts::kBodyEndWideSlashes;
}

// The first bytes of every line that IsCommandLike may be true for, over all
// formats (the end marks "//", "." and "／／", "S", "EW"/"EM", "*", "@").
constexpr std::array<bool, 256> kCommandFirstBytes = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : {'/', '.', '\x81', 'S', 's', 'E', 'e', '*', '@'})
        table[c] = true;
    return table;
}();

bool isPlainByte(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
           c == '_';
}

constexpr bool isTrailByte(unsigned char c) {
    return c >= 0x40 && c <= 0xFC && c != 0x7F;
}

}  // namespace

std::size_t FindBreakingByte(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsBreakingByte(static_cast<unsigned char>(text[i])))
            return i;
    }
    return text.size();
}

std::size_t WholeCharactersLength(std::string_view text) {
    // A byte in the lead byte ranges may also be the trail byte of the
    // character before it. Behind the last byte outside those ranges a
    // character begins, so the lead-range bytes after it pair up from there:
    // an odd number of them ends on a lead byte without its trail byte.
    std::size_t run = 0;
    for (std::size_t i = text.size(); i > 0 && IsLeadByte(static_cast<unsigned char>(text[i - 1]));
         --i)
        ++run;
    return run % 2 == 1 ? text.size() - 1 : text.size();
}

std::string_view CutWhole(std::string_view text, std::size_t maxBytes) {
    if (text.size() > maxBytes)
        text = text.substr(0, maxBytes);
    return text.substr(0, WholeCharactersLength(text));
}

LineBuf CleanText(std::string_view text) {
    const std::string_view line = CutWhole(text, kMaxLine);
    LineBuf clean(line);
    for (std::size_t i = FindBreakingByte(line); i < clean.size(); ++i) {
        if (IsBreakingByte(static_cast<unsigned char>(clean[i])))
            clean[i] = ' ';
    }
    return clean;
}

bool IsCommandLike(ScriptFormat format, std::string_view line) {
    line = trimmedEnd(line);
    if (isHostEndMark(line))
        return true;
    switch (format) {
        case ScriptFormat::kWterm:
            return equalsIgnoringCase(line, "S") ||
                   ((startsIgnoringCase(line, "EW") || startsIgnoringCase(line, "EM")) &&
                    line.find(';') != std::string_view::npos);
        case ScriptFormat::kXterm:
            return false;
        case ScriptFormat::kKtap:
            return line.starts_with('*');
        case ScriptFormat::kKtxktbbs:
            return line == "@" || startsIgnoringCase(line, "EW:") ||
                   startsIgnoringCase(line, "EM:");
    }
    return false;
}

namespace {

// Whether the line begins or ends as a guarded line does; the rest of
// LineNeedsGuard is the scan for breaking bytes.
bool endsNeedGuard(ScriptFormat format, std::string_view line) {
    const auto first = static_cast<unsigned char>(line.front());
    const auto last = static_cast<unsigned char>(line.back());
    return (kCommandFirstBytes[first] && IsCommandLike(format, line)) ||
           (IsLeadByte(last) && WholeCharactersLength(line) != line.size());
}

// FindBreakingByte(line) != line.size(), reading whole vectors into the
// padding behind a line short enough to have it: no byte-by-byte tail.
bool holdsBreakingByte(PaddedLine line) {
#if defined(__SSE2__)
    const std::size_t n = line.size();
    if (n + 16 <= kPaddedReach) {
        for (std::size_t i = 0; i < n; i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + i));
            const __m128i hits = _mm_or_si128(
                _mm_cmpeq_epi8(bytes, _mm_setzero_si128()),
                _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')),
                             _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x1A))));
            auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
            if (n - i < 16)
                mask &= (1u << (n - i)) - 1;
            if (mask != 0)
                return true;
        }
        return false;
    }
#endif
    return FindBreakingByte(line) != line.size();
}

}  // namespace

bool LineNeedsGuard(ScriptFormat format, std::string_view line) {
    if (line.empty())
        return false;
    return endsNeedGuard(format, line) || FindBreakingByte(line) != line.size();
}

bool LineNeedsGuard(ScriptFormat format, PaddedLine line) {
    if (line.empty())
        return false;
    return endsNeedGuard(format, line) || holdsBreakingByte(line);
}

std::string GuardLine(ScriptFormat format, std::string_view line) {
    std::string lines;
    for (;;) {
        std::string_view piece = CutWhole(line, kMaxLine);
        LineBuf clean = CleanText(piece);
        bool guarded = IsCommandLike(format, clean);
        if (guarded && clean.size() == kMaxLine) {
            // The blank in front takes the place of the last character,
            // which goes on with the next piece.
            piece = CutWhole(line, kMaxLine - 1);
            clean = CleanText(piece);
            guarded = IsCommandLike(format, clean);
        }
        if (guarded)
            lines += ' ';
        lines += clean.view();
        line.remove_prefix(piece.size());
        // What is left may be a lead byte that lost its trail byte.
        if (CutWhole(line, kMaxLine).empty())
            return lines;
        lines += "\r\n";
    }
}

LineBuf GuardSubject(ScriptFormat format, std::string_view subject) {
    const LineBuf clean = CleanText(subject);
    switch (format) {
        case ScriptFormat::kWterm: {
            if (clean.view().find(';') == std::string_view::npos)
                return clean;
            LineBuf guarded;
            for (char c : clean.view()) {
                if (c == ';')
                    guarded.append(kWideSemicolon);
                else
                    guarded.push_back(c);
            }
            return guarded;
        }
        case ScriptFormat::kXterm:
        case ScriptFormat::kKtxktbbs:
            if (IsCommandLike(format, clean)) {
                LineBuf guarded(" ");
                guarded.append(clean);
                return guarded;
            }
            break;
        case ScriptFormat::kKtap:
            break;
    }
    return clean;
}

bool IsPlainWord(std::string_view word) {
    if (word.empty())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        if (isPlainByte(c))
            continue;
        if (IsLeadByte(c) && i + 1 < word.size() &&
            isTrailByte(static_cast<unsigned char>(word[i + 1]))) {
            ++i;
            continue;
        }
        return false;
    }
    return true;
}

}  // namespace kuravel
