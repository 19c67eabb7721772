#pragma once

#include <string_view>

#include "host_profile.h"

// Kuravel's own host, written as a host profile: the texts the run knows
// without any profile, in the format a host's profile is written in and read
// by the same parser. The message scanner takes from it its first-byte
// tables, the places of the header fields and the prompts after a header; a
// host's profile adds to it or narrows it.

namespace kuravel {

// The profile's text, Shift-JIS (its double-byte texts written as \xHH).
extern const std::string_view kBuiltInProfileText;

// The profile, read from kBuiltInProfileText the first time it is asked for.
const HostProfile& BuiltInProfile();

}  // namespace kuravel
