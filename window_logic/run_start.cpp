// Start's checks of the two boxes, and the run they give.
#include "run_start.h"

#include <utility>

#include "cp932.h"
#include "destination_checks.h"
#include "destination_settings.h"
#include "window_texts.h"

namespace kuravel::window_logic {

namespace {

// Turns the texts of the two boxes into a run plan, or into a refusal naming the box to correct.
// The checks go from the log file box to the destination box and then to the fields of the row
// found, and the first failure ends them. Settings are built only after all have passed.
bool onlyBlanks(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

// Goes on to the last row instead of stopping at the first match: if rows 2 and 5 share a name,
// the result is 5. Rows count from 1, which leaves 0 free for no match.
int lastRowNamed(const DestinationList& list, std::string_view sjisNetName) {
    int found = 0;
    for (int row = 1; row <= list.DestCount(); ++row) {
        if (list.Cell(kNetName, row) == sjisNetName)
            found = row;
    }
    return found;
}

StartRefusal refuse(StartRefusal::Box box, std::string message) {
    return {box, std::move(message)};
}

}  // namespace

std::variant<RunPlan, StartRefusal> PlanRun(const DestinationList& list,
                                            std::string_view logFileUtf8,
                                            const std::optional<std::string>& sjisNetName,
                                            const RunSettings& previous) {
    using Box = StartRefusal::Box;
    // Only spaces and tabs count as blank; a full-width space passes as text.
    if (onlyBlanks(logFileUtf8))
        return refuse(Box::kLogFile,
                      "ログファイルを指定してください（参照で選ぶか、ファイルを"
                      "ウィンドウにドロップしてください）。");
    // Must come before the name is dereferenced below.
    if (!sjisNetName)
        return refuse(Box::kDestination, "「回送先」に Shift-JIS で表せない文字があります。");
    if (sjisNetName->empty())
        return refuse(Box::kDestination,
                      "回送先を指定してください（回送先リストの行をダブルクリックすると"
                      "入ります）。");
    const int row = lastRowNamed(list, *sjisNetName);
    const std::string quotedName = Quoted(FromSjis(*sjisNetName));
    if (row == 0)
        return refuse(Box::kDestination, quotedName + "という回送先は登録されていません。");
    // Without these the run would read or write a file the user never named.
    if (std::optional<std::string> unset =
            UnsetFieldMessage(list, row, {kDataFile, kOutDir, kPadFile}))
        return refuse(Box::kDestination, std::move(*unset));

    RunPlan plan;
    plan.settings = SettingsForDestination(list, *sjisNetName, previous);
    // A path made from char8_t is read as UTF-8 on every system; from plain char, Windows would
    // use its own code page.
    const std::u8string logFile(logFileUtf8.begin(), logFileUtf8.end());
    plan.settings.logFile = std::filesystem::path(logFile);
    plan.logFileText = std::string(logFileUtf8);
    // The two cells are joined as they stand, with no separator put between them.
    plan.scriptFileText =
        FromSjis(std::string(list.Cell(kOutDir, row)) + std::string(list.Cell(kPadFile, row)));
    return plan;
}

}  // namespace kuravel::window_logic
