#pragma once

#include <filesystem>
#include <string>

#include "platform_file.h"

// One copy of the window program a list file: a second copy started on the
// same list would write it over with its own, older rows, so it is refused.
namespace kuravel::window_logic {

// Held by the copy that works on the list file, from its start to its end:
// the lock of a file beside the list ("kuravel.DAT.inuse"), which the system
// lets go when the program ends in any way.
class ListFileClaim {
  public:
    // True when this copy now holds the list file; false when another copy
    // does (or the claim cannot be made, when it goes on without one).
    bool claim(const std::filesystem::path& listFile);

  private:
    platform::File file_;
};

// What the second copy says before it ends.
std::string SecondCopyMessage(const std::filesystem::path& listFile);

}  // namespace kuravel::window_logic
