// New, Edit and Delete on the destination list, and the row they act on.
#include <gtest/gtest.h>

#include "destination_editing.h"
#include "list_fixture.h"

using namespace kuravel;
using namespace kuravel::window_logic;

TEST(DestinationEditing, TheHighlightedRowIsTheTargetWhenItHoldsADestination) {
    const DestinationList list = ListOf({"SAKURA", "KIKU", "HANA"});
    EXPECT_EQ(TargetRow(list, 3), 3);
    EXPECT_EQ(TargetRow(list, 1), 1);
    // Rows count from 1, so three destinations make 1 to 3 valid; 0 and 4 are the nearest misses
    // on either side.
    for (const int none : {-1, 0, 4, 15})
        EXPECT_EQ(TargetRow(list, none), std::nullopt) << none;
}

TEST(DestinationEditing, DeleteMovesTheRowsBelowUpAndAsksByName) {
    DestinationList list = ListOf({"SAKURA", "KIKU", "HANA"});
    EXPECT_EQ(DeleteQuestion(list, 2), "KIKU を削除します。");
    // Removing row 2 moves HANA from row 3 to row 2 with all its fields, and row 3 then reads as
    // an empty entry.
    DeleteDestination(list, 2);
    EXPECT_EQ(NetNames(list), (std::vector<std::string>{"SAKURA", "HANA"}));
    EXPECT_EQ(EntryOfRow(list, 2),
              (DestinationEntry{"HANA", "HANA.KVD", "/pad/", "HANA.PAD", "WTERM"}));
    EXPECT_EQ(EntryOfRow(list, 3), DestinationEntry{});
    DeleteDestination(list, 9);  // no such row: nothing
    EXPECT_EQ(list.DestCount(), 2);
}

TEST(DestinationEditing, AddAndReplaceKeepTheFormatWhenTheEntryNamesNone) {
    DestinationList list = ListOf({"SAKURA"});
    // A row left over from a delete holds nothing the new one takes over.
    list.setCell(kFormatName, 2, "XTERM");
    // The new entry goes to the row after the last one, here 2. Its empty format must overwrite
    // the leftover XTERM.
    const int row = AddDestination(list, {"HANA", "H.KVD", "/h/", "H.PAD", ""});
    EXPECT_EQ(row, 2);
    EXPECT_EQ(EntryOfRow(list, 2), (DestinationEntry{"HANA", "H.KVD", "/h/", "H.PAD", ""}));
    // Replacing differs from adding: an empty format leaves the row's own, here WTERM, while the
    // other four fields are overwritten.
    ReplaceDestination(list, 1, {"SAKURA2", "S.KVD", "/s/", "S.PAD", ""});
    EXPECT_EQ(EntryOfRow(list, 1), (DestinationEntry{"SAKURA2", "S.KVD", "/s/", "S.PAD", "WTERM"}));
}

TEST(DestinationEditing, TheCountCaptionHasOneFormAndGroupsItsDigits) {
    EXPECT_EQ(CountCaption(0), "回送先(登録数 0)");
    // Four digits are the shortest number that shows the grouping.
    EXPECT_EQ(CountCaption(1234), "回送先(登録数 1,234)");
}
