// The destination dialog's checks of an entry.
#include "destination_checks.h"

#include "window_texts.h"

namespace kuravel::window_logic {

namespace {

// The format name is returned after the switch, which also gives a result for any value without a
// case.
std::string_view textOf(const DestinationEntry& entry, DestColumn field) {
    switch (field) {
        case kNetName:
            return entry.netName;
        case kDataFile:
            return entry.dataFile;
        case kOutDir:
            return entry.outputFolder;
        case kPadFile:
            return entry.padFile;
        case kFormatName:
            break;
    }
    return entry.formatName;
}

bool onlyBlanks(std::string_view text) {
    // An empty text has no such character either, so it counts as blank.
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

// A column without a rule, such as kFormatName, gets the first rule, the net name's. The reference
// stays valid for the program's life.
const FieldRule& RuleOf(DestColumn field) {
    for (const FieldRule& rule : kFieldRules) {
        if (rule.column == field)
            return rule;
    }
    return kFieldRules[0];
}

std::optional<Refusal> CheckFieldBytes(DestColumn field, std::string_view sjis) {
    const FieldRule& rule = RuleOf(field);
    // The limit counts bytes, not characters: 16 double-byte characters fill the net name's 32,
    // and a 17th makes 34 and is refused. kAnyLength is the largest size_t, so those fields always
    // pass.
    if (sjis.size() <= rule.maxBytes)
        return std::nullopt;
    return Refusal{field, Quoted(rule.name) + "は Shift-JIS で " + std::to_string(rule.maxBytes) +
                              " バイトまでです（" + std::to_string(sjis.size()) +
                              " バイトあります）。"};
}

Refusal NotShiftJis(DestColumn field) {
    return {field, Quoted(RuleOf(field).name) + "に Shift-JIS で表せない文字があります。"};
}

std::optional<Refusal> CheckEntry(const DestinationEntry& entry, const DestinationList& list,
                                  int editedRow) {
    if (onlyBlanks(entry.netName))
        return Refusal{kNetName, "ネット名を入力してください。"};
    // Rows start at 1, so editedRow 0 skips none, while an edited row may keep its own name. Names
    // are compared byte for byte, so a difference in case makes another name.
    for (int row = 1; row <= list.DestCount(); ++row) {
        if (row != editedRow && list.Cell(kNetName, row) == entry.netName)
            return Refusal{kNetName, Quoted(FromSjis(entry.netName)) +
                                         "という回送先はもう登録されています。"
                                         "別のネット名にしてください。"};
    }
    // The first field over its limit, in the table's order, decides the refusal.
    for (const FieldRule& rule : kFieldRules) {
        if (std::optional<Refusal> refusal =
                CheckFieldBytes(rule.column, textOf(entry, rule.column)))
            return refusal;
    }
    return std::nullopt;
}

std::optional<std::string> UnsetFieldMessage(const DestinationList& list, int row,
                                             std::initializer_list<DestColumn> fields) {
    // The caller's order of fields decides which empty one is named.
    for (const DestColumn field : fields) {
        if (list.Cell(field, row).empty())
            return Quoted(FromSjis(list.Cell(kNetName, row))) + "の" +
                   std::string(RuleOf(field).name) + "が設定されていません。";
    }
    return std::nullopt;
}

}  // namespace kuravel::window_logic
