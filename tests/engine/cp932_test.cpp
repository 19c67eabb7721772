#include "cp932.h"

#include <gtest/gtest.h>

#include <QStringConverter>
#include <string>
#include <utility>

namespace kuravel {
namespace {

// Texts decoded one after another on one thread, as a report decodes its
// fields: a bad byte, or a lead byte the text ends on, changes nothing in
// the texts behind it.
TEST(Cp932Decoding, EachTextIsDecodedOnItsOwn) {
    struct Case {
        std::string cp932;
        std::string utf8;
    };
    const Case cases[] = {
        {"USER0001", "USER0001"},
        {"ok\xff!", "ok\xef\xbf\xbd!"},        // 0xFF is no character
        {"\x89\xf1\x91\x97", "回送"},          // right behind a bad text
        {"title \x82", "title \xef\xbf\xbd"},  // ends on a lead byte
        {"A\x82\xa0", "Aあ"},                  // the lead byte does not join this A
        {"\x82", "\xef\xbf\xbd"},
        {"", ""},
        {"%%%%% AREA ALL", "%%%%% AREA ALL"},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases)
            EXPECT_EQ(codec::utf8FromCp932(c.cp932), c.utf8) << "round " << round << ": " << c.utf8;
    }
}

// Printable ASCII and the control bytes, which CP932 does not all map as
// ASCII does.
TEST(Cp932Decoding, BytesBelow0x80AreWhatTheConverterMakesOfThem) {
    for (const auto& [first, end] : {std::pair{0x20, 0x7F}, std::pair{0x00, 0x80}}) {
        std::string bytes;
        for (int byte = first; byte < end; ++byte)
            bytes += static_cast<char>(byte);
        QStringDecoder converter("windows-31j", QStringConverter::Flag::Stateless);
        const QString expected = converter.decode(QByteArrayView(bytes.data(), bytes.size()));
        ASSERT_FALSE(converter.hasError());
        EXPECT_EQ(codec::fromCp932(bytes), expected) << "from " << first;
    }
}

TEST(Cp932Encoding, TextAfterOneThatCannotBeEncodedEncodesWhole) {
    EXPECT_FALSE(codec::cp932FromUtf8("caf\xc3\xa9").has_value());
    EXPECT_EQ(codec::cp932FromUtf8("回送"), std::optional<std::string>("\x89\xf1\x91\x97"));
    EXPECT_FALSE(codec::cp932FromUtf8("\xff").has_value());
    EXPECT_EQ(codec::cp932FromUtf8("ok"), std::optional<std::string>("ok"));
}

}  // namespace
}  // namespace kuravel
