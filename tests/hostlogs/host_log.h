#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Logs of a host whose screen output Kuravel does not know by itself: the
// host of profiles/next-prev-reply.kvp (and, in its English build, of
// next-prev-reply-english.kvp), as a user connected to it reads the
// new messages of its boards (the news scan) and the mail. Every message
// shown is known with the text its author wrote, so a run's upload script
// can be compared body by body with what went in.

namespace kuravel::hostlog {

// Where the host prompts while the user reads a board's new texts.
enum class Layout {
    kPromptBefore,         // once before the board's texts, which follow one another
    kPromptAfter,          // after each text ("[RET]:next  P:prev ..."), the host's default
    kPromptAfterWithMark,  // the same, with the end-of-text mark "//" after each text
};

inline constexpr Layout kLayouts[] = {Layout::kPromptBefore, Layout::kPromptAfter,
                                      Layout::kPromptAfterWithMark};

std::string_view LayoutName(Layout layout);

struct LogOptions {
    bool telegrams = false;    // other users' telegrams arrive at the prompts
    bool corrections = false;  // the user types an answer, takes it back with BS and types again
    // The host's English build: its mail headers of three lines, its
    // telegram blocks, a reading prompt before each text in the layout with
    // the prompt before, and the user posting, replying at that prompt and
    // deleting posts now and then.
    bool english = false;
};

// A message the user read, so that the run is to forward it.
struct ReadMessage {
    std::string key;                // "SENDER DATE", as the origin line holds them (Shift-JIS)
    std::vector<std::string> body;  // its text as the author wrote it (Shift-JIS)
};

struct HostLog {
    std::string bytes;  // the log, Shift-JIS, CR LF
    std::vector<ReadMessage> read;
    int shown = 0;    // message headers the host showed
    int notRead = 0;  // of them, messages the user did not read at their prompt
};

// A log of `sessions` sessions, the same for the same seed.
HostLog GenerateHostLog(Layout layout, LogOptions options, std::uint64_t seed, int sessions);

// The forwarding data file the logs are made for: every message is
// addressed to the destination, every board the host has is mapped, and
// the mails go as mail.
std::string HostLogDataFile();

// A WTERM upload script read back: each entry's key (as ReadMessage::key,
// from its origin line) and body (the lines between the empty line behind
// the origin line and the end lines, the guarding blank of "//"-like lines
// taken off).
std::map<std::string, std::vector<std::string>> ScriptBodies(std::string_view script);

// How a run's script compares with the log's messages. Empty lines at
// either end of a body do not count, nor trailing blanks (the run never
// copies them).
struct BodyComparison {
    int expected = 0;                           // messages read
    int exact = 0;                              // of them, forwarded with the body as written
    int wrong = 0;                              // forwarded with another body
    int missing = 0;                            // not forwarded at all
    int extra = 0;                              // entries for messages the user did not read
    std::vector<std::string> firstDifferences;  // a few, for a report (UTF-8)
};

BodyComparison CompareBodies(const HostLog& log, std::string_view script);

}  // namespace kuravel::hostlog
