#pragma once

#include <string>

namespace kuravel::bench {

// The host's clock in a log: date and time as "YY/MM/DD HH:MM:SS".
class Timestamp {
  public:
    void advance(int seconds);
    std::string text() const;

  private:
    int year_ = 1996, month_ = 1, day_ = 1;
    int hour_ = 20, minute_ = 0, second_ = 0;
};

}  // namespace kuravel::bench
