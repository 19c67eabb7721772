#pragma once

#include <string>

namespace kuravel::ui {

// One destination as the destination dialog shows and takes it: the texts of
// its four fields (Shift-JIS) and its format name ("KTap", "KTXKTBBS",
// "WTERM" or "XTERM"; empty for none).
struct DestinationEntry {
    std::string netName;
    std::string dataFile;
    std::string outputFolder;
    std::string padFile;
    std::string formatName;
};

}  // namespace kuravel::ui
