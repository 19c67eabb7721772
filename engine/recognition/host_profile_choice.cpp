#include "recognition/host_profile_choice.h"

#include <algorithm>
#include <fstream>
#include <string>

namespace kuravel {

namespace {

constexpr std::size_t kMaxLineBytes = 255;
constexpr std::size_t kBlockBytes = std::size_t{64} << 10;
// Of a line that goes on over blocks only the start matters: this much of
// it is kept, room for 255 bytes also after a UTF-8 line is converted.
constexpr std::size_t kKeptLineStart = 1024;

std::string_view trimmedEnd(std::string_view line) {
    for (;;) {
        if (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        else if (line.size() >= 2 && line.ends_with("\x81\x40"))
            line.remove_suffix(2);
        else
            return line;
    }
}

}  // namespace

SignatureScan::SignatureScan(std::span<const HostProfile> profiles) : profiles_(profiles) {
    findFirstBytes();
}

bool SignatureScan::isFound(std::size_t profile) const {
    return std::find(found_.begin(), found_.end(), profile) != found_.end();
}

void SignatureScan::findFirstBytes() {
    firstBytes_.fill(false);
    for (std::size_t i = 0; i < profiles_.size(); ++i) {
        if (isFound(i))
            continue;
        for (std::size_t byte = 0; byte < firstBytes_.size(); ++byte)
            firstBytes_[byte] = firstBytes_[byte] || profiles_[i].maySign(static_cast<char>(byte));
    }
}

void SignatureScan::take(std::string_view text) {
    if (text.empty())
        return;
    if (afterCr_ && text.starts_with('\n'))
        text.remove_prefix(1);
    while (!text.empty() && !allFound()) {
        const std::size_t cr = text.find('\r');
        if (cr == std::string_view::npos)
            break;
        // Most lines begin with a byte no signature begins with.
        if (cr > 0 && firstBytes_[static_cast<unsigned char>(text[0])]) {
            const std::string_view line = trimmedEnd(text.substr(0, std::min(cr, kMaxLineBytes)));
            const std::size_t before = found_.size();
            for (std::size_t i = 0; i < profiles_.size(); ++i) {
                if (!isFound(i) && profiles_[i].isSignature(line))
                    found_.push_back(i);
            }
            if (found_.size() != before)
                findFirstBytes();
        }
        text.remove_prefix(cr + 1);
        if (text.starts_with('\n'))
            text.remove_prefix(1);
    }
    afterCr_ = true;
}

std::vector<std::size_t> SignatureScan::found() const {
    std::vector<std::size_t> sorted = found_;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

std::vector<std::size_t> ProfilesSignedIn(std::string_view text,
                                          std::span<const HostProfile> profiles) {
    SignatureScan scan(profiles);
    const std::size_t lastCr = text.rfind('\r');
    if (lastCr != std::string_view::npos)
        scan.take(text.substr(0, lastCr + 1));
    return scan.found();
}

std::vector<std::size_t> ProfilesSignedInLog(const std::filesystem::path& log,
                                             std::span<const HostProfile> profiles,
                                             Utf8ToShiftJis* converter, std::size_t limit) {
    std::ifstream in(log, std::ios::binary);
    if (!in || profiles.empty())
        return {};
    SignatureScan scan(profiles);
    std::string block(kBlockBytes, '\0');
    std::string pending;  // the lines read and not looked at yet: the last one is open
    std::string converted;
    while (limit > 0 && !scan.allFound()) {
        in.read(block.data(), static_cast<std::streamsize>(std::min(kBlockBytes, limit)));
        const auto n = static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0));
        if (n == 0)
            break;
        limit -= n;
        // A Ctrl-Z is looked through, as the run reads through it: where it
        // marks the text's end, only line ends and Ctrl-Z bytes follow it,
        // and where another session was captured behind it, its lines count.
        pending.append(block.data(), n);
        const std::size_t lastCr = pending.rfind('\r');
        if (lastCr != std::string::npos) {
            const std::string_view lines(pending.data(), lastCr + 1);
            if (converter != nullptr) {
                converted.clear();
                converter->append(lines, converted);
                scan.take(converted);
            } else {
                scan.take(lines);
            }
            pending.erase(0, lastCr + 1);
        }
        // A line without end (an LF-only log is one long line) is kept by its start.
        if (pending.size() > kKeptLineStart + kBlockBytes)
            pending.erase(kKeptLineStart, pending.size() - kKeptLineStart);
    }
    return scan.found();
}

}  // namespace kuravel
