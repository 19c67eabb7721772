#pragma once

#include <filesystem>
#include <string>

// The log file and the destination of the last run started, kept beside the
// destination list so that the next start of the program offers them again.
namespace kuravel::window_logic {

struct LastChoice {
    std::string logFileUtf8;  // as the log file box held it
    std::string sjisNetName;  // as the destination box held it
    bool operator==(const LastChoice&) const = default;
};

// The file beside the list file: its name with ".LST".
std::filesystem::path LastChoiceFile(const std::filesystem::path& listFile);

// What the file holds; nothing (empty texts) when it is missing or unreadable.
LastChoice LoadLastChoice(const std::filesystem::path& file);

// Writes the two texts, one a line; false when the file cannot be written,
// which the windows do not trouble the user with.
bool SaveLastChoice(const std::filesystem::path& file, const LastChoice& choice);

}  // namespace kuravel::window_logic
