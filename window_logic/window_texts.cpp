#include "window_texts.h"

#include "cp932.h"

namespace kuravel::window_logic {

std::string FromSjis(std::string_view sjis) {
    return codec::utf8FromCp932(sjis);
}

std::string Quoted(std::string_view utf8) {
    std::string text = "「";
    text += utf8;
    text += "」";
    return text;
}

std::string GroupedDigits(std::int64_t number) {
    const std::uint64_t magnitude =
        number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    const std::string digits = std::to_string(magnitude);
    std::string grouped = number < 0 ? "-" : "";
    const std::size_t lead = (digits.size() - 1) % 3 + 1;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i >= lead && (i - lead) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

}  // namespace kuravel::window_logic
