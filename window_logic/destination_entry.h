#pragma once

#include <string>

// One destination as the destination dialog shows and takes it.
namespace kuravel::window_logic {

// The texts of its four fields (Shift-JIS) and its format name ("KTap",
// "KTXKTBBS", "WTERM" or "XTERM"; empty for none).
struct DestinationEntry {
    std::string netName;
    std::string dataFile;
    std::string outputFolder;
    std::string padFile;
    std::string formatName;
    bool operator==(const DestinationEntry&) const = default;
};

}  // namespace kuravel::window_logic
