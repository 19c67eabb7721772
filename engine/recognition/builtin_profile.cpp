#include "recognition/builtin_profile.h"

namespace kuravel {

// Some rows hold only where the scanner's code finds more on the line; the
// comment beside such a row says what. A row with double-byte text is a
// string of its own, the text written as \xHH and readable beside it.
// clang-format off
const std::string_view kBuiltInProfileText =
R"kvp(; Kuravel's own host.

; A board message's header: "Message", its number at column 11, the sender
; at column 25; the board at column 33 of line 2, the date and the subject
; at column 7 of lines 2 and 3; line 4 holds nothing the run takes. Line 1
; holds "is from: " at column 15 or later, and no "GUEST".
header board 1 begins "Message "
header board 2 any
header board 3 any
header board 4 any
field board number  1 word 11
field board sender  1 word 25
field board board   2 word 33
field board date    2 text 7 17
field board subject 3 text 7

; A private message's header: the same, without number and board. Line 1
; holds no "GUEST".
header mail 1 begins "Private Message "
header mail 2 any
header mail 3 any
header mail 4 any
field mail sender  1 word 25
field mail date    2 text 7 17
field mail subject 3 text 7

; Host output that ends a message body.
end begins "Message "
end begins "Private Message"
end begins "*CH"                      ; with "*" at column 6
end begins "MAIN (A,C,E,F,H,"
end begins "MAIN (A,C,D,E,F,"
end begins "READ (R,I,S,L"
)kvp"
R"kvp(end begins "\x89\xbd\x94\xd4\x82\xf0\x93\xc7\x82\xdd\x82\xdc\x82\xb7\x82\xa9\x81H (0:end)")kvp" "\n"  // "何番を読みますか？ (0:end)"
R"kvp(end begins "\x8d\xed\x8f\x9c\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81H (Y/N)")kvp" "\n"  // "削除しますか？ (Y/N)"
R"kvp(end begins "0"                        ; with a report below at column 49 or later
end begins "CH"                       ; with ">" or ":" at column 4
end begins "[RET]:read  U:user  S:skip"
end begins "[RET]:next  U:user  S:skip"
end column 67 "/ main menu"           ; behind anything, its first place in the line
; The reports: each the first of its kind in the line, at column 49 or
; later, on a line that begins with "0".
)kvp"
R"kvp(end column 49 "\x8c\x9f\x8d\xf5\x8fI\x97\xb9")kvp" "\n"  // "検索終了"
R"kvp(end column 49 "\x96\xa2\x93\xc7\x82\xc8\x82\xb5")kvp" "\n"  // "未読なし"
R"kvp(end column 49 "No messages "
)kvp"
R"kvp(end column 49 "\x8c\x9f\x8d\xf5\x92\x86")kvp" "\n"  // "検索中"
R"kvp(end column 49 "\x83X\x83L\x83b\x83v")kvp" "\n"  // "スキップ"
R"kvp(end column 49 "Skip"

; Between a header and its body. The reading prompt's answer is the one
; typed at the last of a run of prompt lines.
prompt begins "[RET]:read  N:next" read-if "" "Y"
)kvp"
R"kvp(prompt begins "\x82\xb1\x82\xea\x82\xc5\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81H (Y/N/" not-read)kvp" "\n"  // "これでよろしいですか？ (Y/N/"
R"kvp(prompt begins "\x83\x81\x83b\x83Z\x81[\x83W\x82\xf0\x93\xfc\x97\xcd\x82\xb5\x82\xc4" not-read)kvp" "\n"  // "メッセージを入力して"
R"kvp(prompt begins "\x8d\xed\x8f\x9c\x82\xb5\x82\xc4\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81H (Y/N)" not-read)kvp" "\n";  // "削除してよろしいですか？ (Y/N)"
// clang-format on

const HostProfile& BuiltInProfile() {
    static const HostProfile profile = ParseBuiltInProfile(kBuiltInProfileText, "built-in");
    return profile;
}

}  // namespace kuravel
