#pragma once

#include <filesystem>

namespace kuravel {

// Where the destination list is kept: beside the executable (its name with
// ".DAT") when a list is already there or that folder may be written, as in a
// folder the user unpacked the program into; otherwise, as for a program
// installed where the user cannot write, under the same name in
// configFolder, the user's configuration folder.
std::filesystem::path ListFileLocation(const std::filesystem::path& executablePath,
                                       const std::filesystem::path& configFolder);

// The user's configuration folder for the program, where the window program
// keeps its list when it cannot keep it beside itself: $XDG_CONFIG_HOME/kuravel
// or ~/.config/kuravel, %LOCALAPPDATA%\kuravel on Windows, as Qt names the
// application's configuration location. Empty when the environment names no
// home.
std::filesystem::path UserConfigFolder();

}  // namespace kuravel
