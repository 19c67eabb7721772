/*
 * Answers from memory whether a key was in the table, by binary search in its day's sorted list,
 * while keys_ counts the keys held so that room() stays right.
 */
#include "history/recorded_days.h"

#include <algorithm>

namespace kuravel {

RecordedDays::Answer RecordedDays::find(const HistoryKey& key) const {
    const auto day = days_.find(DayOf(key));
    // With kMostDays days noted, an unread day gets kNotHere, so the caller is not told to read
    // yet another.
    if (day == days_.end())
        return days_.size() < kMostDays ? Answer::kDayUnread : Answer::kNotHere;
    const std::vector<HistoryKey>& keys = day->second;
    return std::binary_search(keys.begin(), keys.end(), key) ? Answer::kRecorded : Answer::kNotHere;
}

// To be called once for a day: keys_ grows without deducting a list already there.
void RecordedDays::keep(std::int64_t day, std::vector<HistoryKey> keys, bool whole) {
    std::vector<HistoryKey>& kept = days_[day];
    if (!whole || keys.size() > room())
        return;  // noted, with no keys: asked of the table
    keys_ += keys.size();
    kept = std::move(keys);
    kept.shrink_to_fit();  // the room counts keys, not what a vector grew to
}

void RecordedDays::forget(const HistoryKey& key) {
    const auto day = days_.find(DayOf(key));
    if (day == days_.end())
        return;
    std::vector<HistoryKey>& keys = day->second;
    const auto at = std::lower_bound(keys.begin(), keys.end(), key);
    if (at != keys.end() && *at == key) {
        keys.erase(at);
        --keys_;
    }
}

}  // namespace kuravel
