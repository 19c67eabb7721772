// Shift-JIS texts, quotes and counts in the windows' messages.
#include "window_texts.h"

#include "cp932.h"

namespace kuravel::window_logic {

std::string FromSjis(std::string_view sjis) {
    return codec::utf8FromCp932(sjis);
}

std::string Quoted(std::string_view utf8) {
    std::string text = "「";
    text += utf8;
    text += "」";
    return text;
}

}  // namespace kuravel::window_logic
