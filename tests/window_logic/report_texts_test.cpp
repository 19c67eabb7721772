// The report in the window's Japanese, and the grouping of large counts.
#include <gtest/gtest.h>

#include <stdexcept>

#include "report_texts.h"
#include "window_texts.h"

using namespace kuravel;
using namespace kuravel::window_logic;

TEST(ReportTexts, EveryFateTheEngineNamesHasAJapaneseName) {
    // FateName throws beyond the last fate, so a fate added to the engine
    // fails here until the table has its line.
    int fates = 0;
    for (int value = 0; value < 256; ++value) {
        const auto fate = static_cast<Fate>(value);
        try {
            (void)FateName(fate);
        } catch (const std::out_of_range&) {
            break;
        }
        ++fates;
        EXPECT_TRUE(HasFateText(fate)) << FateName(fate);
        EXPECT_NE(FateText(fate), FateName(fate));
    }
    EXPECT_GE(fates, 11);
    EXPECT_EQ(FateText(Fate::kForwarded), "回送した");
}

TEST(ReportTexts, KindsAreJapanese) {
    EXPECT_EQ(KindText(true), "メール");
    EXPECT_EQ(KindText(false), "ボード");
}

TEST(WindowTexts, LargeCountsAreGroupedByThousands) {
    const struct {
        std::int64_t number;
        const char* text;
    } cases[] = {{0, "0"},
                 {999, "999"},
                 {1000, "1,000"},
                 {123456, "123,456"},
                 {2600000, "2,600,000"},
                 {-1234, "-1,234"}};
    for (const auto& c : cases)
        EXPECT_EQ(GroupedDigits(c.number), c.text);
}
