// The report's Japanese texts: one table a fate.
#include "report_texts.h"

namespace kuravel::window_logic {

namespace {

// Gives fates their Japanese words from one constant table searched line by line, so that looking
// up a name and asking whether there is one cannot disagree. The views handed out from the table
// point at string literals and stay valid for the whole program.
struct FateEntry {
    Fate fate;
    std::string_view text;
};

// One line a fate; a new fate of the engine gets its line here.
constexpr FateEntry kFateTexts[] = {
    {Fate::kForwarded, "回送した"},
    {Fate::kNotRead, "読んでいない"},
    {Fate::kBoardNotMapped, "ボードの対応なし"},
    {Fate::kNotAddressed, "回送先宛てでない"},
    {Fate::kLocal, "LOCAL 指定"},
    {Fate::kOnlyElsewhere, "ONLY で他のネットだけ"},
    {Fate::kExceptHere, "EXCEPT で回送先を除外"},
    {Fate::kBeenThere, "回送済みのネットを通った"},
    {Fate::kPrivateWithoutMail, "メール指定のない私信"},
    {Fate::kAlreadyForwarded, "前に回送済み"},
    {Fate::kRefused, "安全に書けない項目"},
    {Fate::kBadOriginLine, "回送記録行の誤り"},
    {Fate::kLogEndsInBody, "ログが本文の途中で終了"},
};

const FateEntry* entryOf(Fate fate) {
    for (const FateEntry& entry : kFateTexts) {
        if (entry.fate == fate)
            return &entry;
    }
    // Not an error: FateText falls back to the report name, and HasFateText answers false.
    return nullptr;
}

}  // namespace

std::string_view KindText(bool isPrivate) {
    return isPrivate ? "メール" : "ボード";
}

std::string_view FateText(Fate fate) {
    const FateEntry* entry = entryOf(fate);
    return entry ? entry->text : FateName(fate);
}

bool HasFateText(Fate fate) {
    return entryOf(fate) != nullptr;
}

// Begins with a blank because it follows the number directly; the empty text for other fates lets
// a caller append it without a test.
std::string_view ToColumnSuffix(Fate fate) {
    return fate == Fate::kBadOriginLine ? " 行目" : "";
}

}  // namespace kuravel::window_logic
