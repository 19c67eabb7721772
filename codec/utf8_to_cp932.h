#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "text_converter.h"

namespace kuravel::codec {

// UTF-8 to CP932 line by line, for the logs and data files that are UTF-8,
// with 〓 for each character that CP932 cannot hold: Qt's converters, or on
// Windows the Win32 API's (cp932.h).
class Utf8ToCp932 : public Utf8ToShiftJis {
  public:
    Utf8ToCp932();
    ~Utf8ToCp932() override;

    std::size_t append(std::string_view utf8, std::string& out) override;

  private:
    // What the converter keeps from line to line, on its side.
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace kuravel::codec
