// The rebuild of a destination's forwarding history, as the main window offers it.
#include "history_rebuilding.h"

#include "cp932.h"
#include "destination_checks.h"
#include "destination_editing.h"
#include "failure_messages.h"
#include "message_texts.h"
#include "platform_file.h"
#include "run_messages.h"
#include "window_texts.h"

namespace kuravel::window_logic {

namespace {

std::string scriptNamed(std::string_view scriptText) {
    return "アップロードスクリプト" + Quoted(scriptText);
}

// A script no run has written yet has no history to make: the first run
// makes it.
std::string noScriptYet(std::string_view scriptText) {
    return scriptNamed(scriptText) + "はまだありません。回送の記録は最初の回送で作られます。";
}

std::string unreadable(std::string_view scriptText, std::string_view reason) {
    return scriptNamed(scriptText) + "を読み込めません。\n理由: " + std::string(reason);
}

std::string question(std::string_view scriptText) {
    // Messages taken out of the script are no longer in the history made
    // from it: the user is told before the old history is replaced.
    return scriptNamed(scriptText) +
           "にあるメッセージから回送の記録を作り直します。\n"
           "スクリプトの横にある回送の記録は、作り直した記録で置き換わります。"
           "スクリプトから消したメッセージは、次の回送でもう一度書き込まれます。";
}

}  // namespace

std::variant<RebuildPlan, RebuildRefusal> PlanRebuild(const DestinationList& list,
                                                      int highlightedRow,
                                                      ScriptFormat previousFormat) {
    const std::optional<int> target = TargetRow(list, highlightedRow);
    if (!target)
        return RebuildRefusal{"回送記録を作り直す回送先の行をクリックして選んでください。"};
    const int row = *target;
    if (std::optional<std::string> unset = UnsetFieldMessage(list, row, {kOutDir, kPadFile}))
        return RebuildRefusal{std::move(*unset)};

    RebuildPlan plan;
    const std::string sjisScript =
        std::string(list.Cell(kOutDir, row)) + std::string(list.Cell(kPadFile, row));
    plan.script = codec::pathFromCp932(sjisScript);
    plan.format = ScriptFormatNamed(list.Cell(kFormatName, row)).value_or(previousFormat);
    plan.scriptText = FromSjis(sjisScript);
    platform::FileStatus status;
    const int error = platform::statusOf(plan.script, status);
    if (error != 0 && platform::isNotFound(error))
        return RebuildRefusal{noScriptYet(plan.scriptText)};
    // Any other reason is told by the rebuild, which meets it again.
    plan.question = question(plan.scriptText);
    return plan;
}

RebuildOutcome RebuildPlannedHistory(const RebuildPlan& plan) {
    try {
        return {true, RebuiltText(RebuildHistory(plan.script, plan.format), CountStyle::kGrouped)};
    } catch (const RunError& error) {
        return {false, RebuildFailureMessage(error, plan)};
    }
}

std::string RebuildFailureMessage(const RunError& error, const RebuildPlan& plan) {
    const bool ofScript = error.file() == plan.script;
    switch (error.failure()) {
        case Failure::kScriptInUse:
            return ErrorText(error) + "\n回送が終わってから、もう一度「" +
                   std::string(kRebuildHistoryEntry) + "」を選んでください。";
        case Failure::kNotRegularFile:
            if (ofScript)
                return unreadable(plan.scriptText, FromSjis(texts::kNotRegularFile));
            break;
        case Failure::kInputOutput:
            if (ofScript && platform::isNotFound(error.systemError()))
                return noScriptYet(plan.scriptText);
            if (ofScript && error.systemError() != 0)
                return unreadable(plan.scriptText, SystemReasonText(error.systemError()));
            break;
        default:
            break;
    }
    return ErrorText(error);
}

}  // namespace kuravel::window_logic
