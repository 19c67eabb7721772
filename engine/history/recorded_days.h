#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "history/forwarding_history.h"

namespace kuravel {

// The keys a history's table held of the days a run asked about, in memory.
// A message's key begins with its date, and a log run again asks about every
// message of its few days: a sorted list of a day's keys answers that for a
// small part of what a lookup in SQLite costs. Only a key found here is
// known to be recorded; a key added to the table after its day was read is
// not here, so one not found is asked of the table. Memory stays bounded:
// once kMostKeys keys or kMostDays days are kept, the keys of further days
// are asked of the table one by one, as are those of a day that holds more
// than kMostKeysOfADay.
class RecordedDays {
  public:
    static constexpr std::size_t kMostKeys = std::size_t{1} << 18;  // 4 MiB
    static constexpr std::size_t kMostDays = std::size_t{1} << 14;
    // A day with more keys is not kept: reading it would cost more than the
    // lookups it saves a run.
    static constexpr std::size_t kMostKeysOfADay = std::size_t{1} << 16;
    // What the table of days takes for each beside its keys, at most.
    static constexpr std::size_t kBytesPerDay = 64;

    // The date's digits from the day up (a key's top 24 bits).
    static std::int64_t DayOf(const HistoryKey& key) { return key.high >> kDayShift; }
    // The least and the greatest key_high of a day.
    static std::int64_t FirstHighOf(std::int64_t day) {
        return day * (std::int64_t{1} << kDayShift);
    }
    static std::int64_t LastHighOf(std::int64_t day) {
        return FirstHighOf(day) + ((std::int64_t{1} << kDayShift) - 1);
    }

    enum class Answer {
        kRecorded,  // the table held it when its day was read
        kNotHere,   // not among the keys kept of its day, or its day is not kept
        kDayUnread  // its day has not been read: read it (keep()) and ask again
    };
    Answer find(const HistoryKey& key) const;

    // About how much memory the days take.
    std::size_t bytes() const { return keys_ * sizeof(HistoryKey) + days_.size() * kBytesPerDay; }

    // How many keys of a day there is room for now.
    std::size_t room() const { return std::min(kMostKeys - keys_, kMostKeysOfADay); }
    // Keeps a day's keys, in the table's order; `whole`: they are all that
    // the table holds of it (none beyond room()), else the day is noted as
    // not kept.
    void keep(std::int64_t day, std::vector<HistoryKey> keys, bool whole);
    // A key the table no longer holds.
    void forget(const HistoryKey& key);

  private:
    // The date's digits below the day: hours, minutes and seconds, and the
    // 16 bits of digest behind them.
    static constexpr int kDayShift = 6 * 4 + 16;

    // The keys kept of each day read, sorted; none for a day not kept.
    std::unordered_map<std::int64_t, std::vector<HistoryKey>> days_;
    std::size_t keys_ = 0;
};

}  // namespace kuravel
