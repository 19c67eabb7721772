#pragma once

#include <bitset>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "fixed_string.h"
#include "log_encoding.h"
#include "text_converter.h"

namespace kuravel {

// One board map line: messages of the source net's board go to the
// destination net's board.
struct BoardMapping {
    std::int16_t sourceBoard = 0;
    std::int16_t destBoard = 0;
};

// What a destination's forwarding data file says, loaded once before the log
// is read and not changed during the run.
class ForwardingRules {
  public:
    static constexpr std::size_t kMaxBoardMappings = 90;
    static constexpr std::size_t kMaxMailOptions = 20;

    // Reads the forwarding data file: Shift-JIS, or UTF-8 converted by utf8
    // when given (data_file_text.h); a lone LF ends a line too. Throws
    // RunError: kDataFileMissing, kSourceNetIdMissing and kDestNetIdMissing
    // (a net ID line that is not there or holds only blanks),
    // kDataFileBadLine (a board map line that is not two numbers in the
    // 16-bit range, or a 91st one), kTooManyMailOptions (a 21st line) and
    // kInputOutput (a failed read).
    static ForwardingRules Load(const std::filesystem::path& dataFile,
                                Utf8ToShiftJis* utf8 = nullptr);

    // The encoding the file was in, and for UTF-8 how many of its
    // characters Shift-JIS cannot hold and became 〓.
    TextEncoding encoding() const { return encoding_; }
    std::size_t replacedCharacters() const { return replacedCharacters_; }

    // The three name lines as normalised word lists (each word followed by
    // one blank). A message counts as addressed to this destination when the
    // first two are equal, or when an AREA directive names a word listed in
    // the second or third.
    const FixedString<255>& nameLine1() const { return nameLine1_; }
    const FixedString<255>& nameLine2() const { return nameLine2_; }
    const FixedString<255>& nameLine3() const { return nameLine3_; }
    // The ID of the net whose log is read, of the destination net, and the
    // default mail recipient on the destination net ("NONE": none).
    const FixedString<8>& sourceId() const { return sourceId_; }
    const FixedString<8>& destId() const { return destId_; }
    const FixedString<8>& mailId() const { return mailId_; }
    // The board map lines in file order.
    std::span<const BoardMapping> boardMap() const { return boardMap_; }
    // The mail option lines as normalised word lists: a recipient, then the
    // net IDs whose mail goes to it.
    std::span<const FixedString<255>> mailOptions() const { return mailOptions_; }

    // True when messages of the board are forwarded at all: board 0, a
    // private message, always is.
    bool passesBoardFilter(std::int16_t board) const;
    // The destination board of a board that passes the filter: for a mapped
    // board its first map line's; for board 0 the first map line's
    // destination (0 without one).
    std::int16_t destinationBoard(std::int16_t board) const;

    // Rules filled in by hand, the values taken as they stand (name lines
    // and mail options already normalised, IDs already upper-cased).
    struct Fields {
        std::string_view nameLine1, nameLine2, nameLine3;
        std::string_view sourceId, destId, mailId;
        std::vector<BoardMapping> boardMap;
        std::vector<std::string_view> mailOptions;
    };
    explicit ForwardingRules(const Fields& fields);

  private:
    ForwardingRules() = default;

    TextEncoding encoding_ = TextEncoding::kShiftJis;
    std::size_t replacedCharacters_ = 0;
    FixedString<255> nameLine1_, nameLine2_, nameLine3_;
    FixedString<8> sourceId_, destId_, mailId_;
    std::vector<BoardMapping> boardMap_;
    std::bitset<1 << 16> mappedBoards_;  // by board as a 16-bit pattern: on some map line
    std::vector<FixedString<255>> mailOptions_;
};

// The normalised word list of a line: its words, each followed by one blank.
FixedString<255> NormalizeWords(std::string_view line);

// A number word, as board and message numbers are written: an optional
// sign, then decimal digits, or '$' and hexadecimal digits, with nothing
// after them. Returns false when the word is no such number.
bool ParseNumber(std::string_view word, long long& value);

}  // namespace kuravel
