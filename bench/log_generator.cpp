/*
 * Produces a synthetic capture of bulletin-board sessions, line by line, and the data file that
 * decides which messages are forwarded. Session methods call the part methods in turn; message
 * methods write a header, then let the chosen fate set the prompt, the counters and the directive
 * lines. Log text goes through emit() to the LineSink. The draws from rng_ form one sequence for
 * the whole log, so adding, removing or moving a draw changes what follows for a given seed. Board
 * tables, data file and directive pools must agree, or counts() no longer fits the log.
 */
#include "log_generator.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "sjis_texts.h"

namespace kuravel::bench {

namespace {

constexpr std::string_view kOwnId = "USER0100";  // the user whose session the log is
constexpr std::string_view kRule = "----------------------------------------";
// Boards run from 1 to 30 and index lastMessageNo_ directly, so its 31 elements leave element 0
// unused. A higher last board needs a larger array in the header.
constexpr int kLastBoard = 30;
constexpr int kLastMessageNo = 9999;  // the host numbers each board in four digits

// Boards of the source net that ForwardingDataFile() maps; the others are not forwarded.
constexpr std::array<int, 18> kMappedBoards = {1,  2,  3,  4,  5,  6,  8,  9,  10,
                                               11, 12, 14, 15, 16, 17, 18, 19, 20};
// Together with kMappedBoards this splits boards 1 to 30 without overlap, 18 and 12. A board moved
// from one table to the other must also gain or lose its line in ForwardingDataFile().
constexpr std::array<int, 12> kUnmappedBoards = {7, 13, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};

// Callers pass a braced list, whose elements C++ evaluates from left to right. Random draws inside
// one call therefore happen in the written order with every compiler, which plain function
// arguments would not guarantee. The views may point into temporaries, since these live until the
// call is over.
std::string cat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts)
        out.append(p);
    return out;
}

// Width counts bytes, which suits Shift-JIS, where a full-width character takes two bytes and two
// columns. Longer text comes back uncut, so a following column then moves to the right.
std::string padded(std::string_view text, std::size_t width) {
    std::string out(text);
    if (out.size() < width)
        out.append(width - out.size(), ' ');
    return out;
}

// value in decimal, right-aligned in width characters filled with fill.
std::string number(int value, std::size_t width = 0, char fill = ' ') {
    std::string digits = std::to_string(value);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), fill);
    return digits;
}

// Looks at the four characters after "%%%%% ", at offsets 6 to 9, and ignores case: "%%%%% mailto
// NETB" gives "MAIL". Lines under 10 characters, such as a bare "%%%%%", are turned away before
// substr, which would throw for an offset past the end.
bool isMailDirective(const std::string& line) {
    if (line.size() < 10)
        return false;
    std::string keyword = line.substr(6, 4);
    for (char& c : keyword)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return keyword == "MAIL";
}

}  // namespace

std::string ForwardingDataFile(BoardMap boards) {
    std::string file =
        "; Forwarding data of net NETB for logs of net NETA\r\n"
        "JAPAN\r\n"
        "kanto  tokyo\t\t; the names that address a message to NETB\r\n"
        "SHUTOKEN\r\n"
        "NETA            ; the net whose log is read\r\n"
        "NETB            ; the destination net\r\n"
        "GATE01          ; default mail recipient\r\n"
        "\r\n"
        "BOARDS          ; source board, destination board\r\n";
    // The lines here must list exactly the boards in kMappedBoards; "$0F" is board 15 in
    // hexadecimal. With kNone the table stays empty but the mail options below are still written,
    // so private messages keep their routes.
    if (boards == BoardMap::kMapped)
        file +=
            " 1 11\r\n 2 12\r\n 3 13\r\n 4 14\r\n 5 15\r\n 6 16\r\n"
            " 8 18\r\n 9 19\r\n10 20\r\n11 21\r\n12 22\r\n14 24\r\n"
            "$0F 25          ; board 15\r\n"
            "16 26\r\n17 27\r\n18 28\r\n19 29\r\n20 30\r\n"
            " 5 45           ; a second line for board 5: the first one counts\r\n";
    file +=
        "99\r\n"
        "; mail options: the recipient, then the nets whose mail it takes\r\n"
        "gate02 netc netd\r\n"
        "GATE03\tNETE\r\n";
    return file;
}

LogGenerator::LogGenerator(std::uint64_t seed, LineSink& out, bool randomNumbers)
    : rng_(seed), out_(out) {
    // The numbers come from a second generator with a seed of its own, so rng_ gives the same
    // sequence with or without this option.
    if (randomNumbers)
        numbers_.emplace(seed ^ 0x5DEECE66DULL);
    // Drawn even when numbers_ will supply the message numbers, because leaving the draws out
    // would shift the rest of the rng_ sequence.
    for (int b = 1; b <= kLastBoard; ++b)
        lastMessageNo_[static_cast<std::size_t>(b)] = rng_.between(1, 3000);
}

// ------------------------------------------------------------------ session

void LogGenerator::writeSession() {
    clock_.advance(rng_.between(600, 20 * 3600));
    dialIn();
    if (rng_.chance(500))
        readMailBox();
    // Boards are drawn independently, so one session can read the same board twice. Its numbering
    // then carries on, as lastMessageNo_ outlives the board and the session.
    const int boards = rng_.between(2, 5);
    for (int i = 0; i < boards; ++i) {
        readBoard();
        if (rng_.chance(40))
            writeOwnMessage();
    }
    if (rng_.chance(150))
        chat();
    hangUp();
}

// Writes its message by hand instead of through publicMessage(), which collects the directives in
// a vector first. Here each line goes straight to the sink, so memory use does not grow with
// directiveLines.
void LogGenerator::writeSessionWithLongDirectiveBlock(std::uint64_t directiveLines) {
    clock_.advance(rng_.between(600, 20 * 3600));
    dialIn();
    // The board has to be a mapped one, since the message is counted as forwarded below.
    const int board = rng_.pick(kMappedBoards);
    emit("MAIN (A,C,E,F,H,I,K,M,N,O,P,R,S,T,U,W,X,Y) >r");
    emit(cat({sjis::kBoardSelect, number(board)}));
    emit("READ (R,I,S,L,N,Q) >r");
    emit("");
    const int no = nextMessageNo(board);
    headerLines(cat({"Message ", number(no, 6), " is from: ", user()}), board);
    bool isReply = false;
    emit(cat({"Title:", subject(isReply)}));
    emit(kRule);
    emit("");
    readingPrompt(true);
    // headerLines() has counted the message itself; the forwarding counters are raised here
    // because publicMessage(), which normally does it, is not involved.
    ++counts_.forwarded;
    ++counts_.forwardedAsMail;
    // Every line is evaluated: none of them stops the message.
    for (std::uint64_t i = 0; i < directiveLines; ++i)
        emit(i % 2 == 0 ? addressingArea() : mailDirective(kDestNet));
    emit("");
    bodyText(isReply);
    afterMessage();
    boardReport(board);
    hangUp();
}

void LogGenerator::dialIn() {
    emit("ATDT0312345678");
    emit("CONNECT 9600");
    emit("");
    switch (rng_.below(3)) {
        case 0:  // a title between two separators
            separatorBlock({sjis::kWelcome});
            break;
        case 1:  // three lines between two separators
            separatorBlock({sjis::kNoticeTitle, sjis::kNotice1, sjis::kNotice2});
            break;
        // Opens like the other two forms but is followed by plain lines only, so a reader of the
        // log cannot rely on finding a second separator.
        default:  // no closing separator: the block ends after three lines
            emit(std::string(60, '='));
            emit(sjis::kNoticeTitle);
            emit(sjis::kNotice1);
            emit(sjis::kNotice2);
            break;
    }
    emit("");
    emit(cat({sjis::kEnterId, kOwnId}));
    emit(sjis::kEnterPassword);
    emit(cat({sjis::kLastAccess, clock_.text()}));
    // Moves the clock past the time just shown as the last access, so the messages that follow
    // carry later dates.
    clock_.advance(rng_.between(5, 30));
    emit(rng_.chance(500) ? sjis::kNewMail : sjis::kNoNewMail);
    emit(cat({"Private Messages waiting: ", number(rng_.between(0, 4))}));
    emit(cat({sjis::kUnreadCount, number(rng_.between(10, 400)), sjis::kMessagesUnit}));
    emit("");
}

// The separator is 60 equals signs. bodyText() builds the same line for a quoted notice, and
// textLine() writes 59 or 61 of them, so the length must stay the same in all three places.
void LogGenerator::separatorBlock(const std::vector<std::string_view>& inside) {
    const std::string separator(60, '=');
    emit(separator);
    for (std::string_view line : inside)
        emit(line);
    emit(separator);
    emit("");  // the line after a closing separator belongs to the block
}

void LogGenerator::readMailBox() {
    emit("MAIN (A,C,E,F,H,I,K,M,N,O,P,R,S,T,U,W,X,Y) >m");
    emit("");
    const int count = rng_.between(1, 4);
    for (int i = 0; i < count; ++i) {
        // Out of 1000 private messages.
        const std::uint32_t roll = rng_.below(1000);
        // One roll is compared with rising limits, so each share is the distance between two of
        // them: 400, 150, 100, 200 and 150. A roll of 600 fails the first two tests and gives
        // MailDefault. The first three fates, 650 in 1000, are forwarded.
        privateMessage(roll < 400   ? PrivateFate::MailDest
                       : roll < 550 ? PrivateFate::MailGateway
                       : roll < 650 ? PrivateFate::MailDefault
                       : roll < 850 ? PrivateFate::NoMail
                                    : PrivateFate::MailNotAddressed);
        afterMessage();
    }
    emit(cat({padded("0 unread mail", 48), sjis::kNoUnread}));
    emit("");
}

void LogGenerator::readBoard() {
    // Decided once for the whole visit: all messages in the loop below share this board and are
    // either all on a mapped board or all on an unmapped one.
    const bool mapped = !rng_.chance(150);
    const int board = mapped ? rng_.pick(kMappedBoards) : rng_.pick(kUnmappedBoards);
    emit("MAIN (A,C,E,F,H,I,K,M,N,O,P,R,S,T,U,W,X,Y) >r");
    emit(cat({sjis::kBoardSelect, number(board)}));
    emit("READ (R,I,S,L,N,Q) >r");
    emit("");
    const int count = rng_.between(3, 15);
    for (int i = 0; i < count; ++i) {
        // Shows the number after the last one used on this board, read from lastMessageNo_ without
        // changing it. The message that follows takes its own number in nextMessageNo().
        if (rng_.chance(60))
            emit(cat(
                {sjis::kWhichNumber, number(lastMessageNo_[static_cast<std::size_t>(board)] + 1)}));
        if (rng_.chance(10)) {
            deletedMessage(board);
        } else if (rng_.chance(10)) {
            guestMessage(board);
        } else if (!mapped) {
            // Such a message gets the same directives as a forwarded one, so the missing board
            // mapping is all that holds it back.
            publicMessage(board, Fate::UnmappedBoard);
        } else {
            // Out of 1000 messages on a mapped board.
            const std::uint32_t roll = rng_.below(1000);
            // The limits work as in readMailBox(): a roll of 450 is not below 390 but is below
            // 500, so the user answers no. The shares are 390, 110, 260, 35, 45, 20, 70 and 70,
            // which add up to 1000. A new fate has to take its share from another one.
            Fate fate = roll < 390   ? Fate::Forward
                        : roll < 500 ? Fate::AnsweredNo
                        : roll < 760 ? Fate::NotAddressed
                        : roll < 795 ? Fate::Local
                        : roll < 840 ? Fate::ExceptDest
                        : roll < 860 ? Fate::OnlyOthers
                        : roll < 930 ? Fate::CameFromDest
                                     : Fate::LeftSourceBefore;
            publicMessage(board, fate);
        }
        afterMessage();
    }
    boardReport(board);
}

// Here the text comes before the header: the user types lines, ends them with a single ".", and
// only then does the host show the number and date it gave the message. It counts as a message but
// not as a forwarded one, even though its board is mapped.
void LogGenerator::writeOwnMessage() {
    const int board = rng_.pick(kMappedBoards);
    emit("MAIN (A,C,E,F,H,I,K,M,N,O,P,R,S,T,U,W,X,Y) >e");
    emit(cat({sjis::kBoardSelect, number(board)}));
    emit(sjis::kEnterMessage);
    const int lines = rng_.between(2, 6);
    for (int i = 0; i < lines; ++i)
        emit(textLine());
    emit(".");
    const int no = nextMessageNo(board);
    headerLines(cat({"Message ", number(no, 6), " is from: ", kOwnId}), board);
    emit("");
    emit(cat({sjis::kConfirmPrompt, "y"}));
    emit("");
}

void LogGenerator::chat() {
    emit("MAIN (A,C,E,F,H,I,K,M,N,O,P,R,S,T,U,W,X,Y) >c");
    emit(sjis::kChatEnter);
    const int lines = rng_.between(3, 12);
    for (int i = 0; i < lines; ++i) {
        // The three forms differ in how channel and speaker are written: "*CH03* USER0012 ...",
        // "CH3> ..." without a name, and "CH3: USER0012 ...".
        switch (rng_.below(3)) {
            case 0:
                emit(cat({"*CH0", number(rng_.between(1, 9)), "* ", user(), " ",
                          rng_.pick(sjis::kChatPhrases)}));
                break;
            case 1:
                emit(cat({"CH", number(rng_.between(1, 9)), "> ", rng_.pick(sjis::kChatPhrases)}));
                break;
            default:
                emit(cat({"CH", number(rng_.between(1, 9)), ": ", user(), " ",
                          rng_.pick(sjis::kChatPhrases)}));
                break;
        }
    }
    emit("/q");
    emit(sjis::kChatLeave);
    emit("");
}

void LogGenerator::hangUp() {
    // This menu line also lists D and G, which the other main menu prompts in the log do not, so
    // the prompt text is not constant within a session.
    emit("MAIN (A,C,D,E,F,G,H,I,K,M,N,O,P,R,S,T,U,W,X,Y) >g");
    emit(sjis::kGoodbye);
    emit("");
    emit("NO CARRIER");
    emit("");
}

// ----------------------------------------------------------------- messages

int LogGenerator::nextMessageNo(int board) {
    int& no = lastMessageNo_[static_cast<std::size_t>(board)];
    // With numbers_ set, the number is random and may repeat. Otherwise it rises by one and starts
    // again at 1 after 9999. The result is stored through the reference, so the prompt in
    // readBoard() follows it in both modes.
    no = numbers_ ? numbers_->between(1, kLastMessageNo) : no >= kLastMessageNo ? 1 : no + 1;
    return no;
}

void LogGenerator::headerLines(std::string_view header, int board) {
    // The one place where messages with a board number are counted, so callers must not count them
    // again. privateMessage() writes its own header and does its own counting.
    ++counts_.messages;
    // Advanced before the date is written, so successive messages in a session carry different
    // times.
    clock_.advance(rng_.between(1, 400));
    emit(header);
    emit(cat({"Date: ", clock_.text(), "  Board: ", number(board, 2), "  ",
              sjis::kBoardNames[static_cast<std::size_t>(board) % sjis::kBoardNames.size()]}));
}

void LogGenerator::publicMessage(int board, Fate fate) {
    const int no = nextMessageNo(board);
    headerLines(cat({"Message ", number(no, 6), " is from: ", user()}), board);
    bool isReply = false;
    emit(cat({"Title:", subject(isReply)}));
    emit(kRule);
    emit("");
    const bool forwarded = fate == Fate::Forward;
    // Leaves before readingPrompt() and body(), so a skipped message shows neither directives nor
    // text, and no draws are made for them.
    if (fate == Fate::AnsweredNo) {
        // The user skips it; the host goes on without showing the text.
        emit("[RET]:read  N:next >n");
        emit("");
        return;
    }
    readingPrompt(forwarded);
    std::vector<std::string> directives = directivesFor(fate);
    if (forwarded) {
        ++counts_.forwarded;
        // A forwarded public message goes as mail only when directivesFor() happened to add a MAIL
        // line, so the finished lines are searched instead of the fate.
        if (std::any_of(directives.begin(), directives.end(), isMailDirective))
            ++counts_.forwardedAsMail;
    }
    body(directives, isReply);
}

void LogGenerator::privateMessage(PrivateFate fate) {
    // A private header has no number and no board, so headerLines() does not fit and its work of
    // counting and moving the clock is repeated here.
    ++counts_.privateMessages;
    ++counts_.messages;
    clock_.advance(rng_.between(1, 400));
    emit(cat({"Private Message is from: ", user()}));
    emit(cat({"Date: ", clock_.text(), "  (private)"}));
    bool isReply = false;
    emit(cat({"Title:", subject(isReply)}));
    emit(kRule);
    emit("");
    // These three fates are the ones whose directives hold both an AREA and a MAIL line. A
    // forwarded private message is always counted as mail, unlike a public one.
    const bool forwarded = fate == PrivateFate::MailDest || fate == PrivateFate::MailGateway ||
                           fate == PrivateFate::MailDefault;
    readingPrompt(forwarded);
    if (forwarded) {
        ++counts_.forwarded;
        ++counts_.forwardedAsMail;
        ++counts_.forwardedPrivate;
    }
    body(directivesFor(fate), isReply);
}

void LogGenerator::deletedMessage(int board) {
    // Kept in a variable because the header and the closing "deleted." line must name the same
    // number; a second call would give the next one.
    const int no = nextMessageNo(board);
    headerLines(cat({"Message ", number(no, 6), " is from: ", kOwnId}), board);
    bool isReply = false;
    emit(cat({"Title:", subject(isReply)}));
    emit(kRule);
    emit("");
    emit(cat({sjis::kDeleteConfirm, "y"}));
    emit(cat({"Message ", number(no, 6), " deleted."}));
}

// A guest's message: the header names GUEST, so it is never taken for one.
void LogGenerator::guestMessage(int board) {
    const int no = nextMessageNo(board);
    headerLines(cat({"Message ", number(no, 6), " is from: GUEST"}), board);
    bool isReply = false;
    emit(cat({"Title:", subject(isReply)}));
    emit(kRule);
    emit("");
    readingPrompt(false);
    // The directives are those of a forwarded message although the forwarding counters stay
    // untouched: the guest header alone must keep the message back.
    body(directivesFor(Fate::Forward), isReply);
}

// The reading prompt and the user's answer: empty or "y" to read the text.
// Sometimes the host echoes the answer on a "  <" line, and now and then
// the user first types something the host does not take and is asked again.
void LogGenerator::readingPrompt(bool forwarded) {
    static constexpr std::string_view kPrompt = "[RET]:read  N:next >";
    // The mistyped answer appears only before messages counted as forwarded, where a reader that
    // took "x" as a refusal would come out with a lower count. For other messages the && skips the
    // draw altogether.
    if (forwarded && rng_.chance(10)) {
        emit(cat({kPrompt, "x"}));
        emit("  <x");
    }
    // The second draw happens only when the first one fails, so "Y" is the rarest answer. The echo
    // below repeats the same answer, which makes it a bare "  <" when the user just pressed
    // return.
    const std::string_view answer = rng_.chance(700) ? "" : rng_.chance(900) ? "y" : "Y";
    emit(cat({kPrompt, answer}));
    if (rng_.chance(250))
        emit(cat({"  <", answer}));
    emit("");
}

void LogGenerator::body(const std::vector<std::string>& directives, bool isReply) {
    // The range reaches below zero to make no blank lines the commonest case: -2, -1 and 0 all
    // leave the loop at once, while 2 writes two lines. The loop at the end of this method works
    // the same way.
    for (int i = rng_.between(-2, 2); i > 0; --i)
        emit("");
    for (const std::string& d : directives)
        emit(d);
    if (!directives.empty() && rng_.chance(700))
        emit("");
    bodyText(isReply);
    for (int i = rng_.between(-1, 3); i > 0; --i)
        emit("");
}

void LogGenerator::bodyText(bool isReply) {
    // Quoted lines appear just for subjects that subject() marked as replies, so title and text
    // fit together.
    if (isReply) {
        const int quoted = rng_.between(1, 4);
        for (int i = 0; i < quoted; ++i)
            emit(cat({"> ", rng_.pick(sjis::kBodyPhrases)}));
        emit("");
    }
    // A few messages get 8 to 14 paragraphs instead of 1 to 4, which adds some much longer texts
    // to the log.
    const int paragraphs = rng_.chance(10) ? rng_.between(8, 14) : rng_.between(1, 4);
    for (int p = 0; p < paragraphs; ++p) {
        if (p > 0)
            emit("");
        if (p > 0 && rng_.chance(80))
            emit("");
        const int lines = rng_.between(1, 6);
        for (int i = 0; i < lines; ++i)
            emit(textLine());
        // Text lines follow the closing separator, so the message goes on after the notice. A
        // reader that drops the rest of the message at a separator loses them.
        if (rng_.chance(5)) {
            // A notice quoted in a message: a separator block in the body.
            const std::string separator(60, '=');
            emit(separator);
            emit(rng_.pick(sjis::kBodyPhrases));
            emit(separator);
            emit(textLine());
            emit(textLine());
        }
    }
    emit("");
    emit(rng_.pick(sjis::kClosings));
    if (rng_.chance(600))
        emit(cat({"-- ", user()}));
}

// Host output after a message text. A header right after the text ends it too.
void LogGenerator::afterMessage() {
    // The limits give shares of 35, 25, 10, 8, 10, 5 and 7 in 100. In the second case no prompt is
    // written at all, and the blank line at the end is all that stands between the text and what
    // follows.
    const std::uint32_t roll = rng_.below(100);
    if (roll < 35) {
        emit("[RET]:next  U:user  S:skip >");
    } else if (roll < 60) {
        // the next header follows at once
    } else if (roll < 70) {
        emit("READ (R,I,S,L,N,Q) >");
    } else if (roll < 78) {
        emit(cat({sjis::kDeleteQuestion, "n"}));
    } else if (roll < 88) {
        emit(cat(
            {padded("[RET]:next  [P]:prev  [T]:thread  [R]:reply  [Q]:quit", 66), "/ main menu"}));
    } else if (roll < 93) {
        emit("[RET]:read  U:user  S:skip >");
    } else {
        emit(cat({sjis::kWhichNumber, "0"}));
    }
    emit("");
}

// The report the host prints when a board has been read through.
void LogGenerator::boardReport(int board) {
    const std::string boardNo = number(board, 2);
    // All six forms begin with "0" and pad the first part to a fixed width, so the second part
    // starts in a column that depends on the form. Just three of them name the board.
    switch (rng_.below(6)) {
        case 0:
            emit(cat({padded(cat({"0 new messages on board ", boardNo}), 48), sjis::kSearchDone}));
            break;
        case 1:
            emit(cat({padded("0", 52), sjis::kNoUnread}));
            break;
        case 2:
            emit(cat({padded(cat({"0 board ", boardNo}), 50), "No messages left"}));
            break;
        case 3:
            emit(cat({padded(cat({"0 ", sjis::kMessagesUnit}), 48), sjis::kSearching}));
            break;
        case 4:
            emit(cat({padded("0", 48), sjis::kSkipping}));
            break;
        default:
            emit(cat({padded(cat({"0 board ", boardNo}), 56), "Skip"}));
            break;
    }
    emit("");
}

// --------------------------------------------------------- directive blocks

std::string LogGenerator::addressingArea() {
    // Each entry must address NETB under the names in ForwardingDataFile(), since messages that
    // use this pool are counted as forwarded unless something else stops them. Case, the number of
    // blanks, a tab and extra region names vary on purpose of coverage, so "AREA KANSAI TOKYO"
    // still belongs here because of TOKYO.
    static constexpr std::string_view kAreas[] = {
        "%%%%% AREA TOKYO",        "%%%%% AREA KANTO", "%%%%% AREA ALL",
        "%%%%% area tokyo",        "%%%%% Area All",   "%%%%% AREA SHUTOKEN",
        "%%%%% AREA KANSAI TOKYO", "%%%%%  AREA KYO",  "%%%%%\tAREA KANTO TOHOKU"};
    return std::string(rng_.pick(kAreas));
}

// The origin line a net writes when it forwards a message: 61 characters,
// '>' in column 24.
std::string LogGenerator::originLine(std::string_view from, std::string_view to) {
    // The widths add up as 6 + 8 + 8 + 3 + 8 + 2 + 2 + 1 + 4 + 1 + 17 + 1 = 61, with a time of 17
    // characters. Names longer than 8 would push the '>' out of its column, as padded() does not
    // cut.
    return cat({"%%%%% ", padded(from, 8), padded(user(), 8), " > ", padded(to, 8), " [",
                number(rng_.between(1, 40), 2, '0'), " ", number(rng_.between(1, 9999), 4, '0'),
                " ", clock_.text(), "]"});
}

std::string LogGenerator::mailDirective(std::string_view net) {
    // All forms have MAIL directly after "%%%%% ", where isMailDirective() looks for it. A form
    // with a second blank there would be written but missed in forwardedAsMail.
    static constexpr std::string_view kForms[] = {"%%%%% MAIL TO ", "%%%%% mail to ", "%%%%% MAIL ",
                                                  "%%%%% MAILTO "};
    return cat({rng_.pick(kForms), net, " ", user()});
}

std::vector<std::string> LogGenerator::directivesFor(Fate fate) {
    std::vector<std::string> d;
    switch (fate) {
        case Fate::Forward:
        case Fate::UnmappedBoard:
            // The origin lines added here must name neither NETB nor NETA as the sender, because
            // those are the marks of CameFromDest and LeftSourceBefore. NETE to NETC followed by
            // NETC to NETA is a harmless history.
            if (rng_.chance(200)) {
                if (rng_.chance(300))
                    d.push_back(originLine("NETE", "NETC"));
                d.push_back(originLine(rng_.chance(500) ? "NETC" : "NETD", kSourceNet));
            }
            d.push_back(addressingArea());
            // The extras leave the fate as it is: EXCEPT does not name NETB, ONLY does, and a bare
            // "%%%%%" says nothing. Only the MAIL line has an effect on the counters.
            if (rng_.chance(100))
                d.push_back("%%%%% EXCEPT NETD NETE");
            if (rng_.chance(50))
                d.push_back("%%%%% ONLY NETB NETC");
            if (rng_.chance(30))
                d.push_back("%%%%%");
            if (rng_.chance(20))
                d.push_back(mailDirective(kDestNet));
            break;
        case Fate::NotAddressed: {
            static constexpr std::string_view kOtherAreas[] = {
                "%%%%% AREA KANSAI", "%%%%% AREA OSAKA KOBE", "%%%%% AREA TOK", "%%%%% AREA: TOKYO",
                "%%%%% area kyushu"};
            // When this draw fails the list stays empty, and the message has no directive at all.
            // Otherwise it names regions outside the data file or near misses such as "TOK" and
            // "AREA:".
            if (rng_.chance(450)) {
                if (rng_.chance(200))
                    d.push_back(originLine("NETC", kSourceNet));
                d.push_back(std::string(rng_.pick(kOtherAreas)));
                if (rng_.chance(200))
                    d.push_back("%%%%% EXCEPT NETD");
            }
            break;
        }
        case Fate::Local:
            // Both forms are counted as kept back: in the first LOCAL stands against an AREA line
            // that would address NETB, in the second against an ONLY line that names it.
            if (rng_.chance(500)) {
                d.push_back(addressingArea());
                d.push_back("%%%%% LOCAL");
            } else {
                d.push_back("%%%%% local");
                d.push_back("%%%%% ONLY NETB");
            }
            break;
        case Fate::ExceptDest:
            d.push_back(addressingArea());
            // Not a choice between the two literals in one push_back: GCC 12
            // with link-time optimisation warns about it (-Wstringop-overread).
            if (rng_.chance(500))
                d.push_back("%%%%% EXCEPT NETD NETB");
            else
                d.push_back("%%%%% except netb");
            break;
        case Fate::OnlyOthers: {
            // Besides a list of other nets, the pool has an ONLY without names and one with a
            // colon before NETB. All three are counted as not letting the message through, despite
            // the AREA line before them.
            static constexpr std::string_view kOnly[] = {"%%%%% ONLY NETC NETD", "%%%%% ONLY",
                                                         "%%%%% ONLY: NETB"};
            d.push_back(addressingArea());
            d.push_back(std::string(rng_.pick(kOnly)));
            break;
        }
        case Fate::CameFromDest:
            d.push_back(originLine(kDestNet, kSourceNet));
            d.push_back(addressingArea());
            break;
        case Fate::LeftSourceBefore:
            // Two hops in order, NETA to NETC and then NETC back to NETA. The first line, with the
            // source net as sender, is what sets this fate apart from a forwarded message that
            // came in from NETC.
            d.push_back(originLine(kSourceNet, "NETC"));
            d.push_back(originLine("NETC", kSourceNet));
            d.push_back(addressingArea());
            break;
        // publicMessage() returns before asking for directives with this fate, so the case just
        // completes the switch.
        case Fate::AnsweredNo:
            break;
    }
    return d;
}

std::vector<std::string> LogGenerator::directivesFor(PrivateFate fate) {
    std::vector<std::string> d;
    switch (fate) {
        case PrivateFate::MailDest:
            d.push_back(addressingArea());
            d.push_back(mailDirective(kDestNet));
            break;
        case PrivateFate::MailGateway:
            d.push_back(addressingArea());
            // Both nets are listed in the mail options of ForwardingDataFile(): NETC under gate02
            // and NETE under GATE03.
            d.push_back(mailDirective(rng_.chance(500) ? "NETC" : "NETE"));
            break;
        case PrivateFate::MailDefault:
            d.push_back(addressingArea());
            // NETX appears in no mail option, so the message is left to the default recipient,
            // GATE01 in the data file.
            d.push_back(mailDirective("NETX"));
            break;
        case PrivateFate::NoMail:
            if (rng_.chance(500))
                d.push_back(addressingArea());
            break;
        case PrivateFate::MailNotAddressed:
            // A MAIL line without an AREA line: the destination net is named but the message is
            // not addressed to its region, so it is not counted as forwarded.
            d.push_back(mailDirective(kDestNet));
            break;
    }
    return d;
}

// -------------------------------------------------------------------- lines

// A line of a message text: one or two phrases, often indented with a
// full-width space, sometimes with blanks, tabs or full-width spaces left
// at its end; now and then something else people type.
std::string LogGenerator::textLine() {
    // A single roll picks the rare kinds of line first: 15 in 1000 are telephone numbers, 5 rows
    // of equals signs, 10 dashed rules and 3 overlong paragraphs. The rest become ordinary
    // phrases.
    const std::uint32_t roll = rng_.below(1000);
    if (roll < 15)
        return cat(
            {"TEL 03-", number(rng_.between(1000, 9999)), "-", number(rng_.between(1000, 9999))});
    // One sign short of or beyond the 60 of a real separator, so the line looks like one without
    // having its length.
    if (roll < 20)
        return std::string(rng_.chance(500) ? 59 : 61, '=');
    if (roll < 30)
        return std::string(kRule);
    std::string line;
    if (roll < 33) {
        // A paragraph typed without line breaks: longer than a line can hold.
        for (int i = rng_.between(7, 10); i > 0; --i)
            line.append(rng_.pick(sjis::kBodyPhrases));
        return line;
    }
    if (rng_.chance(400))
        line.append(sjis::kFullWidthSpace);
    line.append(rng_.pick(sjis::kBodyPhrases));
    if (rng_.chance(250))
        line.append(rng_.pick(sjis::kBodyPhrases));
    if (rng_.chance(80)) {
        // The bytes 81 40 are the full-width space in Shift-JIS. Code that trims line ends byte by
        // byte for blanks and tabs alone leaves it in place.
        static constexpr std::string_view kTails[] = {" ", "  ", "\t", "\x81\x40", " \x81\x40 "};
        line.append(rng_.pick(kTails));
    }
    return line;
}

std::string LogGenerator::subject(bool& isReply) {
    std::string text(rng_.pick(sjis::kSubjects));
    if (rng_.chance(100))
        text.append(cat({" (", number(rng_.between(2, 5)), ")"}));
    // Set before the first return, so the caller gets a valid value on every path.
    isReply = rng_.chance(300);
    if (!isReply)
        return text;
    // Of ten replies, about six have one number, three have two and one has none: "Re:(12)Title",
    // "Re:(12)Re:(345)Title" and "Re:Title".
    const std::uint32_t roll = rng_.below(10);
    if (roll < 6)
        return cat({"Re:(", number(rng_.between(1, 9999)), ")", text});
    if (roll < 9)
        return cat({"Re:(", number(rng_.between(1, 9999)), ")Re:(", number(rng_.between(1, 9999)),
                    ")", text});
    return cat({"Re:", text});
}

std::string LogGenerator::user() {
    // The result always has 8 characters, USER0001 to USER1999, which exactly fills the name
    // column of originLine(). The range includes kOwnId, so another message can carry the session
    // owner's name as its sender.
    return cat({"USER", number(rng_.between(1, 1999), 4, '0')});
}

}  // namespace kuravel::bench
