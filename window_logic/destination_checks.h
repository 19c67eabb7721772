#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "destination_entry.h"
#include "destination_list.h"

// What the destination dialog lets through with OK: a net name that is
// given and not another destination's, and texts the list file can keep.
namespace kuravel::window_logic {

// A field of the dialog: its list column, its name in messages (UTF-8) and
// the bytes of Shift-JIS the list file keeps of it. Paths of any length are
// kept, those longer than their record field beside the list file.
inline constexpr std::size_t kAnyLength = std::numeric_limits<std::size_t>::max();
struct FieldRule {
    DestColumn column;
    std::string_view name;
    std::size_t maxBytes;
};
inline constexpr std::array<FieldRule, 4> kFieldRules = {{
    {kNetName, "ネット名", 32},
    {kDataFile, "データファイル", kAnyLength},
    {kOutDir, "ディレクトリ", kAnyLength},
    {kPadFile, "ファイル名", kAnyLength},
}};

const FieldRule& RuleOf(DestColumn field);

// Why a field cannot be taken: the field to put the focus in and the message.
struct Refusal {
    DestColumn field;
    std::string message;
    bool operator==(const Refusal&) const = default;
};

// A field's Shift-JIS text against its limit.
std::optional<Refusal> CheckFieldBytes(DestColumn field, std::string_view sjis);

// The refusal of a text with a character Shift-JIS cannot hold.
Refusal NotShiftJis(DestColumn field);

// The whole entry as the dialog's OK gives it, for the list's row editedRow
// (0 for a new destination): the net name first (empty, blanks only, or the
// name of another row), then each field's length.
std::optional<Refusal> CheckEntry(const DestinationEntry& entry, const DestinationList& list,
                                  int editedRow);

// A row that leaves one of these fields empty, which a run or a rebuild of
// its history needs: "「NAME」のFIELDが設定されていません。" for the first.
std::optional<std::string> UnsetFieldMessage(const DestinationList& list, int row,
                                             std::initializer_list<DestColumn> fields);

}  // namespace kuravel::window_logic
