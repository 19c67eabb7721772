/*
 * Checks the conversion of UTF-8 lines to Shift-JIS: the bytes appended and the count of
 * characters replaced. A table drives one parameterised test with a fresh converter per row; a
 * second test reuses one converter to show that a replacement does not disturb the next line.
 */
#include "utf8_to_cp932.h"

#include <gtest/gtest.h>

#include "cp932.h"

namespace kuravel {
namespace {

struct ConversionCase {
    // Becomes part of the test's name through the lambda below, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    std::string utf8;
    std::string sjis;
    // What append must return, counted per character or stray byte: F0 9F 98 80 counts 1, while C3
    // A9, a lone 82 and C3 A8 count 3.
    std::size_t replaced;
};

void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kMark = std::string(kReplacementMark);

class Utf8Conversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Utf8Conversion, GivesShiftJisAndCountsWhatItCannotHold) {
    const ConversionCase& c = GetParam();
    codec::Utf8ToCp932 converter;
    // Text already in the string shows that append adds to it and does not overwrite it.
    std::string out = "before|";
    EXPECT_EQ(converter.append(c.utf8, out), c.replaced);
    EXPECT_EQ(out, "before|" + c.sjis);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Utf8Conversion,
    ::testing::Values(
        ConversionCase{"empty", "", "", 0},
        ConversionCase{"ascii", "Message   1234 is from: USER0001",
                       "Message   1234 is from: USER0001", 0},
        ConversionCase{"japanese", "title:オフ会のお知らせ",
                       "title:\x83I\x83t\x89\xef\x82\xcc\x82\xa8\x92m\x82\xe7\x82\xb9", 0},
        ConversionCase{"full_width_tilde", "\xef\xbd\x9e", "\x81\x60", 0},
        ConversionCase{"half_width_katakana", "ｶﾀｶﾅ", "\xb6\xc0\xb6\xc5", 0},
        ConversionCase{"accent", "caf\xc3\xa9 ok", "caf" + kMark + " ok", 1},
        ConversionCase{"emoji_is_one_character", "a\xf0\x9f\x98\x80z", "a" + kMark + "z", 1},
        ConversionCase{"two_in_one_line", "\xc3\xa9\x82\xc3\xa8", kMark + kMark + kMark, 3},
        ConversionCase{"not_utf8", "x\xffy", "x" + kMark + "y", 1},
        ConversionCase{"mark_itself", "\xe3\x80\x93", kMark, 0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Utf8Conversion, LineAfterAnUnencodableOneConvertsWhole) {
    codec::Utf8ToCp932 converter;
    std::string out;
    EXPECT_EQ(converter.append("\xc3\xa9", out), 1u);
    // Leaves just the second line's bytes for the last check.
    out.clear();
    EXPECT_EQ(converter.append("回送", out), 0u);
    EXPECT_EQ(out, codec::cp932FromUtf8("回送").value());
}

}  // namespace
}  // namespace kuravel
