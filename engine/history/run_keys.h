#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "history/forwarding_history.h"

namespace kuravel {

// The keys one run has admitted, apart from any history: so that a message
// the log holds twice is admitted once also in a dry run, a run whose script
// goes to standard output and a run that resends. The first of them are kept
// in a hash table in memory, which costs a key next to nothing; once that
// table has reached its bounded size, the keys beyond it go to a temporary
// database of the run's own, so that memory stays bounded whatever the log
// holds.
class RunKeys {
  public:
    // How much memory the keys may take: beside a history, which has its
    // page cache, or alone (a script to standard output).
    enum class Room { kBesideAHistory, kAlone };

    explicit RunKeys(Room room);
    ~RunKeys();
    RunKeys(const RunKeys&) = delete;
    RunKeys& operator=(const RunKeys&) = delete;

    // Adds the key; false when this run had it already. Throws RunError
    // (Failure::kHistory).
    bool add(const HistoryKey& key);

  private:
    // Where the key is in the table, or the free slot where it would go.
    std::size_t slotOf(const HistoryKey& key) const;
    void grow();

    // Open addressing with linear probing; a slot holding the zero key is
    // free, and the zero key itself, should a message have it, is held apart.
    std::vector<HistoryKey> slots_;
    const std::size_t mostSlots_;
    std::size_t inTable_ = 0;
    bool holdsZeroKey_ = false;

    class Overflow;  // the temporary database
    std::unique_ptr<Overflow> overflow_;
};

}  // namespace kuravel
