/*
 * Finds which host profiles recognise a line near the start of a log. ReadLogStart fetches up to
 * limit bytes, and ProfilesSignedIn splits such text at each CR, trims the lines and offers them
 * to the profiles not yet matched, until all have matched or no complete line is left.
 */
#include "host_profile_choice.h"

#include <algorithm>
#include <fstream>

namespace kuravel {

namespace {

constexpr std::size_t kMaxLineBytes = 255;
constexpr char kCtrlZ = '\x1a';

std::string_view trimmedEnd(std::string_view line) {
    for (;;) {
        // 0x81 0x40 is the full-width space of Shift JIS; the loop goes on because both kinds may
        // alternate.
        if (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        else if (line.size() >= 2 && line.ends_with("\x81\x40"))
            line.remove_suffix(2);
        else
            return line;
    }
}

}  // namespace

std::string ReadLogStart(const std::filesystem::path& log, std::size_t limit) {
    std::ifstream in(log, std::ios::binary);
    if (!in)
        return {};
    std::string bytes(limit, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(limit));
    // A log shorter than limit leaves NULs behind gcount(); they are cut off here.
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    const std::size_t end = bytes.find(kCtrlZ);
    if (end != std::string::npos)
        bytes.resize(end);
    return bytes;
}

std::vector<std::size_t> ProfilesSignedIn(std::string_view logStart,
                                          std::span<const HostProfile> profiles) {
    std::vector<std::size_t> signedIn;
    std::vector<bool> found(profiles.size(), false);
    while (!logStart.empty() && signedIn.size() < profiles.size()) {
        const std::size_t cr = logStart.find('\r');
        if (cr == std::string_view::npos)
            break;  // the line may go on behind the part read
        const std::string_view line = trimmedEnd(logStart.substr(0, std::min(cr, kMaxLineBytes)));
        for (std::size_t i = 0; i < profiles.size(); ++i) {
            if (!found[i] && profiles[i].isSignature(line)) {
                found[i] = true;
                signedIn.push_back(i);
            }
        }
        logStart.remove_prefix(cr + 1);
        // After CR LF, an LF left here would begin the next line and spoil its match.
        if (logStart.starts_with('\n'))
            logStart.remove_prefix(1);
    }
    // Matches were gathered in log order: 2 found before 0 is returned as 0, 2.
    std::sort(signedIn.begin(), signedIn.end());
    return signedIn;
}

}  // namespace kuravel
