// The destination dialog's OK: net names that are missing or taken, and
// texts longer than the list file keeps.
#include <gtest/gtest.h>

#include "destination_checks.h"
#include "list_fixture.h"

using namespace kuravel;
using namespace kuravel::window_logic;

namespace {

// The other fields hold texts that pass the check, so only the name can bring a refusal.
DestinationEntry entryNamed(std::string name) {
    return {std::move(name), "D.KVD", "/pad/", "OUT.PAD", "KTap"};
}

// editedRow counts from 1, and 0 stands for a new entry, which has no row of its own to leave out
// of the search for duplicates. An expected nullopt means the entry is accepted.
struct Case {
    const char* what;
    DestinationEntry entry;
    int editedRow;
    std::optional<Refusal> expected;
};

}  // namespace

TEST(DestinationChecks, OkTakesOnlyANewNetNameAndTextsTheListFileKeeps) {
    // SAKURA is row 1 and HANA row 2. HANA therefore passes while row 2 is edited, but SAKURA is
    // refused both for a new entry and for row 2. The names of 32 and 33 bytes pin the limit from
    // both sides.
    const DestinationList list = ListOf({"SAKURA", "HANA"});
    const Case cases[] = {
        {"a new name", entryNamed("MIDORI"), 0, std::nullopt},
        {"the edited row keeps its name", entryNamed("HANA"), 2, std::nullopt},
        {"empty", entryNamed(""), 0, Refusal{kNetName, "ネット名を入力してください。"}},
        {"blanks only", entryNamed("  "), 1, Refusal{kNetName, "ネット名を入力してください。"}},
        {"another row's name", entryNamed("SAKURA"), 0,
         Refusal{kNetName,
                 "「SAKURA」という回送先はもう登録されています。別のネット名にしてください。"}},
        {"another row's name on edit", entryNamed("SAKURA"), 2,
         Refusal{kNetName,
                 "「SAKURA」という回送先はもう登録されています。別のネット名にしてください。"}},
        {"a name of 33 bytes", entryNamed(std::string(33, 'N')), 0,
         Refusal{kNetName, "「ネット名」は Shift-JIS で 32 バイトまでです（33 バイトあります）。"}},
        {"a name of 32 bytes", entryNamed(std::string(32, 'N')), 0, std::nullopt},
        // Kept beside the list file (destination_list.h).
        {"paths of any length",
         {"MIDORI", std::string(300, 'D'), std::string(100, 'O'), "A-LONG-SCRIPT-NAME.PAD", ""},
         0,
         std::nullopt},
    };
    // Field and message are compared together, so a refusal with the right text on the wrong field
    // fails too.
    for (const Case& c : cases)
        EXPECT_EQ(CheckEntry(c.entry, list, c.editedRow), c.expected) << c.what;
}

TEST(DestinationChecks, TextsShiftJisCannotHoldNameTheirField) {
    // The quoted label in the message follows from the field passed in.
    EXPECT_EQ(NotShiftJis(kOutDir).message,
              "「ディレクトリ」に Shift-JIS で表せない文字があります。");
    EXPECT_EQ(NotShiftJis(kOutDir).field, kOutDir);
}
