#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "forwarding_fixture.h"
#include "run.h"

namespace kuravel::test {

// The entry lines of one script format: the opening lines of a board posting
// and of a mail, and the closing lines.
struct FormatExample {
    kuravel::ScriptFormat code;
    const char* name;
    Lines (*board)(const std::string& board, const std::string& subject);
    Lines (*mail)(const std::string& recipient, const std::string& subject);
    Lines end;
};

inline void PrintTo(const FormatExample& c, std::ostream* os) {
    *os << c.name;
}

inline const FormatExample kScriptFormats[] = {
    {kuravel::ScriptFormat::kWterm,
     "WTERM",
     [](const std::string& b, const std::string& subj) {
         return Lines{"EW" + b + ";" + subj + ";Y"};
     },
     [](const std::string& r, const std::string& subj) {
         return Lines{"EM" + r + ";0;" + subj + ";Y"};
     },
     {"//", "S"}},
    {kuravel::ScriptFormat::kXterm,
     "XTERM",
     [](const std::string& b, const std::string& subj) {
         return Lines{b, subj};
     },
     [](const std::string& r, const std::string& subj) {
         return Lines{r + ";0;", subj};
     },
     {"//"}},
    {kuravel::ScriptFormat::kKtap,
     "KTap",
     [](const std::string& b, const std::string& subj) {
         return Lines{"*WRITE", "BOARD  :" + b, "SUBJECT:" + subj, "*"};
     },
     [](const std::string& r, const std::string& subj) {
         return Lines{"*MAIL", "TO     :" + r, "SUBJECT:" + subj};
     },
     {"."}},
    {kuravel::ScriptFormat::kKtxktbbs,
     "KTXKTBBS",
     [](const std::string& b, const std::string& subj) {
         return Lines{"EW:", b, subj};
     },
     [](const std::string& r, const std::string& subj) {
         return Lines{"EM:", r, subj};
     },
     {"//", "@"}},
};

// A log holding a board posting (message 1234 on board 5) and a private
// mail whose MAIL directive is `mailLine`, between host output.
inline Lines exampleLog(const std::string& mailLine) {
    return {
        "MAIN (A,C,E,F,H,J) :r",
        "Message   1234 is from: USER0001",
        "date: 96/05/12 21:34:56 board:  5",
        "title:Meeting notes",
        "----",
        "",
        "[RET]:read  N:next >",
        "",
        "%%%%% AREA TOKYO",
        "",
        "Hello all.",
        "",
        "See you.",
        "",
        "",
        "Private Message is from: USER0007",
        "date: 96/05/13 08:02:10",
        "title:Question",
        "----",
        "[RET]:read  N:next >y",
        "  <y",
        "",
        mailLine,
        "Could you check this?",
        "MAIN (A,C,E,F,H,J) :g",
        "Bye",
    };
}

// The script written for exampleLog() to destination NETB (source net NETA,
// board 5 mapped to 12): the board posting, then the mail to `recipient`, or
// with no recipient the mail as a board posting on board 12.
inline Lines exampleScript(const FormatExample& f, const std::string& mailLine,
                           const std::string& recipient) {
    return joined({
        f.board("12", "Meeting notes"),
        {"%%%%% AREA TOKYO", "%%%%% NETA    USER0001 > NETB     [05 1234 96/05/12 21:34:56]", "",
         "Hello all.", "", "See you."},
        f.end,
        recipient.empty() ? f.board("12", "Question") : f.mail(recipient, "Question"),
        {mailLine, "%%%%% NETA    USER0007 > NETB     [00 0000 96/05/13 08:02:10]", "",
         "Could you check this?"},
        f.end,
    });
}

}  // namespace kuravel::test
