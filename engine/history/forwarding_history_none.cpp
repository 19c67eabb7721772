#include <memory>
#include <set>

#include "history/forwarding_history.h"

// The forwarding history of a build without SQLite (a Windows build made
// with Debian's MinGW-w64, which has none): nothing is kept from one run to
// the next, so every message new to the run is admitted, and a script is
// never cut back. README says so for such a build.

namespace kuravel {

bool ForwardingHistory::Remembers() {
    return false;
}

ForwardingHistory::ForwardingHistory(const std::filesystem::path& file, Access) : file_(file) {}

ForwardingHistory::~ForwardingHistory() = default;

bool ForwardingHistory::contains(const HistoryKey&) {
    return false;
}

bool ForwardingHistory::add(const HistoryKey&) {
    return true;
}

void ForwardingHistory::recordRunStart(CommittedScript) {}

void ForwardingHistory::commit(CommittedScript) {}

// In memory: a build without SQLite has no database to keep them in.
struct RunKeys::Store {
    std::set<HistoryKey> keys;
};

RunKeys::RunKeys() : store_(std::make_unique<Store>()) {}

RunKeys::~RunKeys() = default;

bool RunKeys::add(const HistoryKey& key) {
    return store_->keys.insert(key).second;
}

}  // namespace kuravel
