/*
 * Lays out the contents of a loaded data file as a table of labels and values for --check.
 * DataFileCheckText builds the text row by row through line(), and shown() turns the Shift-JIS
 * values into UTF-8. A mail recipient of NONE changes the wording of two rows, since private
 * messages then go to a board.
 */
#include "data_file_check.h"

#include <string_view>

#include "cp932.h"
#include "run_messages.h"

namespace kuravel::cli {

namespace {

// A Shift-JIS value as the terminal shows it, blanks at its ends made visible.
std::string shown(std::string_view sjis) {
    std::string text = codec::utf8FromCp932(sjis);
    // Blanks at the end are dropped, so a value of blanks alone counts as empty.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    if (text.empty())
        return "(none)";
    // Quotes appear just for a leading blank: " AB  " is shown as "\" AB\"" without the
    // backslashes, while "A B" stays bare.
    return text.find(' ') == 0 ? "\"" + text + "\"" : text;
}

void line(std::string& out, std::string_view label, const std::string& value) {
    out += std::string(label);
    // Values start in column 22: "data file" has 9 characters and gets 13 blanks. A label of 22 or
    // more still gets one blank.
    out.append(label.size() < 22 ? 22 - label.size() : 1, ' ');
    out += value + "\n";
}

}  // namespace

std::string DataFileCheckText(const std::filesystem::path& dataFile, const DataFileContents& c) {
    std::string out;
    std::string encoding(TextEncodingName(c.encoding));
    if (c.replacedCharacters > 0)
        encoding += ", " + std::to_string(c.replacedCharacters) + " characters not in Shift-JIS";
    line(out, "data file", DisplayPath(dataFile) + " (" + encoding + ")");
    line(out, "name line 1", shown(c.nameLine1));
    line(out, "name line 2", shown(c.nameLine2));
    line(out, "name line 3", shown(c.nameLine3));
    line(out, "addressed",
         c.addressedWithoutArea ? "every message (name lines 1 and 2 are equal)"
                                : "only with AREA naming a word of name line 2 or 3");
    line(out, "source net ID", shown(c.sourceId));
    line(out, "destination net ID", shown(c.destId));
    line(out, "mail recipient",
         c.mailId == "NONE" ? "NONE (mail is posted to a board)" : shown(c.mailId));
    if (c.boardMap.empty())
        line(out, "board map", "(none: only private messages go)");
    // The label stands on the first row alone; later rows pass an empty one and are indented by 22
    // blanks. An empty map skips the loop, its row being written above.
    for (std::size_t i = 0; i < c.boardMap.size(); ++i)
        line(out, i == 0 ? "board map" : "",
             std::to_string(c.boardMap[i].sourceBoard) + " -> " +
                 std::to_string(c.boardMap[i].destBoard));
    line(out, "private messages",
         c.mailId == "NONE" ? "with MAIL, posted to board " + std::to_string(c.privateMessageBoard)
                            : "with MAIL, as mail");
    if (c.mailOptions.empty())
        line(out, "mail options", "(none)");
    for (std::size_t i = 0; i < c.mailOptions.size(); ++i)
        line(out, i == 0 ? "mail options" : "", shown(c.mailOptions[i]));
    out.pop_back();  // the last line end; the caller ends the text
    return out;
}

}  // namespace kuravel::cli
