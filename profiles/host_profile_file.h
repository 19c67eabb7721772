#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "host_profile.h"

namespace kuravel::profiles {

// The text of a host profile file in Shift-JIS. The file may be Shift-JIS or
// UTF-8: it is taken as UTF-8 when it begins with a byte-order mark or is
// valid UTF-8 with a byte above 0x7F (Japanese Shift-JIS text almost never
// is). A UTF-8 character that Shift-JIS cannot hold is a HostProfileError
// naming fileName and the line.
std::string HostProfileTextAsSjis(std::string_view bytes, const std::string& fileName);

// Reads and parses the profile file at path; its name is the file name
// without the extension. Throws RunError (kInputOutput) when the file cannot
// be read and HostProfileError, naming the file by its path in UTF-8, when
// it is faulty.
HostProfile LoadHostProfileFile(const std::filesystem::path& path);

}  // namespace kuravel::profiles
