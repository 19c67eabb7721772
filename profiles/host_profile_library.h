#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host_profile.h"
#include "run.h"

// The host profiles a user has: those that ship with the program and the
// user's own, each a NAME.kvp file.

namespace kuravel::profiles {

// The folders profiles are taken from, in this order: beside the program
// (bin/profiles for a build that is not installed, profiles\ in the unpacked
// Windows package), the installed ones (share/kuravel/profiles beside bin/,
// not on Windows), and the user's own: kuravel/profiles in the
// configuration folder, ~/.config as a rule, %LOCALAPPDATA% on Windows.
std::vector<std::filesystem::path> HostProfileFolders();

// Every NAME.kvp in the folders that exist, in order of name. A profile in
// a later folder replaces one of the same name in an earlier one, so a
// user's profile stands in for a shipped one. Throws HostProfileError for a
// faulty file and RunError when one cannot be read.
std::vector<HostProfile> LoadHostProfiles(const std::vector<std::filesystem::path>& folders);

// The profile that `--host-profile` names (UTF-8): an existing file, or
// else the name of a profile in the folders (the last folder that has it).
// Throws HostProfileError when there is no such profile.
HostProfile NamedHostProfile(const std::string& fileOrName,
                             const std::vector<std::filesystem::path>& folders);

// Gives the run its host profiles. Nothing named: every profile of
// HostProfileFolders(), for the log to choose by signature; "none": no
// profile; otherwise the one named (NamedHostProfile), whatever the log
// holds. Throws RunError (Failure::kHostProfile) for a profile that is
// faulty or not found, and RunError when a file cannot be read.
void SetHostProfiles(RunSettings& settings, const std::optional<std::string>& named);

}  // namespace kuravel::profiles
