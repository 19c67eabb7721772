/*
 * Steps a calendar clock forward and prints it in fixed width. advance() carries overflow from
 * seconds up to years, and text() formats the same six fields.
 */
#include "timestamp.h"

namespace kuravel::bench {

namespace {

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

void appendTwoDigits(std::string& out, int value) {
    out.push_back(static_cast<char>('0' + value / 10 % 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

}  // namespace

// Expects seconds >= 0, as no step borrows from a larger unit. From 20:00:00, 14400 seconds become
// 240 minutes, then 4 hours; hour 24 turns into 0 and the day goes up by one.
void Timestamp::advance(int seconds) {
    second_ += seconds;
    minute_ += second_ / 60;
    second_ %= 60;
    hour_ += minute_ / 60;
    minute_ %= 60;
    day_ += hour_ / 24;
    hour_ %= 24;
    // A loop, since one call may pass several month ends, and the month's length changes with each
    // turn.
    while (day_ > daysInMonth(year_, month_)) {
        day_ -= daysInMonth(year_, month_);
        if (++month_ > 12) {
            month_ = 1;
            ++year_;
        }
    }
}

std::string Timestamp::text() const {
    std::string out;
    out.reserve(17);
    appendTwoDigits(out, year_ % 100);
    out.push_back('/');
    appendTwoDigits(out, month_);
    out.push_back('/');
    appendTwoDigits(out, day_);
    out.push_back(' ');
    appendTwoDigits(out, hour_);
    out.push_back(':');
    appendTwoDigits(out, minute_);
    out.push_back(':');
    appendTwoDigits(out, second_);
    return out;
}

}  // namespace kuravel::bench
