#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "log_encoding.h"
#include "text_converter.h"

namespace kuravel {

// What a forwarding data file says, as a run loads it: for showing the user
// what the program understood. Texts are Shift-JIS.
struct DataFileContents {
    TextEncoding encoding = TextEncoding::kShiftJis;  // what the file was in
    std::size_t replacedCharacters = 0;               // of a UTF-8 file, made 〓
    // The name lines as word lists, each word followed by one blank.
    std::string nameLine1, nameLine2, nameLine3;
    std::string sourceId, destId, mailId;
    struct BoardMapping {
        std::int16_t sourceBoard = 0;
        std::int16_t destBoard = 0;
    };
    std::vector<BoardMapping> boardMap;
    std::vector<std::string> mailOptions;
    // Every message counts as addressed, without an AREA directive.
    bool addressedWithoutArea = false;
    // The board a private message is posted on when it does not go as mail.
    std::int16_t privateMessageBoard = 0;
};

// Loads the data file as Run() does. Throws RunError as Run() does for it.
DataFileContents LoadDataFileContents(const std::filesystem::path& dataFile, Utf8ToShiftJis* utf8);

}  // namespace kuravel
