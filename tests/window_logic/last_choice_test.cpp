// The last run's log file and destination kept beside the list.
#include <gtest/gtest.h>

#include <filesystem>

#include "last_choice.h"

using namespace kuravel::window_logic;

TEST(LastChoice, TheLastLogAndDestinationComeBackAsTheyWereKept) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("kuravel-last-choice-" +
         std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = LastChoiceFile(folder / "kuravel.DAT");
    EXPECT_EQ(file.filename(), "kuravel.LST");
    EXPECT_EQ(LoadLastChoice(file), LastChoice{});  // none yet

    const LastChoice kept{"/home/u/パソコン通信/MIDORI.LOG", "\x93\x8c\x8b\x9e"};  // 東京
    ASSERT_TRUE(SaveLastChoice(file, kept));
    EXPECT_EQ(LoadLastChoice(file), kept);
    // A line end in a text cannot shift the other text's line.
    ASSERT_TRUE(SaveLastChoice(file, {"A.LOG\nNETX", "NETB"}));
    EXPECT_EQ(LoadLastChoice(file), (LastChoice{"A.LOG", "NETB"}));
    std::filesystem::remove_all(folder);
}
