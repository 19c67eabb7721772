#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "line_sink.h"
#include "random.h"
#include "timestamp.h"

namespace kuravel::bench {

// The logs are captured on the source net and forwarded to the destination net.
inline constexpr std::string_view kSourceNet = "NETA";
inline constexpr std::string_view kDestNet = "NETB";

// What a log holds, as the generator made it.
struct LogCounts {
    std::uint64_t messages = 0;          // message headers shown, private ones included
    std::uint64_t privateMessages = 0;   // of them, private messages
    std::uint64_t forwarded = 0;         // messages made to go to the destination net
    std::uint64_t forwardedAsMail = 0;   // of them, those that go as mail
    std::uint64_t forwardedPrivate = 0;  // of them, private ones: they pass any board map
};

enum class BoardMap {
    kMapped,  // the boards the logs' messages are made to be forwarded from
    kNone,    // no board: only private messages, which pass every board map, go on
};

// The forwarding data file of the destination net that the logs are made for.
std::string ForwardingDataFile(BoardMap boards = BoardMap::kMapped);

// Writes a synthetic log session by session: host output around the messages
// read (menus, prompts and answers, reports, chat, notices in separator
// blocks), public and private messages with Shift-JIS bodies and directive
// blocks. Each message's fate (forwarded or not, and why) is chosen first and
// its board, prompt answer and directives are made to match, so counts()
// tells how many messages a run over the log forwards.
class LogGenerator {
  public:
    // randomNumbers: each board's messages come in numbers at random instead
    // of rising ones, so that their keys in a forwarding history are spread
    // over it as a log of many boards read out of order spreads them. The
    // log is the same but for the numbers.
    LogGenerator(std::uint64_t seed, LineSink& out, bool randomNumbers = false);

    // One session from dialling in to hanging up.
    void writeSession();

    // A session in which one forwarded message carries `directiveLines`
    // directive lines (AREA and MAIL lines in turn): the run keeps its
    // memory flat only if it does not hold the lines of one message.
    void writeSessionWithLongDirectiveBlock(std::uint64_t directiveLines);

    const LogCounts& counts() const { return counts_; }

  private:
    enum class Fate {
        Forward,           // addressed by AREA, no directive against it
        AnsweredNo,        // the user skipped it at the reading prompt
        NotAddressed,      // no AREA, or one naming other regions
        Local,             // LOCAL
        ExceptDest,        // EXCEPT naming the destination
        OnlyOthers,        // ONLY naming other nets
        CameFromDest,      // an origin line names the destination net
        LeftSourceBefore,  // an origin line shows it left the source net before
        UnmappedBoard,     // on a board the destination does not take
    };
    enum class PrivateFate { MailDest, MailGateway, MailDefault, NoMail, MailNotAddressed };

    // Session parts
    void dialIn();
    void readMailBox();
    void readBoard();
    void writeOwnMessage();
    void chat();
    void hangUp();

    // Messages
    int nextMessageNo(int board);
    void publicMessage(int board, Fate fate);
    void privateMessage(PrivateFate fate);
    void deletedMessage(int board);
    void guestMessage(int board);
    void headerLines(std::string_view header, int board);
    void readingPrompt(bool forwarded);
    void body(const std::vector<std::string>& directives, bool isReply);
    void bodyText(bool isReply);
    void afterMessage();
    void boardReport(int board);

    // Directive blocks
    std::vector<std::string> directivesFor(Fate fate);
    std::vector<std::string> directivesFor(PrivateFate fate);
    std::string addressingArea();
    std::string originLine(std::string_view from, std::string_view to);
    std::string mailDirective(std::string_view net);

    // Lines
    std::string textLine();
    std::string subject(bool& isReply);
    std::string user();
    void separatorBlock(const std::vector<std::string_view>& inside);
    void emit(std::string_view text) { out_.line(text); }

    Random rng_;
    LineSink& out_;
    Timestamp clock_;
    std::array<int, 31> lastMessageNo_{};
    std::optional<Random> numbers_;  // the random numbers, apart from rng_
    LogCounts counts_;
};

}  // namespace kuravel::bench
