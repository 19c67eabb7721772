#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "host_profile.h"
#include "text_converter.h"

// Which host profiles a log asks for: those whose signature lines appear in
// it. Only the start of the log is looked at, so that choosing costs a few
// milliseconds whatever the log's size: a log is captured from the moment
// the user dials in, and a host shows its prompts and menus within the
// first screens of every session.

namespace kuravel {

inline constexpr std::size_t kSignatureScanBytes = std::size_t{4} << 20;

// Looks for the profiles' signatures in lines given piece by piece. The
// lines are taken as the run reads them: ended by CR (an LF after it
// belonging to the line end), at most 255 bytes, trailing blanks, tabs and
// full-width spaces cut off.
class SignatureScan {
  public:
    explicit SignatureScan(std::span<const HostProfile> profiles);

    // Looks at every line of text, which ends with a CR (or is empty).
    void take(std::string_view text);

    bool allFound() const { return found_.size() == profiles_.size(); }
    // The indexes of the profiles whose signature was seen, in order.
    std::vector<std::size_t> found() const;

  private:
    // Which first bytes a line needs to be looked at: those of the
    // signatures not found yet.
    void findFirstBytes();
    bool isFound(std::size_t profile) const;

    std::span<const HostProfile> profiles_;
    std::vector<std::size_t> found_;
    std::array<bool, 256> firstBytes_{};
    bool afterCr_ = false;  // the last text ended with a CR: an LF first belongs to it
};

// The profiles that have a signature among the lines of text; a last line
// without CR is not looked at, as it may go on.
std::vector<std::size_t> ProfilesSignedIn(std::string_view text,
                                          std::span<const HostProfile> profiles);

// The same for the first `limit` bytes of the log, read a
// block at a time, so that looking costs no more memory than a block. A
// UTF-8 log is looked at in Shift-JIS through converter. Nothing when the
// log cannot be read: the run reports that when it opens the log.
std::vector<std::size_t> ProfilesSignedInLog(const std::filesystem::path& log,
                                             std::span<const HostProfile> profiles,
                                             Utf8ToShiftJis* converter = nullptr,
                                             std::size_t limit = kSignatureScanBytes);

}  // namespace kuravel
