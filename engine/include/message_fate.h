#pragma once

#include <cstdint>
#include <string_view>

namespace kuravel {

// What became of a message the run recognised, and why.
enum class Fate : std::uint8_t {
    kForwarded,
    kNotRead,         // answered "no" at the reading prompt, or the log ends before its body
    kBoardNotMapped,  // its board is not in the board map
    kNotAddressed,    // the destination's names are equal nowhere and no AREA names them
    kLocal,           // %%%%% LOCAL
    kOnlyElsewhere,   // %%%%% ONLY without the destination's net ID
    kExceptHere,      // %%%%% EXCEPT with the destination's net ID
    kBeenThere,       // an origin line: it left the source net before, or was on the destination
    kPrivateWithoutMail,  // a private message goes on only as mail
    kAlreadyForwarded,    // the script's forwarding history has it, or the run wrote it already
    kRefused,             // a field that is not safe to write into the script
    kBadOriginLine,       // a directive line that is no keyword and no origin line we write
    kLogEndsInBody,       // the log ends inside its body: the next, longer log has it whole
};

// The name of a fate as reports write it ("forwarded", "not-read", ...).
std::string_view FateName(Fate fate);

// One message header the run recognised and what became of it, as the run
// reports it to its observer. The texts are the log's Shift-JIS bytes and are
// valid during the call only.
struct MessageOutcome {
    std::int64_t line = 0;   // the header line's number in the log
    bool isPrivate = false;  // a private message: number and board are 0
    std::int16_t board = 0;
    std::int16_t number = 0;
    std::string_view sender;
    std::string_view date;
    std::string_view subject;
    Fate fate = Fate::kForwarded;
    // Where a forwarded message went: a mail to the recipient, or a posting
    // on the destination board (in decimal). For kBadOriginLine the number of
    // the faulty line in the log, in decimal. Empty otherwise.
    bool asMail = false;
    std::string_view to;
};

}  // namespace kuravel
