// New, Edit and Delete on the destination list.
#include "destination_editing.h"

#include "window_texts.h"

namespace kuravel::window_logic {

namespace {

void setTexts(DestinationList& list, int row, const DestinationEntry& entry) {
    list.setCell(kNetName, row, entry.netName);
    list.setCell(kDataFile, row, entry.dataFile);
    list.setCell(kOutDir, row, entry.outputFolder);
    list.setCell(kPadFile, row, entry.padFile);
    // An empty format name leaves the cell as it was, so an edit cannot clear a format through
    // here.
    if (!entry.formatName.empty())
        list.setCell(kFormatName, row, entry.formatName);
}

}  // namespace

std::optional<int> TargetRow(const DestinationList& list, int highlightedRow) {
    // Row 0 and rows past the last destination give nothing.
    if (highlightedRow < 1 || highlightedRow > list.DestCount())
        return std::nullopt;
    return highlightedRow;
}

DestinationEntry EntryOfRow(const DestinationList& list, int row) {
    // The values follow the member order of DestinationEntry; reordering its fields would mix up
    // the texts.
    return {std::string(list.Cell(kNetName, row)), std::string(list.Cell(kDataFile, row)),
            std::string(list.Cell(kOutDir, row)), std::string(list.Cell(kPadFile, row)),
            std::string(list.Cell(kFormatName, row))};
}

int AddDestination(DestinationList& list, const DestinationEntry& entry) {
    const int row = list.DestCount() + 1;
    // Cleared first because setTexts skips an empty format, which would otherwise leave old text
    // in the new row. The count goes up only once the row is filled.
    for (int col = 0; col < kDestColumns; ++col)
        list.setCell(col, row, "");
    setTexts(list, row, entry);
    list.setDestCount(row);
    return row;
}

void ReplaceDestination(DestinationList& list, int row, const DestinationEntry& entry) {
    setTexts(list, row, entry);
}

void DeleteDestination(DestinationList& list, int row) {
    const int count = list.DestCount();
    if (row < 1 || row > count)
        return;
    // Each row takes the one below, from the top down, so no row is overwritten before it is
    // copied. Deleting row 1 of 3 moves 2 to 1 and 3 to 2, then clears row 3 and sets the count to
    // 2. For the last row the loop does nothing.
    for (int r = row; r < count; ++r) {
        for (int col = 0; col < kDestColumns; ++col)
            list.setCell(col, r, std::string(list.Cell(col, r + 1)));
    }
    for (int col = 0; col < kDestColumns; ++col)
        list.setCell(col, count, "");
    list.setDestCount(count - 1);
}

std::string DeleteQuestion(const DestinationList& list, int row) {
    return FromSjis(list.Cell(kNetName, row)) + " を削除します。";
}

std::string CountCaption(int count) {
    return "回送先(登録数 " + GroupedDigits(count) + ")";
}

std::vector<std::string> NetNames(const DestinationList& list) {
    std::vector<std::string> names;
    // Row 1 lands at index 0, so an index here is one less than its row.
    for (int row = 1; row <= list.DestCount(); ++row)
        names.emplace_back(list.Cell(kNetName, row));
    return names;
}

}  // namespace kuravel::window_logic
