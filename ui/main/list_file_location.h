#pragma once

#include <filesystem>

namespace kuravel::ui {

// Where the destination list is kept: beside the executable (its name with
// ".DAT") when a list is already there or that folder may be written, as in a
// folder the user unpacked the program into; otherwise, as for a program
// installed where the user cannot write, under the same name in
// configFolder (the user's configuration folder), which is created when
// missing.
std::filesystem::path listFileLocation(const std::filesystem::path& executablePath,
                                       const std::filesystem::path& configFolder);

}  // namespace kuravel::ui
