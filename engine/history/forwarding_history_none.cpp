#include "history/forwarding_history.h"

// The forwarding history of a build without SQLite (a Windows build made
// with Debian's MinGW-w64, which has none): nothing is kept from one run to
// the next, so every message is admitted, and a script is never cut back.
// README says so for such a build.

namespace kuravel {

ForwardingHistory::ForwardingHistory(const std::filesystem::path& file)
    : file_(file), lastBlock_(blocks_.end()) {}

ForwardingHistory::~ForwardingHistory() = default;

bool ForwardingHistory::contains(const HistoryKey&) {
    return false;
}

bool ForwardingHistory::add(const HistoryKey&) {
    return true;
}

void ForwardingHistory::recordRunStart(CommittedScript) {}

void ForwardingHistory::commit(CommittedScript) {}

}  // namespace kuravel
