/*
 * Checks how a destination's run settings come from a table of rows and from the settings used
 * before. listOf turns literal rows into a DestinationList, and SettingsForDestination lays the
 * matching row over the settings passed in. What the row does not decide, such as the log file,
 * comes through from those settings, so the tests feed one result into the next call or start from
 * a format they can recognise.
 */
#include "destination_settings.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace kuravel {
namespace {

using Row = std::array<std::string, 5>;  // net, data file, out dir, PAD file, format

DestinationList listOf(const std::vector<Row>& rows) {
    DestinationList list;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // rows counts from 0 but the list is filled from row 1, so rows[0] lands in row 1. A Row
        // has five cells, so kDestColumns must not exceed 5: the index into it is not checked.
        for (int col = 0; col < kDestColumns; ++col)
            list.setCell(col, static_cast<int>(i) + 1, rows[i][static_cast<std::size_t>(col)]);
    }
    list.setDestCount(static_cast<int>(rows.size()));
    return list;
}

RunSettings logOnly() {
    RunSettings settings;
    settings.logFile = "in.LOG";
    return settings;
}

TEST(SettingsForDestination, TakesTheLastRowOfTheName) {
    const DestinationList list = listOf({{"A", "one.KVD", "/x/", "one.PAD", "KTap"},
                                         {"B", "b.KVD", "/y/", "b.PAD", "WTERM"},
                                         {"A", "two.KVD", "/z/", "two.PAD", "XTERM"}});
    const RunSettings settings = SettingsForDestination(list, "A", logOnly());
    EXPECT_EQ(settings.logFile, "in.LOG");
    EXPECT_EQ(settings.dataFile, "two.KVD");
    EXPECT_EQ(settings.scriptFile, "/z/two.PAD");
    EXPECT_EQ(settings.format, ScriptFormat::kXterm);
}

TEST(SettingsForDestination, KeepsTheFormatWhenTheCellNamesNone) {
    // An empty cell, a wrong case and a trailing blank each leave the format alone, so the names
    // must match exactly. The previous format differs from the default kWterm, so a reset to the
    // default would show.
    for (const char* format : {"", "wterm", "KTAP", "KTap "}) {
        RunSettings previous;
        previous.format = ScriptFormat::kKtxktbbs;
        const RunSettings settings = SettingsForDestination(
            listOf({{"A", "d.KVD", "/x/sub", "out.PAD", format}}), "A", previous);
        EXPECT_EQ(settings.format, ScriptFormat::kKtxktbbs) << format;
        // The directory and file name are joined as they stand.
        EXPECT_EQ(settings.scriptFile, "/x/subout.PAD") << format;
    }
}

TEST(SettingsForDestination, WithoutAMatchingRowKeepsTheLastSettings) {
    const DestinationList list = listOf({{"A", "d.KVD", "/x/", "out.PAD", "KTap"}});
    const RunSettings first = SettingsForDestination(list, "A", logOnly());
    // Names are compared case-sensitively.
    const RunSettings second = SettingsForDestination(list, "a", first);
    EXPECT_EQ(second.dataFile, "d.KVD");
    EXPECT_EQ(second.scriptFile, "/x/out.PAD");
    EXPECT_EQ(second.format, ScriptFormat::kKtap);
    EXPECT_FALSE(HasDestination(list, "a"));
    EXPECT_TRUE(HasDestination(list, "A"));
}

TEST(SettingsForDestination, BeforeAnyMatchHasNoFiles) {
    const RunSettings settings = SettingsForDestination(listOf({}), "A", logOnly());
    EXPECT_TRUE(settings.dataFile.empty());
    EXPECT_TRUE(settings.scriptFile.empty());
    EXPECT_EQ(settings.format, ScriptFormat::kWterm);
}

}  // namespace
}  // namespace kuravel
