#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "forwarding_fixture.h"
#include "host_profile.h"
#include "log/log_reader.h"
#include "recognition/message_scanner.h"
#include "test_support.h"

namespace kuravel::test {

// A message as the scanner finds it in a log: its header, whether the user
// read it, and for one read its body as the copy takes it.
struct ScannedMessage {
    MessageHeader header;
    bool read = false;
    Lines body;
};

// Every message the scanner finds in a log of these lines, read with the
// profile (or none). Body lines are taken as the script writer takes them,
// each run of plain lines behind a line at once.
inline std::vector<ScannedMessage> ScanLog(const TempDir& dir, RecordingHost& host,
                                           const Lines& lines, const HostProfile* profile) {
    const std::string bytes = crlfText(lines);
    const std::string path = dir.file("host.log");
    writeFile(path, bytes);
    LogReader log(path, static_cast<std::int64_t>(bytes.size()), host,
                  MessageScanner::HeaderFirstBytes());
    MessageScanner scanner(log, profile);
    std::vector<ScannedMessage> found;
    while (const std::optional<FoundMessage> m = scanner.nextMessage()) {
        found.push_back({scanner.header(), m->read, {}});
        // What the scanner gives at once is what the whole header says.
        EXPECT_EQ(m->line, found.back().header.line);
        EXPECT_EQ(m->isPrivate, found.back().header.isPrivate);
        EXPECT_EQ(m->board, found.back().header.board);
        if (!m->read)
            continue;
        scanner.skipToDirectives();
        while (scanner.nextDirective()) {
        }
        while (const std::optional<PaddedLine> line = scanner.nextBodyLine()) {
            found.back().body.emplace_back(line->view());
            const std::string_view plain =
                scanner.passPlainBodyLines([](PaddedLine) { return true; });
            for (std::string& l : splitCrlf(plain))
                found.back().body.push_back(std::move(l));
        }
    }
    return found;
}

}  // namespace kuravel::test
