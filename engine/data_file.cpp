#include "data_file.h"

#include <cstdint>
#include <limits>

#include "errors.h"
#include "log_reader.h"
#include "texts.h"

namespace kuravel {

namespace {

using DataLine = FixedString<80>;
constexpr int kMaxBoardMapLines = kBoardMapSize - 1;  // entry 0 is not a map line
constexpr std::string_view kEndOfBoardMap = "99";

// One load of the data file: LogFile is open on it and the physical line
// count is kept for error messages.
struct DataFileReader {
    RunState& s;
    std::int64_t DataLineNo = 0;

    // The next line that holds text once its comment (from the first ';')
    // and its trailing blanks and tabs are cut off, upper-cased and cut to
    // 80 bytes; the empty string at the end of the file. Leading blanks stay.
    DataLine ReadDataLine() {
        LineBuf line;
        while (!s.LogFile.eof() && line.empty()) {
            ++DataLineNo;
            s.LogFile.readLine(line);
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

    [[noreturn]] void badLine() const {
        throw RunError(Failure::kDataFileBadLine, s.DataFileName, DataLineNo);
    }

    // A board number of a map line. Numbers outside the 16-bit range of the
    // table are rejected like any other bad number rather than wrapped into
    // another board.
    std::int16_t boardNumber(std::string_view word) const {
        long long value = 0;
        if (!ParseNumber(word, value) || value < std::numeric_limits<std::int16_t>::min() ||
            value > std::numeric_limits<std::int16_t>::max())
            badLine();
        return static_cast<std::int16_t>(value);
    }

    void loadBoardMap() {
        s.BoardMap[0] = BoardMapEntry{};
        s.BoardMapCount = 0;
        for (DataLine line = ReadDataLine(); !line.empty() && !line.startsWith(kEndOfBoardMap);
             line = ReadDataLine()) {
            // The table holds 90 map lines; a 91st is an error of the file,
            // named by its line like any other bad map line.
            if (s.BoardMapCount == kMaxBoardMapLines)
                badLine();
            int pos = 1;
            const std::int16_t source = boardNumber(NextWord(line, pos));
            const std::int16_t dest = boardNumber(NextWord(line, pos));
            ++s.BoardMapCount;
            s.BoardMap[s.BoardMapCount] = BoardMapEntry{source, dest};
        }
    }

    void loadMailOptions() {
        s.MailOptionCount = 0;
        for (DataLine line = ReadDataLine(); !line.empty(); line = ReadDataLine()) {
            if (s.MailOptionCount == kMaxMailOptions)
                throw RunError(Failure::kTooManyMailOptions, s.DataFileName);
            s.MailOptions[s.MailOptionCount] = NormalizeWords(line);
            ++s.MailOptionCount;
        }
    }

    void load() {
        s.NameLine1 = NormalizeWords(ReadDataLine());
        s.NameLine2 = NormalizeWords(ReadDataLine());
        s.NameLine3 = NormalizeWords(ReadDataLine());
        s.SourceId = ReadDataLine();
        s.DestId = ReadDataLine();
        s.MailId = ReadDataLine();
        ReadDataLine();  // the seventh data line is not used
        loadBoardMap();
        loadMailOptions();
    }
};

// Closes LogFile however the load ends.
struct CloseOnExit {
    TextReader& file;
    ~CloseOnExit() { file.close(); }
};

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

void LoadDataFile(RunState& s) {
    try {
        s.LogFile.open(s.DataFileName);
    } catch (const RunError& e) {
        throw RunError(Failure::kDataFileMissing, s.DataFileName, 0, e.systemError());
    }
    CloseOnExit closer{s.LogFile};
    DataFileReader{s}.load();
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
