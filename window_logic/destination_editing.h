#pragma once

#include <optional>
#include <string>
#include <vector>

#include "destination_entry.h"
#include "destination_list.h"

// What New, Edit and Delete do to the destination list, and what the main
// window says about it. The row the user highlighted is the one Edit and
// Delete act on.
namespace kuravel::window_logic {

// The destination row Edit and Delete act on: the highlighted row (a grid row,
// 1 for the first destination) when it holds a destination.
std::optional<int> TargetRow(const DestinationList& list, int highlightedRow);

DestinationEntry EntryOfRow(const DestinationList& list, int row);

// Adds the entry as the last destination; its row.
int AddDestination(DestinationList& list, const DestinationEntry& entry);

// Sets the row's texts; a row keeps its format when the entry names none.
void ReplaceDestination(DestinationList& list, int row, const DestinationEntry& entry);

// Removes the row; the rows below move up.
void DeleteDestination(DestinationList& list, int row);

// The question before a delete: "NAME を削除します。" (UTF-8).
std::string DeleteQuestion(const DestinationList& list, int row);

// The caption over the list: "回送先(登録数 N)" (UTF-8).
std::string CountCaption(int count);

// The net names in list order, Shift-JIS.
std::vector<std::string> NetNames(const DestinationList& list);

}  // namespace kuravel::window_logic
