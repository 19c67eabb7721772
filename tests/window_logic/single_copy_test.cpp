// One copy of the window program a list file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "single_copy.h"

using namespace kuravel::window_logic;

TEST(ListFileClaim, ASecondCopyCannotClaimTheListUntilTheFirstLetsGo) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("kuravel-claim-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path list = folder / "kuravel.DAT";
    {
        auto first = std::make_unique<ListFileClaim>();
        ASSERT_TRUE(first->claim(list));
        ListFileClaim second;
        EXPECT_FALSE(second.claim(list));
        // Another list is another claim.
        ListFileClaim other;
        EXPECT_TRUE(other.claim(folder / "other.DAT"));
        first.reset();
        ListFileClaim third;
        EXPECT_TRUE(third.claim(list));
    }
    // Let go of every claim first: Windows removes no folder with open files.
    std::filesystem::remove_all(folder);
}
