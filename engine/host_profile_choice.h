#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host_profile.h"

// Which host profiles a log asks for: those whose signature lines appear in
// it. Only the start of the log is looked at, so that choosing costs a few
// milliseconds whatever the log's size: a log is captured from the moment
// the user dials in, and a host shows its prompts and menus within the
// first screens of every session.

namespace kuravel {

inline constexpr std::size_t kSignatureScanBytes = std::size_t{4} << 20;

// The first `limit` bytes of the file, up to a Ctrl-Z; empty when it cannot
// be read (the run then reports the failure when it opens the log).
std::string ReadLogStart(const std::filesystem::path& log, std::size_t limit = kSignatureScanBytes);

// The indexes of the profiles that have a signature among the lines of
// logStart, the lines taken as the run reads them (ended by CR, an LF after
// it belonging to the line end, at most 255 bytes, trailing blanks, tabs and
// full-width spaces cut off). A line cut by the limit is not looked at.
std::vector<std::size_t> ProfilesSignedIn(std::string_view logStart,
                                          std::span<const HostProfile> profiles);

}  // namespace kuravel
