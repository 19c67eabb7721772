// Parsing a host profile of fuzzed bytes, then matching lines taken from the
// same bytes against it.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host_profile.h"

using namespace kuravel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    HostProfile profile;
    try {
        profile = ParseHostProfile(bytes, "fuzz.kvp", "fuzz");
    } catch (const HostProfileError& e) {
        if (e.file() != "fuzz.kvp" || e.line() < 0 || static_cast<std::size_t>(e.line()) > size + 1)
            std::abort();
        return 0;
    }
    // Every rule must be found nowhere on an empty line.
    if (profile.endsBody("") || profile.isSignature("") || profile.matchPrompt("").rule)
        std::abort();
    // Lines of up to 255 bytes from every place in the input.
    for (std::size_t at = 0; at < size; at += 7) {
        const std::string_view line = bytes.substr(at, 255);
        (void)profile.endsBody(line);
        (void)profile.isSignature(line);
        (void)profile.matchPrompt(line);
    }
    return 0;
}
