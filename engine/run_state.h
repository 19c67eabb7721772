#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fixed_string.h"
#include "run.h"
#include "text_file.h"

namespace kuravel {

struct BoardMapEntry {
    std::int16_t SourceBoard = 0;
    std::int16_t DestBoard = 0;
};

inline constexpr int kBoardMapSize = 91;  // entry 0 (private messages) and 90 map lines
inline constexpr int kMaxMailOptions = 20;

// The state of the forwarding run: one object that lives as long as the
// program. Every routine of the run works on it. Values keep what they had
// from one run to the next unless a routine sets them again.
struct RunState {
    // Where the run reports progress. Never null.
    RunObserver* host = nullptr;

    // ---- settings of the run
    // The three paths hold the whole path: a path cut short names another file.
    std::filesystem::path LogFileName;
    std::filesystem::path DataFileName;
    std::filesystem::path OutFileName;
    ScriptFormat OutFormat = ScriptFormat::kWterm;
    std::int64_t LogSize = 0;

    // ---- file channels; LoadDataFile reads the data file through LogFile
    TextReader LogFile;
    TextWriter OutFile;

    // ---- counters (64-bit, so logs over 2 GiB and large runs count right)
    std::int64_t LineNo = 0;
    std::int64_t BytesRead = 0;
    std::int64_t ForwardCount = 0;
    int Progress = 0;  // the percentage last given to the host
    // The BytesRead values for which the percentage stays Progress,
    // GaugeFrom up to GaugeFrom + GaugeSpan, as the log reader last worked
    // them out: its cache, so that a line costs one comparison. Outside it,
    // the percentage is worked out again.
    std::int64_t GaugeFrom = 0;
    std::uint64_t GaugeSpan = 0;

    // ---- line buffers
    LineBuf CurLine;
    LineBuf HeadLine1, HeadLine2, HeadLine3, HeadLine4;

    // ---- fields of the current message
    std::int16_t MsgNo = 0;
    FixedString<8> Sender;
    FixedString<20> MsgDate;
    std::int16_t BoardNo = 0;
    FixedString<80> Subject;

    // ---- directive results of the current message. The list grows with the
    // message, so no directive line is ever dropped; DirectiveCount() is its size.
    std::vector<FixedString<80>> DirectiveLines;
    bool MailFlag = false;
    FixedString<8> MailTo, MailTo2;
    std::size_t DirectiveCount() const { return DirectiveLines.size(); }

    // ---- contents of the forwarding data file
    FixedString<255> NameLine1, NameLine2, NameLine3;
    FixedString<8> SourceId, DestId, MailId;
    std::array<BoardMapEntry, kBoardMapSize> BoardMap{};
    std::int16_t BoardMapCount = 0;
    std::array<FixedString<255>, kMaxMailOptions> MailOptions{};
    std::int16_t MailOptionCount = 0;
};

}  // namespace kuravel
