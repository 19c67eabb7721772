#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forwarding.h"
#include "log/log_reader.h"
#include "recognition/message_scanner.h"
#include "rules/decision.h"
#include "rules/forwarding_rules.h"
#include "script/script_writer.h"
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

// The pieces of a run on a log and a script in a folder of the test's own,
// with the data file's rules of one destination filled in by hand: source
// net NETA, destination net NETB, mail recipient GATE01, boards 5 and 3
// mapped to 12 and 7, and every message addressed (name lines 1 and 2 equal).
// Tests change `fields` before they use rules().
class ForwardingTest : public ::testing::Test {
  protected:
    ForwardingTest() {
        fields.nameLine1 = "KANTO TOKYO ";
        fields.nameLine2 = "KANTO TOKYO ";
        fields.nameLine3 = "SHUTOKEN ";
        fields.sourceId = "NETA";
        fields.destId = "NETB";
        fields.mailId = "GATE01";
        fields.boardMap = {{5, 12}, {3, 7}};
        fields.mailOptions = {"GATE02 NETC NETD "};
    }

    const ForwardingRules& rules() {
        rules_.emplace(fields);
        return *rules_;
    }

    // Opens the log on these lines. The scanner on it, which reads the first
    // line, is made at the first call of scanner(); forwardLog() makes its own.
    void startAt(const Lines& lines) { startAtBytes(crlfText(lines)); }
    void startAtBytes(std::string_view bytes) {
        writeFile(logPath(), bytes);
        scanner_.reset();
        log_.emplace(logPath(), static_cast<std::int64_t>(bytes.size()), host,
                     MessageScanner::HeaderFirstBytes());
    }
    std::string logPath() const { return dir.file("session.log"); }
    LogReader& log() { return *log_; }
    MessageScanner& scanner() {
        if (!scanner_)
            scanner_.emplace(*log_);
        return *scanner_;
    }
    std::string current() { return std::string(scanner().current()); }

    // The next message to forward, from the line in hand.
    std::optional<MessageToForward> findNext() {
        return FindMessageToForward(scanner(), rules(), kept, host, counts, admitAll);
    }

    // The directives of the message with this header, from the line in hand.
    Decision decide(const MessageHeader& header) {
        return Decide(rules(), header.board, scanner(), kept);
    }
    Decision decideBoard(std::int16_t board) {
        MessageHeader header;
        header.board = board;
        return decide(header);
    }
    std::vector<std::string> keptLines() const {
        std::vector<std::string> lines;
        kept.forEach([&lines](std::string_view line) { lines.emplace_back(line); });
        return lines;
    }

    void createScript(ScriptFormat format = ScriptFormat::kWterm) {
        script.create(scriptPath());
        writer_.emplace(script, rules(), format);
    }
    ScriptWriter& writer() { return *writer_; }
    std::string scriptPath() const { return dir.file("out.pad"); }
    Lines scriptLines() {
        script.close();
        return splitCrlf(readFile(scriptPath()));
    }

    // The run loop over the log from its first line; the number forwarded.
    std::int64_t forwardLog() { return ForwardLog(*log_, rules(), *writer_, host); }

    TempDir dir;
    RecordingHost host;
    ForwardingRules::Fields fields;
    KeptDirectives kept;
    ForwardCounts counts;  // what findNext() counted
    TextWriter script;
    // A gate that lets findNext() go on and admits everything.
    struct AdmitAll : EntryGate {
        bool goOn() override { return true; }
        bool admit(const MessageToForward&, const HistoryKey&) override { return true; }
    } admitAll;

  private:
    std::optional<ForwardingRules> rules_;
    std::optional<LogReader> log_;
    std::optional<MessageScanner> scanner_;
    std::optional<ScriptWriter> writer_;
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
