#include "rules/forwarding_rules.h"

#include <algorithm>
#include <limits>

#include "rules/data_file_text.h"
#include "errors.h"
#include "platform_file.h"
#include "text_routines.h"

namespace kuravel {

namespace {

using DataLine = FixedString<80>;
constexpr std::string_view kEndOfBoardMap = "99";

int digitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 99;
}

}  // namespace

// The whole of a data file's bytes. Throws RunError: kDataFileMissing when it
// cannot be opened, kInputOutput when it cannot be read.
std::string ReadDataFileBytes(const std::filesystem::path& path) {
    platform::File file;
    if (const int error = file.open(path, platform::OpenMode::kRead); error != 0)
        throw RunError(Failure::kDataFileMissing, path, 0, error);
    std::string bytes;
    constexpr std::size_t kPiece = 64 << 10;
    for (;;) {
        const std::size_t had = bytes.size();
        bytes.resize(had + kPiece);
        const platform::ReadResult read = file.read(bytes.data() + had, kPiece);
        bytes.resize(had + read.bytes);
        if (read.error != 0)
            throw RunError(Failure::kInputOutput, path, 0, read.error);
        if (read.bytes == 0)
            return bytes;
    }
}

// One load of a data file, with the physical line count for its errors. The
// file is read whole and made Shift-JIS with CR line ends first
// (NormalizeDataFileText), so the line rules below are the log's: a CR ends
// a line and an LF right after it belongs to the line end.
class DataFileReader {
  public:
    DataFileReader(const std::filesystem::path& path, Utf8ToShiftJis* utf8)
        : path_(path), text_(NormalizeDataFileText(ReadDataFileBytes(path), utf8)) {
        rest_ = text_.bytes;
    }

    // The next line that holds text once its comment (from the first ';')
    // and its trailing blanks and tabs are cut off, upper-cased and cut to
    // 80 bytes; the empty string at the end of the file. Leading blanks stay.
    DataLine next() {
        LineBuf line;
        while (!rest_.empty() && line.empty()) {
            ++lineNo_;
            line = takePhysicalLine();
            const auto comment = line.view().find(';');
            if (comment != std::string_view::npos)
                line.truncate(comment);
            std::size_t n = line.size();
            while (n > 0 && (line[n - 1] == ' ' || line[n - 1] == '\t'))
                --n;
            line.truncate(n);
        }
        UpperCaseLine(line);
        return DataLine(line.view());
    }

    std::int64_t lineNo() const { return lineNo_; }
    const DataFileText& text() const { return text_; }

    [[noreturn]] void badLine() const { throw RunError(Failure::kDataFileBadLine, path_, lineNo_); }
    [[noreturn]] void tooManyMailOptions() const {
        throw RunError(Failure::kTooManyMailOptions, path_, lineNo_);
    }

    // A board number of a map line. Numbers outside the 16-bit range are
    // rejected like any other bad number rather than wrapped into another
    // board.
    std::int16_t boardNumber(std::string_view word) const {
        long long value = 0;
        if (!ParseNumber(word, value) || value < std::numeric_limits<std::int16_t>::min() ||
            value > std::numeric_limits<std::int16_t>::max())
            badLine();
        return static_cast<std::int16_t>(value);
    }

  private:
    // The bytes up to the next CR (the line holds kMaxLine of them at most;
    // the rest is passed over), and the line end behind them.
    std::string_view takePhysicalLine() {
        const std::size_t cr = rest_.find('\r');
        const std::string_view line = rest_.substr(0, cr);
        if (cr == std::string_view::npos) {
            rest_ = {};
        } else {
            rest_.remove_prefix(cr + 1);
            if (rest_.starts_with('\n'))
                rest_.remove_prefix(1);
        }
        return line.substr(0, kMaxLine);
    }

    std::filesystem::path path_;
    DataFileText text_;
    std::string_view rest_;  // the text behind the lines taken
    std::int64_t lineNo_ = 0;
};

// A net ID line as loaded: the error names the physical line it stands on,
// or none when the file ended before it.
void RequireNetId(std::string_view id, const DataFileReader& reader,
                  const std::filesystem::path& path, Failure missing) {
    if (id.find_first_not_of(' ') == std::string_view::npos)
        throw RunError(missing, path, id.empty() ? 0 : reader.lineNo());
}

ForwardingRules ForwardingRules::Load(const std::filesystem::path& dataFile, Utf8ToShiftJis* utf8) {
    DataFileReader reader(dataFile, utf8);
    ForwardingRules rules;
    rules.encoding_ = reader.text().encoding;
    rules.replacedCharacters_ = reader.text().replaced;
    rules.nameLine1_ = NormalizeWords(reader.next());
    rules.nameLine2_ = NormalizeWords(reader.next());
    rules.nameLine3_ = NormalizeWords(reader.next());
    // Without the two net IDs, origin lines protect nothing and name no net.
    rules.sourceId_ = reader.next();
    RequireNetId(rules.sourceId_, reader, dataFile, Failure::kSourceNetIdMissing);
    rules.destId_ = reader.next();
    RequireNetId(rules.destId_, reader, dataFile, Failure::kDestNetIdMissing);
    rules.mailId_ = reader.next();
    reader.next();  // the seventh data line is not used

    for (DataLine line = reader.next(); !line.empty() && !line.startsWith(kEndOfBoardMap);
         line = reader.next()) {
        if (rules.boardMap_.size() == kMaxBoardMappings)
            reader.badLine();
        int pos = 1;
        const std::int16_t source = reader.boardNumber(NextWord(line, pos));
        const std::int16_t dest = reader.boardNumber(NextWord(line, pos));
        rules.boardMap_.push_back({source, dest});
        rules.mappedBoards_.set(static_cast<std::uint16_t>(source));
    }
    for (DataLine line = reader.next(); !line.empty(); line = reader.next()) {
        if (rules.mailOptions_.size() == kMaxMailOptions)
            reader.tooManyMailOptions();
        rules.mailOptions_.push_back(NormalizeWords(line));
    }
    return rules;
}

ForwardingRules::ForwardingRules(const Fields& fields)
    : nameLine1_(fields.nameLine1),
      nameLine2_(fields.nameLine2),
      nameLine3_(fields.nameLine3),
      sourceId_(fields.sourceId),
      destId_(fields.destId),
      mailId_(fields.mailId),
      boardMap_(fields.boardMap.begin(),
                fields.boardMap.begin() + static_cast<std::ptrdiff_t>(std::min(
                                              fields.boardMap.size(), kMaxBoardMappings))) {
    for (const BoardMapping& mapping : boardMap_)
        mappedBoards_.set(static_cast<std::uint16_t>(mapping.sourceBoard));
    for (std::string_view option : fields.mailOptions) {
        if (mailOptions_.size() < kMaxMailOptions)
            mailOptions_.emplace_back(option);
    }
}

bool ForwardingRules::passesBoardFilter(std::int16_t board) const {
    return board == 0 || mappedBoards_[static_cast<std::uint16_t>(board)];
}

std::int16_t ForwardingRules::destinationBoard(std::int16_t board) const {
    // Private messages go to the board of the first map line.
    if (board == 0)
        return boardMap_.empty() ? std::int16_t{0} : boardMap_.front().destBoard;
    for (const BoardMapping& mapping : boardMap_) {
        if (mapping.sourceBoard == board)
            return mapping.destBoard;
    }
    return 0;  // not a mapped board; callers only pass boards that passed the filter
}

FixedString<255> NormalizeWords(std::string_view line) {
    FixedString<255> result;
    int pos = 1;
    for (Word word = NextWord(line, pos); !word.empty(); word = NextWord(line, pos)) {
        result.append(word);
        result.push_back(' ');
    }
    return result;
}

bool ParseNumber(std::string_view word, long long& value) {
    bool negative = false;
    if (!word.empty() && (word[0] == '+' || word[0] == '-')) {
        negative = word[0] == '-';
        word.remove_prefix(1);
    }
    int base = 10;
    if (!word.empty() && word[0] == '$') {
        base = 16;
        word.remove_prefix(1);
    }
    if (word.empty())
        return false;

    // Accumulated as a negative number, so the most negative value fits too.
    constexpr long long kMin = std::numeric_limits<long long>::min();
    long long result = 0;
    for (char c : word) {
        const int digit = digitValue(c);
        if (digit >= base)
            return false;
        if (result < (kMin + digit) / base)
            return false;  // too many digits for any board or message number
        result = result * base - digit;
    }
    if (!negative) {
        if (result == kMin)
            return false;
        result = -result;
    }
    value = result;
    return true;
}

}  // namespace kuravel
