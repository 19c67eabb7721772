/*
 * Checks the normal form in which a data file reaches the parser: Shift-JIS bytes, a lone LF made
 * CR LF, a lone CR kept, and nothing from a Ctrl-Z on. Each case also states the encoding found
 * and how many characters had no Shift-JIS form.
 */
#include "rules/data_file_text.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "utf8_to_cp932.h"

namespace kuravel {
namespace {

struct TextCase {
    const char* name;
    std::string file;
    std::string text;  // what the parser is given
    TextEncoding encoding;
    std::size_t replaced;
};

// GoogleTest calls this to describe a case, so a failure shows its name instead of raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

// "回送先" in Shift-JIS and in UTF-8.
const std::string kSjis = "\x89\xf1\x91\x97\x90\xe6";
const std::string kUtf8 = "\xe5\x9b\x9e\xe9\x80\x81\xe5\x85\x88";

class DataFileTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(DataFileTextTest, IsShiftJisWithCrLineEnds) {
    const TextCase& c = GetParam();
    codec::Utf8ToCp932 converter;
    const DataFileText text = NormalizeDataFileText(c.file, &converter);
    EXPECT_EQ(text.bytes, c.text);
    EXPECT_EQ(text.encoding, c.encoding);
    EXPECT_EQ(text.replaced, c.replaced);
}

constexpr auto kShiftJis = TextEncoding::kShiftJis;
constexpr auto kUtf8Encoding = TextEncoding::kUtf8;

// Plain ASCII counts as Shift-JIS. The UTF-8 behind the Ctrl-Z in the last case does not make the
// file UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Files, DataFileTextTest,
    ::testing::Values(
        TextCase{"empty", "", "", kShiftJis, 0},
        TextCase{"shift_jis_cr_lf", "A ;" + kSjis + "\r\nB\r\n", "A ;" + kSjis + "\r\nB\r\n",
                 kShiftJis, 0},
        TextCase{"cr_alone_stays", "A\rB\r", "A\rB\r", kShiftJis, 0},
        TextCase{"lf_ends", "A\nB\n\nC", "A\r\nB\r\n\r\nC", kShiftJis, 0},
        TextCase{"mixed_ends", "A\r\nB\nC\rD", "A\r\nB\r\nC\rD", kShiftJis, 0},
        TextCase{"shift_jis_lf", "A ;" + kSjis + "\n", "A ;" + kSjis + "\r\n", kShiftJis, 0},
        TextCase{"utf8_lf", "A ;" + kUtf8 + "\nB\n", "A ;" + kSjis + "\r\nB\r\n", kUtf8Encoding, 0},
        TextCase{"utf8_bom", "\xef\xbb\xbfNETA\r\nNETB\r\n", "NETA\r\nNETB\r\n", kUtf8Encoding, 0},
        TextCase{"utf8_not_in_cp932", "caf\xc3\xa9\n", "caf\x81\xac\r\n", kUtf8Encoding, 1},
        TextCase{"ends_at_ctrl_z",
                 "A\r\n\x1a"
                 "B\n" +
                     kUtf8,
                 "A\r\n", kShiftJis, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// The converter is what makes UTF-8 recognised: with a null pointer the bytes pass unchanged and
// are reported as Shift-JIS, but line ends are still normalised.
TEST(DataFileText, WithoutConverterUtf8IsTakenAsItIs) {
    const DataFileText text = NormalizeDataFileText(kUtf8 + "\n", nullptr);
    EXPECT_EQ(text.bytes, kUtf8 + "\r\n");
    EXPECT_EQ(text.encoding, TextEncoding::kShiftJis);
}

}  // namespace
}  // namespace kuravel
