// The messages of failed runs and list files, in Japanese.
#include "failure_messages.h"

#include <string_view>

#include "history_rebuilding.h"
#include "message_texts.h"
#include "platform_file.h"
#include "run_messages.h"
#include "window_texts.h"

namespace kuravel::window_logic {

namespace {

// Pairs a kind of system error with its Japanese text. A kind missing from the table is shown in
// the system's words alone.
struct Reason {
    platform::ErrorKind kind;
    std::string_view text;
};

// The reasons a user meets with the files of a run and the list file.
constexpr Reason kReasons[] = {
    {platform::ErrorKind::kNotFound, "ファイルまたはフォルダがありません"},
    {platform::ErrorKind::kAccessDenied, "アクセスが許可されていません"},
    {platform::ErrorKind::kNotPermitted, "操作が許可されていません"},
    {platform::ErrorKind::kReadOnly, "読み出し専用のファイルシステムです"},
    {platform::ErrorKind::kNoSpace, "ディスクに空きがありません"},
    {platform::ErrorKind::kQuotaExceeded, "ディスクの使用量の上限を超えました"},
    {platform::ErrorKind::kIsDirectory, "フォルダです"},
    {platform::ErrorKind::kNotDirectory, "パスの途中にフォルダでないものがあります"},
    {platform::ErrorKind::kInputOutput, "入出力エラーが起きました"},
    {platform::ErrorKind::kNameTooLong, "名前が長すぎます"},
    {platform::ErrorKind::kTooManyOpen, "開いているファイルが多すぎます"},
    {platform::ErrorKind::kBusy, "使用中です"},
    {platform::ErrorKind::kTooLarge, "ファイルが大きすぎます"},
    {platform::ErrorKind::kLinkLoop, "シンボリックリンクが多すぎます"},
    {platform::ErrorKind::kInvalid, "この操作はできません"},
};

constexpr std::string_view kLogRole = "ログファイル";
constexpr std::string_view kDataRole = "データファイル";
constexpr std::string_view kScriptRole = "出力ファイル";

// Closes the messages whose remedy lies in the data file; kAgain serves those where something else
// has to be put right first.
constexpr std::string_view kMendDataFile =
    "データファイルを直してから、もう一度「開始」を押してください。";
constexpr std::string_view kAgain = "もう一度「開始」を押してください。";

// "ROLE「FILE」ACTION" and the reason on the next line.
std::string fileFailure(std::string_view role, const std::filesystem::path& file,
                        std::string_view action, int errorNumber) {
    // An error number of 0 means there is no system reason, and the reason line is left out.
    std::string text = std::string(role) + Quoted(DisplayPath(file)) + std::string(action);
    if (errorNumber != 0)
        text += "\n理由: " + SystemReasonText(errorNumber);
    return text;
}

std::string lines(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) {
        // The line break goes in only once there is text, so the result neither starts nor ends
        // with one of its own.
        if (!text.empty())
            text += '\n';
        text += part;
    }
    return text;
}

std::string named(std::string_view role, const std::filesystem::path& file) {
    return std::string(role) + ": " + DisplayPath(file);
}

}  // namespace

std::string SystemReasonText(int errorNumber) {
    const std::string system = SystemReason(errorNumber);
    const platform::ErrorKind kind = platform::errorKind(errorNumber);
    // Looks up the kind and not the raw number, so different codes of one kind share a text.
    // kOther is excluded because it says nothing about the cause.
    for (const Reason& reason : kReasons) {
        if (reason.kind == kind && kind != platform::ErrorKind::kOther)
            return std::string(reason.text) + " (" + system + ")";
    }
    return system;
}

// Works in two stages. The switch answers failures that have a text or remedy of their own, and
// others return the program's message unchanged. Only kInputOutput leaves the switch; its file is
// then compared with the run's settings to tell which role it played and whether reading or
// writing failed.
std::string RunFailureMessage(const RunError& error, const RunSettings& settings) {
    const std::string own = ErrorText(error);
    switch (error.failure()) {
        case Failure::kDataFileMissing:
            return lines({own,
                          "「編集」で回送先のデータファイルを正しい場所に直すか、"
                          "ファイルをその場所に戻してください。"});
        case Failure::kDataFileBadLine:
            // The program's own text is not used here: the message is built from the file and line
            // and adds how a board line is written.
            return lines({named(kDataRole, error.file()) + " の " + GroupedDigits(error.line()) +
                              " 行目に誤りがあります。",
                          "ボードの対応は「回送元のボード番号 回送先のボード番号」の二つの"
                          "数で書きます。",
                          kMendDataFile});
        case Failure::kTooManyMailOptions:
            // The file is named on a line of its own between the program's text and the remedy.
            return lines({own, named(kDataRole, error.file()),
                          "メールオプションは 20 行までです。" + std::string(kMendDataFile)});
        case Failure::kSourceNetIdMissing:
        // Both missing ids are put right in the data file, so they share one answer.
        case Failure::kDestNetIdMissing:
            return lines({own, kMendDataFile});
        case Failure::kScriptWriteFailed:
            return lines({own, named(kScriptRole, error.file()),
                          "ディスクの空きを確かめてから、" + std::string(kAgain)});
        case Failure::kNotRegularFile:
            // Only the two inputs get the message with a role; for any other file the program's
            // text stands.
            if (error.file() == settings.logFile || error.file() == settings.dataFile) {
                // A folder, pipe or device given as an input: the file and the reason.
                const auto role = error.file() == settings.logFile ? kLogRole : kDataRole;
                // The 0 keeps fileFailure from adding a system reason, since the reason here is
                // the program's own text, converted from Shift-JIS and appended in the same
                // layout.
                return fileFailure(role, error.file(), "を読み込めません。", 0) +
                       "\n理由: " + FromSjis(texts::kNotRegularFile);
            }
            return own;
        case Failure::kHistoryUnusable:
            // kuravel-run's text names its option; here the list's entry
            // makes the history again.
            return lines({"回送の記録" + Quoted(DisplayPath(error.file())) +
                              "が空か壊れているか古い形式です。",
                          "回送先リストでこの回送先の行を右クリックし、「" +
                              std::string(kRebuildHistoryEntry) +
                              "」でアップロードスクリプトから作り直してから、" +
                              std::string(kAgain)});
        case Failure::kInputOutput:
            break;
        default:
            return own;
    }
    // The comparisons run in order, so if two settings name the same path the earlier role is
    // reported. A file that matches none of them still gets a general message with its path and
    // reason.
    const std::filesystem::path& file = error.file();
    if (file == settings.logFile)
        return fileFailure(kLogRole, file, "を読み込めません。", error.systemError());
    if (file == settings.dataFile)
        return fileFailure(kDataRole, file, "を読み込めません。", error.systemError());
    if (file == settings.scriptFile)
        return fileFailure(kScriptRole, file, "に書き込めません。", error.systemError());
    return fileFailure("ファイル", file, "を扱えません。", error.systemError());
}

bool IsStopOnRequest(const RunError& error) {
    // Hang-up, interrupt and terminate all count as a requested stop, so a caller can tell them
    // from real failures.
    switch (error.failure()) {
        case Failure::kStoppedByHangUp:
        case Failure::kStoppedByInterrupt:
        case Failure::kStoppedByTerminate:
            return true;
        default:
            return false;
    }
}

std::string ListFileFailureMessage(const RunError& error, ListFileAction action) {
    // The action only chooses the wording; file and system reason come from the error in either
    // case.
    return fileFailure(
        "回送先リスト", error.file(),
        action == ListFileAction::kRead ? "を読み込めません。" : "に書き込めません。",
        error.systemError());
}

}  // namespace kuravel::window_logic
