#include "host_log.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "cp932.h"
#include "random.h"
#include "sjis.h"
#include "timestamp.h"

namespace kuravel::hostlog {

namespace {

using bench::Random;
using bench::Timestamp;

// kClosings repeats this id as a literal, so a change here does not reach it.
constexpr std::string_view kOwnId = "USER0100";

// ------------------------------------------------------------ the host's texts
// Those of the profile, byte for byte, and the ones around them. The main
// menu is the one Kuravel knows by itself.

constexpr std::string_view kMainMenu = "MAIN (A,C,E,F,H,I,K,M,N,O,P,R,S,T,U,W,X,Y) >";
constexpr std::string_view kBoardPrompt = "[RET]:read  S:skip  0:end >";
constexpr std::string_view kAfterPrompt = "[RET]:next  P:prev  R:reply  +:frwd  -:back  0:end >";
constexpr std::string_view kEndMark = "//";
constexpr std::string_view kMailMenu = "MAIL ([RET]:読む  L:表示対象  #:番号指定して読む  0:end)>";
constexpr std::string_view kMailPrompt = "[RET]:read  0:end >";
// The blank at the end belongs to the text and tells a telegram from the look-alike line, where a
// word follows the brackets directly.
constexpr std::string_view kTelegram = "<<電報>> ";
constexpr std::string_view kRule = "----------------------------------------";

// The English build's texts where they differ, and its own screens.
constexpr std::string_view kEnMailMenu =
    "MAIL ([RET]:Read  L:Set parameters  #:Read by number  0:end)>";
constexpr std::string_view kEnBeforePrompt =
    "[RET]:read  N:next  P:prev  R:reply  +:frwd  -:back  0:end >";
constexpr std::string_view kEnConfirmDeletion = "Confirm deletion? (Y/N)>";
constexpr std::string_view kEnPostQuestions[] = {"Are you sure? (Y/N/Quit)>",
                                                 "Confirm your action? (Y/N/Quit)>",
                                                 "Confirm your submission? (Y/N/Quit)>"};
constexpr std::string_view kEnEditor[] = {"Enter your message. Max 1024 bytes and 2000 lines.",
                                          "To finish, enter \"//\" and hit Return.",
                                          "----+----1----+----2----+----3----+----4"};
constexpr std::string_view kEnEdit = "EDIT (S:Send  L:Re-read  C:Add  0:Abort)>S";
constexpr std::string_view kEnWritten = "Writing...Completed.";
constexpr std::string_view kEnTelegramFrom = "Private message from: CH01 Taro .";

struct Board {
    int number;
    std::string_view label;
    std::string_view title;  // full-width, so its width is twice its characters
    // Kept by hand and must equal the number of characters in title, since summaryLine works out
    // the dots from it.
    int titleChars;
};

// Numbers must run from 1 without gaps, because the number less one is the index into
// lastMessageNo_.
constexpr std::array<Board, 9> kBoards = {{
    {1, "FREE", "フリートーク", 6},
    {2, "TECH", "技術の話題", 5},
    {3, "EVENT", "イベント情報", 6},
    {4, "TRAVEL", "旅行", 2},
    {5, "BOOK", "本の話", 3},
    {6, "MUSIC", "音楽の部屋", 5},
    {7, "GAME", "ゲーム", 3},
    {8, "FOOD", "食べ歩き", 4},
    {9, "SYSOP", "シスオペから", 6},
}};

// --------------------------------------------------------------- the authors

constexpr std::string_view kPhrases[] = {
    "こんばんは、皆さんお元気ですか。",
    "先週の集まりではお世話になりました。",
    "次回は来月の第二土曜日を予定しています。",
    "駅前の喫茶店で待ち合わせましょう。",
    "詳しいことは追ってお知らせします。",
    "新しいモデムを買いました。14400bps です。",
    "通信費が気になる今日この頃です。",
    "先日の件、ありがとうございました。",
    "写真はあとでアップロードします。",
    "ところで、例の本はもう読みましたか？",
    "雨の日はパソコン通信に限りますね。",
    "京都の紅葉がきれいでした。",
    "来週は出張で書き込めないかもしれません。",
    "　字下げした行です。",
    "ＲＥＴキーを押すと次に進みます、と書いてありました。",
    "Thanks for the notes, see you on Friday.",
};

// Lines an author may write that look like the host's texts but are not
// them: a run must keep every one.
constexpr std::string_view kLookAlikes[] = {
    "// 以下は引用です",
    "///",
    "/ /",
    "[RET]を押してください",
    "[RET]:next を押すと次に進みます",
    "新しいメッセージが来ました。",
    "新しいメッセージが 3 個あります、と出ました。",
    "0002: FREE の話ですが",
    "総数: 0057 件でした",
    "MAIL の件はまた後で",
    "<<電報>>という機能があります",
    "0:end を押して終わります",
};

// Lines an author may write that look like the English build's texts.
constexpr std::string_view kEnLookAlikes[] = {
    "Message #0001 was about memory, this one is about modems.",
    "============================================================",
    "メールはａ@",
    "You have mail! と言われました",
    "Writing...Completed. と出たら完了です",
};

constexpr std::string_view kClosings[] = {"では、また。", "以上です。", "よろしくお願いします。",
                                          "-- USER0100"};

constexpr std::string_view kSubjects[] = {"オフ会のお知らせ", "モデムの設定", "本の話",
                                          "旅行の写真",       "今日のお昼",   "質問です"};

constexpr std::string_view kTelegramTexts[] = {"今夜チャットしませんか？", "メール見ました！",
                                               "明日の件、了解です。"};

// Encodes a literal for the log. Text with no Shift-JIS form throws, so a bad literal stops the
// generation and does not end up as a damaged log.
std::string sjis(std::string_view utf8) {
    std::optional<std::string> bytes = codec::cp932FromUtf8(utf8);
    if (!bytes)
        throw std::logic_error("not Shift-JIS: " + std::string(utf8));
    return *std::move(bytes);
}

// Pads on the left and never cuts: 57 with width 4 and '0' gives "0057", while 12345 stays
// "12345".
std::string number(int value, std::size_t width, char fill) {
    std::string digits = std::to_string(value);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), fill);
    return digits;
}

// Whether the 0x81 0x40 at the end of line is one character: the lead bytes
// right before it pair up (otherwise the 0x81 ends the character before).
bool endsInFullWidthSpace(std::string_view line) {
    std::size_t leads = 0;
    for (std::size_t at = line.size() - 2;
         at > 0 && IsLeadByte(static_cast<unsigned char>(line[at - 1])); --at)
        ++leads;
    return leads % 2 == 0;
}

// Trailing blanks, tabs and full-width spaces: the run never copies them.
std::string trimmedEnd(std::string line) {
    for (;;) {
        if (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        else if (line.size() >= 2 && line.ends_with("\x81\x40") && endsInFullWidthSpace(line))
            line.resize(line.size() - 2);
        else
            return line;
    }
}

// A body without its empty lines at either end and without trailing blanks.
std::vector<std::string> normalised(std::vector<std::string> body) {
    // Trimming comes first, so that a line of blanks alone counts as empty in the steps below.
    // Empty lines between texts stay.
    for (auto& line : body)
        line = trimmedEnd(std::move(line));
    while (!body.empty() && body.back().empty())
        body.pop_back();
    // If nothing is left, this finds end() and the erase removes an empty range.
    const auto first =
        std::find_if(body.begin(), body.end(), [](const std::string& l) { return !l.empty(); });
    body.erase(body.begin(), first);
    return body;
}

class Generator {
  public:
    Generator(Layout layout, LogOptions options, std::uint64_t seed)
        : layout_(layout), options_(options), rng_(seed) {
        for (auto& no : lastMessageNo_)
            no = rng_.between(1, 2000);
    }

    void session() {
        clock_.advance(rng_.between(600, 20 * 3600));
        dialIn();
        const bool mailFirst = rng_.chance(500);
        if (mailFirst)
            mailReader();
        newsScan();
        // The reader runs at most once a session: before the scan, after it, or not at all.
        if (!mailFirst && rng_.chance(500))
            mailReader();
        hangUp();
    }

    // Moves the log out, so this has to be the last call on the generator.
    HostLog take() { return std::move(log_); }

  private:
    // ------------------------------------------------------------- session
    void dialIn() {
        print("ATDT0312345678");
        print("CONNECT 9600");
        print("");
        print("　　　ようこそ　ホスト局へ");
        print("");
        print(cat({"ID: ", kOwnId}));
        print("パスワード:");
        print(cat({"前回の接続: ", clock_.text()}));
        print("");
    }

    void hangUp() {
        command("g");
        print("ご利用ありがとうございました。");
        print("");
        print("NO CARRIER");
        print("");
    }

    void command(std::string_view letter) { prompt(kMainMenu, letter, "x"); }

    // ----------------------------------------------------------- news scan
    void newsScan() {
        command("n");
        std::vector<Board> boards;
        for (const Board& b : kBoards) {
            if (rng_.chance(550))
                boards.push_back(b);
        }
        for (const Board& board : boards) {
            const int fresh = rng_.between(1, 20);
            if (english()) {
                print(cat({summaryLine(board), rng_.chance(500) ? " ... Unread." : ""}));
                print(cat({"You have ", std::to_string(fresh), " new messages."}));
            } else {
                print(summaryLine(board));
                print(cat({"新しいメッセージが ", std::to_string(fresh), " 個あります。"}));
            }
            if (english() && rng_.chance(150))
                post(board);
            if (english() && rng_.chance(150))
                deletePost(board);
            if (rng_.chance(30)) {  // ends the scan
                prompt(kBoardPrompt, "0", "");
                break;
            }
            if (rng_.chance(100)) {  // skips the board
                prompt(kBoardPrompt, "s", "");
                continue;
            }
            prompt(kBoardPrompt, "", "s");
            for (int i = 0; i < fresh; ++i) {
                boardMessage(board);
                if (!afterText(i + 1 == fresh))
                    break;
            }
        }
    }

    std::string summaryLine(const Board& b) {
        std::string label(b.label);
        // Fills the label to nine columns; a longer one would be cut.
        label.resize(9, ' ');
        // Title and dots together fill 26 columns: six full-width characters take 12 and leave 14
        // dots, two take 4 and leave 22.
        const int dots = 26 - 2 * b.titleChars;
        std::string line = cat({number(b.number, 4, '0'), ": ", label, b.title, " "});
        for (int i = 0; i < dots; ++i)
            line += "･";
        return cat({line, " 総数: ", number(lastMessageNo(b.number) + 40, 4, '0')});
    }

    // What the host prints behind a text in the layout; false when the user
    // ends the board there.
    bool afterText(bool last) {
        // No prompt follows a text in this layout, so nothing is drawn and the user cannot leave
        // in the middle of a board.
        if (layout_ == Layout::kPromptBefore)
            return true;
        if (layout_ == Layout::kPromptAfterWithMark)
            print(kEndMark);
        // After the last text there is nothing to break off, so the draw is skipped and the result
        // is true.
        const bool end = !last && rng_.chance(40);
        static constexpr std::string_view kOtherKeys[] = {"P", "r", "+", "-"};
        // When the answer is "0", no mistyped key is passed, so corrections occur only before a
        // plain RET.
        prompt(kAfterPrompt, end ? "0" : "", end ? "" : rng_.pick(kOtherKeys));
        return !end;
    }

    // ----------------------------------------------------------- mail reader
    void mailReader() {
        if (english())
            print("You have mail!");
        command("m");
        const std::string_view menu = english() ? kEnMailMenu : kMailMenu;
        prompt(menu, "", "L");
        const int count = rng_.between(1, 4);
        for (int i = 0; i < count; ++i) {
            const bool read = !rng_.chance(150);
            if (english())
                englishPrivateHeader();
            else
                privateHeader();
            if (!read) {
                prompt(kMailPrompt, "0", "");
                ++log_.notRead;
                break;
            }
            prompt(kMailPrompt, "", "0");
            bodyOfRead({"%%%%% MAIL TO NETB USER0500"});
            // The mail reader asks whether to delete each mail it showed.
            if (english())
                prompt(kEnConfirmDeletion, rng_.chance(300) ? "y" : "n", "");
            afterText(true);
        }
        prompt(menu, "0", "");
    }

    // "Private messages from: ID Handle to: ID Handle", "Time: ...",
    // "Subj: ...", for a mail to several users "Broadcast (to N people)".
    void englishPrivateHeader() {
        ++log_.shown;
        clock_.advance(rng_.between(1, 400));
        const std::string sender = user();
        currentKey_ = sjis(cat({sender, " ", clock_.text()}));
        print(cat({"Private messages from: ", sender, " Taro to: ", kOwnId, " Hanako"}));
        print(cat({"Time: ", clock_.text()}));
        print(cat({"Subj: ", rng_.pick(kSubjects)}));
        if (rng_.chance(300))
            print(cat({"Broadcast (to ", std::to_string(rng_.between(2, 9)), " people)"}));
        print("");
    }

    // ----------------------------------------------- the English build's screens
    bool english() const { return options_.english; }

    // The user's own post: its header, the question, the editor. Nothing of
    // it is read.
    void post(const Board& board) {
        const int no = ++lastMessageNo(board.number);
        boardHeaderLines(no, std::string(kOwnId), board);
        print(cat({rng_.pick(kEnPostQuestions), "Y"}));
        editor();
    }

    void editor() {
        for (std::string_view line : kEnEditor)
            print(line);
        for (int i = rng_.between(1, 4); i > 0; --i)
            print(rng_.pick(kPhrases));
        print(kEndMark);
        print(kEnEdit);
        print(kEnWritten);
    }

    // A post shown to be deleted: not read.
    void deletePost(const Board& board) {
        const int no = lastMessageNo(board.number) - rng_.between(0, 5);
        print(cat({"Enter number to delete. ( ?:list 0:Cancel)>", std::to_string(no)}));
        boardHeaderLines(no, std::string(kOwnId), board);
        for (int i = rng_.between(1, 4); i > 0; --i)
            print(rng_.pick(kPhrases));
        const bool yes = !rng_.chance(200);
        print(cat({"Confirm deletion? (Y/N)>", yes ? "Y" : "N"}));
        if (yes)
            print("Post deleted.");
    }

    // The reading prompt before a text: false when the user goes on to the
    // next one. A reply written there brings the prompt back.
    bool readingPromptBefore(const Board& board) {
        if (rng_.chance(100)) {
            prompt(kEnBeforePrompt, "n", "");
            print("");
            ++log_.notRead;
            return false;
        }
        if (rng_.chance(150)) {
            const std::string key = currentKey_;
            print(cat({kEnBeforePrompt, rng_.chance(500) ? "R" : "r"}));
            boardHeaderLines(++lastMessageNo(board.number), std::string(kOwnId), board);
            editor();
            print("");
            currentKey_ = key;
        }
        // No correction here: Kuravel's own reading prompt takes the first
        // character typed.
        prompt(kEnBeforePrompt, "", "");
        print("");
        return true;
    }

    // ------------------------------------------------------------ messages
    int& lastMessageNo(int board) { return lastMessageNo_[static_cast<std::size_t>(board - 1)]; }

    void boardMessage(const Board& board) {
        const int no = ++lastMessageNo(board.number);
        boardHeaderLines(no, user(), board);
        if (english() && layout_ == Layout::kPromptBefore && !readingPromptBefore(board))
            return;
        bodyOfRead({});
    }

    void boardHeaderLines(int no, const std::string& sender, const Board& board) {
        std::string header = "Message";
        header.resize(14 - std::min<std::size_t>(std::to_string(no).size(), 4), ' ');
        header += cat({std::to_string(no), " is from: ", sender});
        headerLines(header, sender,
                    cat({"  Board: ", number(board.number, 2, '0'), "  ", board.label}));
    }

    void privateHeader() {
        const std::string sender = user();
        headerLines(cat({"Private Message is from: ", sender}), sender, "  (private)");
    }

    void headerLines(std::string_view header, std::string_view sender, std::string_view place) {
        ++log_.shown;
        // Moves on before the key and the Date line are made, so both carry the same new time.
        clock_.advance(rng_.between(1, 400));
        // bodyOfRead files the text under this key, so the header has to be written before its
        // body. Sender, blank and date must have the form that originKey returns.
        currentKey_ = sjis(cat({sender, " ", clock_.text()}));
        print(header);
        print(cat({"Date: ", clock_.text(), place}));
        print(cat({"Title:", rng_.pick(kSubjects)}));
        print(kRule);
        print("");
    }

    // The text of a message the user reads, with directive lines in front.
    void bodyOfRead(const std::vector<std::string_view>& directives) {
        for (std::string_view d : directives)
            print(d);
        if (!directives.empty())
            print("");
        std::vector<std::string> body;
        auto line = [&](std::string_view utf8) {
            body.push_back(sjis(utf8));
            log_.bytes += body.back() + "\r\n";
        };
        if (rng_.chance(300))
            line("");
        if (rng_.chance(250)) {
            for (int i = rng_.between(1, 3); i > 0; --i)
                line(cat({"> ", rng_.pick(kPhrases)}));
            line("");
        }
        const int paragraphs = rng_.between(1, 4);
        for (int p = 0; p < paragraphs; ++p) {
            if (p > 0)
                line("");
            for (int i = rng_.between(1, 5); i > 0; --i) {
                if (english() && rng_.chance(60))
                    line(rng_.pick(kEnLookAlikes));
                else if (rng_.chance(120))
                    line(rng_.pick(kLookAlikes));
                else if (rng_.chance(60))
                    line(cat({rng_.pick(kPhrases), rng_.chance(500) ? "  " : "　"}));
                else
                    line(rng_.pick(kPhrases));
            }
        }
        line("");
        line(rng_.pick(kClosings));
        if (rng_.chance(400))
            line("");
        log_.read.push_back({currentKey_, normalised(std::move(body))});
    }

    // -------------------------------------------------------------- prompts
    // A prompt and the answer the user gives. A telegram may arrive while
    // the host waits: it breaks the prompt's line, shows the telegram and
    // prints the prompt again. With corrections the user sometimes first
    // types `wrong` and takes it back with BS, which the host echoes as
    // BS, blank, BS.
    void prompt(std::string_view text, std::string_view answer, std::string_view wrong) {
        if (options_.telegrams && english() && rng_.chance(250)) {
            // The English build shows it between two lines of 60 '=' and
            // prints the prompt again after a BEL.
            print(text);
            const std::string rule(60, '=');
            print(rule);
            print(kEnTelegramFrom);
            print(rng_.pick(kTelegramTexts));
            print(rule);
            print(cat({"\a", text, answer}));
            return;
        }
        if (options_.telegrams && rng_.chance(250)) {
            for (int i = rng_.between(1, 2); i > 0; --i) {
                print(text);
                print(cat({kTelegram, user(), ": ", rng_.pick(kTelegramTexts)}));
            }
        }
        std::string typed;
        if (options_.corrections && !wrong.empty() && rng_.chance(300)) {
            typed = cat({wrong, "\b \b"});
            if (rng_.chance(300))
                typed = cat({typed, wrong, "\b \b"});
        }
        print(cat({text, typed, answer}));
    }

    // ---------------------------------------------------------------- lines
    std::string user() { return cat({"USER", number(rng_.between(1, 1999), 4, '0')}); }

    // The parts may be views of temporaries, such as the result of number(); these live until the
    // calling expression ends, and the result is a copy of its own.
    static std::string cat(std::initializer_list<std::string_view> parts) {
        std::string out;
        for (std::string_view p : parts)
            out.append(p);
        return out;
    }

    // Writes to the log alone; only the line lambda in bodyOfRead also records text as part of a
    // message.
    void print(std::string_view utf8) { log_.bytes += sjis(utf8) + "\r\n"; }

    Layout layout_;
    LogOptions options_;
    Random rng_;
    Timestamp clock_;
    std::array<int, kBoards.size()> lastMessageNo_{};
    // Key of the latest header, used by the body that follows it.
    std::string currentKey_;
    HostLog log_;
};

// A CRLF at the very end adds no empty line, and a last line without one is kept: "a", CRLF, CRLF,
// "b" gives "a", "" and "b".
std::vector<std::string> splitCrlf(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 2);
    }
    return lines;
}

// The sender and date of an origin line, as ReadMessage::key; empty for any
// other line. "%%%%% NETA    USER0001 > NETB     [02 1234 96/05/12 21:34:56]"
std::string originKey(std::string_view line) {
    // The fields sit at fixed columns, and the length is tested before substr reads them. In the
    // sample line the sender starts at 14, " > " at 22 and the date at 43; with 61 characters the
    // date takes 61 - 44 = 17, which leaves out the bracket.
    if (!line.starts_with("%%%%% NETA") || line.size() < 45 || line.substr(22, 3) != " > " ||
        !line.ends_with("]"))
        return {};
    std::string sender(line.substr(14, 8));
    // Shorter names are filled with blanks in their eight columns, but the recorded key has none
    // of these.
    while (!sender.empty() && sender.back() == ' ')
        sender.pop_back();
    return sender + " " + std::string(line.substr(43, line.size() - 44));
}

// True for an end mark with one blank in front, which keeps it from ending the text; ScriptBodies
// takes that blank off again. The bytes 81 and ^ form a full-width slash.
bool isGuarded(std::string_view line) {
    return line == " //" || line == " ." || line == " .." || line == " \x81^\x81^";
}

}  // namespace

std::string_view LayoutName(Layout layout) {
    switch (layout) {
        case Layout::kPromptBefore:
            return "prompt before each board's texts";
        case Layout::kPromptAfter:
            return "prompt after each text";
        case Layout::kPromptAfterWithMark:
            return "prompt after, with the end-of-text mark";
    }
    return "";
}

// One generator serves all the sessions, so dates and message numbers continue. With zero sessions
// the log stays empty.
HostLog GenerateHostLog(Layout layout, LogOptions options, std::uint64_t seed, int sessions) {
    Generator generator(layout, options, seed);
    for (int i = 0; i < sessions; ++i)
        generator.session();
    return generator.take();
}

std::string HostLogDataFile() {
    std::string text =
        "; Forwarding data of net NETB for logs of net NETA\r\n"
        "TOKYO\r\n"
        "TOKYO           ; the same names: every message is addressed to NETB\r\n"
        "SHUTOKEN\r\n"
        "NETA\r\n"
        "NETB\r\n"
        "GATE01\r\n"
        "-\r\n";
    // Pairs each board with the number ten higher, from "1 11" to "9 19".
    for (const Board& b : kBoards)
        text += std::to_string(b.number) + " " + std::to_string(b.number + 10) + "\r\n";
    text += "99\r\n";
    return text;
}

std::map<std::string, std::vector<std::string>> ScriptBodies(std::string_view script) {
    std::map<std::string, std::vector<std::string>> bodies;
    const std::vector<std::string> lines = splitCrlf(script);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string key = originKey(lines[i]);
        // An origin line opens a message only with an empty line below it, so one quoted inside
        // other text is passed over unless it has that too.
        if (key.empty() || i + 1 >= lines.size() || !lines[i + 1].empty())
            continue;
        std::vector<std::string> body;
        std::size_t k = i + 2;
        // A body ends at "//" only if the next line is "S"; otherwise "//" is kept as text.
        // Without such an end the body runs to the end of the script.
        for (;
             k < lines.size() && !(lines[k] == "//" && k + 1 < lines.size() && lines[k + 1] == "S");
             ++k)
            body.push_back(isGuarded(lines[k]) ? lines[k].substr(1) : lines[k]);
        // If a key occurs twice, the later body replaces the earlier one.
        bodies[key] = std::move(body);
        i = k;
    }
    return bodies;
}

// Each recorded message counts in expected and in exactly one of exact, wrong and missing. Details
// are kept for the first five differences only.
BodyComparison CompareBodies(const HostLog& log, std::string_view script) {
    BodyComparison result;
    std::map<std::string, std::vector<std::string>> bodies = ScriptBodies(script);
    for (const ReadMessage& m : log.read) {
        ++result.expected;
        const auto found = bodies.find(m.key);
        if (found == bodies.end()) {
            ++result.missing;
            if (result.firstDifferences.size() < 5)
                result.firstDifferences.push_back(codec::utf8FromCp932(m.key) + ": not forwarded");
            continue;
        }
        const std::vector<std::string> got = normalised(found->second);
        if (got == m.body) {
            ++result.exact;
        } else {
            ++result.wrong;
            if (result.firstDifferences.size() < 5) {
                std::size_t at = 0;
                while (at < got.size() && at < m.body.size() && got[at] == m.body[at])
                    ++at;
                const std::string gotLine = at < got.size() ? got[at] : "(end)";
                const std::string wantLine = at < m.body.size() ? m.body[at] : "(end)";
                result.firstDifferences.push_back(codec::utf8FromCp932(m.key) + ": line " +
                                                  std::to_string(at + 1) + " is \"" +
                                                  codec::utf8FromCp932(gotLine) + "\", written \"" +
                                                  codec::utf8FromCp932(wantLine) + "\"");
            }
        }
        // Matched bodies are removed, so what remains at the end is counted as extra: messages in
        // the script that were never recorded as read.
        bodies.erase(found);
    }
    result.extra = static_cast<int>(bodies.size());
    return result;
}

}  // namespace kuravel::hostlog
