#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "log_reader.h"
#include "recognition.h"
#include "run_driver.h"
#include "run_state.h"
#include "script_writer.h"
#include "test_support.h"

namespace kuravel::test {

using Lines = std::vector<std::string>;

// The bytes of a text file holding these lines, each ended by CR LF.
inline std::string crlfText(const Lines& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

// The lines of a CR LF text; a text without a final line end is an error.
inline Lines splitCrlf(std::string_view text) {
    Lines lines;
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        if (end == std::string_view::npos) {
            ADD_FAILURE() << "text does not end with CR LF: " << text;
            break;
        }
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 2);
    }
    return lines;
}

inline Lines joined(std::initializer_list<Lines> parts) {
    Lines all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// `text` placed so that it begins at the 1-based column, after `lead` and
// blanks.
inline std::string atColumn(std::size_t column, std::string_view text, std::string lead = "") {
    lead.resize(column - 1, ' ');
    return lead + std::string(text);
}

// A run state with a log and a script in a folder of the test's own, and the
// data-file fields of one destination filled in by hand: source net NETA,
// destination net NETB, mail recipient GATE01, boards 3 and 5 mapped to 7
// and 12, and every message addressed (name lines 1 and 2 equal).
class ForwardingTest : public ::testing::Test {
  protected:
    ForwardingTest() {
        s.host = &host;
        s.LogFileName = dir.file("session.log");
        s.NameLine1 = "KANTO TOKYO ";
        s.NameLine2 = "KANTO TOKYO ";
        s.NameLine3 = "SHUTOKEN ";
        s.SourceId = "NETA";
        s.DestId = "NETB";
        s.MailId = "GATE01";
        setBoardMap({{5, 12}, {3, 7}});
        s.MailOptions[0] = "GATE02 NETC NETD ";
        s.MailOptionCount = 1;
    }

    void setBoardMap(std::initializer_list<BoardMapEntry> entries) {
        s.BoardMap[0] = {0, 0};
        s.BoardMapCount = 0;
        for (const auto& e : entries)
            s.BoardMap[++s.BoardMapCount] = e;
    }

    // Opens the log on these lines; the first ReadLogLine gives the first.
    void openLog(const Lines& lines) { openLogBytes(crlfText(lines)); }
    void openLogBytes(std::string_view bytes) {
        writeFile(s.LogFileName, bytes);
        s.LogFile.open(s.LogFileName);
        s.LogSize = static_cast<std::int64_t>(bytes.size());
        s.LineNo = 0;
        s.BytesRead = 0;
    }
    // Opens the log and reads its first line into CurLine.
    void startAt(const Lines& lines) {
        openLog(lines);
        ReadLogLine(s, s.CurLine);
    }

    void createScript() { s.OutFile.create(scriptPath()); }
    std::string scriptPath() const { return dir.file("out.pad"); }
    Lines scriptLines() {
        s.OutFile.close();
        return splitCrlf(readFile(scriptPath()));
    }

    // The run loop: the first line, then every message found is written.
    void forwardLog() { ProcessLog(s); }

    TempDir dir;
    RecordingHost host;
    RunState s;
};

// The log lines of one message as the host shows them: the header lines,
// the reading prompt answered with `answer`, the line the host prints after
// it, and the body.
inline Lines boardMessage(std::string_view msgNo, std::string_view sender, std::string_view board,
                          std::string_view subject, const Lines& body,
                          std::string_view answer = "") {
    std::string header = "Message";  // the number right-aligned in columns 11 to 14
    header.resize(14 - std::min<std::size_t>(msgNo.size(), 4), ' ');
    header += std::string(msgNo) + " is from: " + std::string(sender);
    Lines lines = {
        header,
        atColumn(33, board, "date: 96/05/12 21:34:56 board:"),
        "title:" + std::string(subject),
        "----",
        "",
        "[RET]:read  N:next >" + std::string(answer),
        "",
    };
    lines.insert(lines.end(), body.begin(), body.end());
    return lines;
}

}  // namespace kuravel::test
