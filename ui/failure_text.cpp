/*
 * Builds the Japanese messages for files that failed. runFailureText() and listFileFailureText()
 * choose a role and an action for the file, fileFailure() joins them into one sentence, and
 * systemReasonText() adds the reason by looking up the error's kind in kReasons. Fixed texts pass
 * through shown(), while texts from SystemReason() and ErrorText() are read as UTF-8 by
 * fromStdString(), so the two sorts must not be mixed up.
 */
#include "failure_text.h"

#include <string_view>

#include "cp932.h"
#include "message_texts.h"
#include "platform_file.h"
#include "run_messages.h"
#include "toolkit/sjis_text.h"
#include "ui_texts.h"

namespace kuravel::ui {

namespace {

// A row of kReasons. The kinds there are all different, so the order of the rows does not affect
// the lookup.
struct Reason {
    platform::ErrorKind kind;
    // Shift-JIS bytes. A hex escape takes in every hex digit that follows it, so a literal is
    // split where the next character is one: "\x83" "C" is two bytes, while "\x83C" would be a
    // single escape too large for a char.
    std::string_view sjisText;
};

// The reasons a user meets with the files of a run and the list file.
constexpr Reason kReasons[] = {
    {platform::ErrorKind::kNotFound,
     "\x83t\x83@\x83"
     "C\x83\x8b\x82\xdc\x82\xbd\x82\xcd\x83t\x83H\x83\x8b\x83_"
     "\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1"},  // "ファイルまたはフォルダがありません"
    {platform::ErrorKind::kAccessDenied,
     "\x83"
     "A\x83N\x83Z\x83X\x82\xaa\x8b\x96\x89\xc2\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc"
     "\x82\xb9\x82\xf1"},  // "アクセスが許可されていません"
    {platform::ErrorKind::kNotPermitted,
     "\x91\x80\x8d\xec\x82\xaa\x8b\x96\x89\xc2\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc"
     "\x82\xb9\x82\xf1"},  // "操作が許可されていません"
    {platform::ErrorKind::kReadOnly,
     "\x93\xc7\x82\xdd\x8fo\x82\xb5\x90\xea\x97p\x82\xcc\x83t\x83@\x83"
     "C\x83\x8b\x83V\x83X\x83"
     "e\x83\x80\x82\xc5\x82\xb7"},  // "読み出し専用のファイルシステムです"
    {platform::ErrorKind::kNoSpace,
     "\x83"
     "f\x83"
     "B\x83X\x83N\x82\xc9\x8b\xf3\x82\xab\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82"
     "\xf1"},  // "ディスクに空きがありません"
    {platform::ErrorKind::kQuotaExceeded,
     "\x83"
     "f\x83"
     "B\x83X\x83N\x82\xcc\x8eg\x97p\x97\xca\x82\xcc\x8f\xe3\x8c\xc0\x82\xf0\x92\xb4\x82"
     "\xa6\x82\xdc\x82\xb5\x82\xbd"},  // "ディスクの使用量の上限を超えました"
    {platform::ErrorKind::kIsDirectory,
     "\x83t\x83H\x83\x8b\x83_\x82\xc5\x82\xb7"},  // "フォルダです"
    {platform::ErrorKind::kNotDirectory,
     "\x83p\x83X\x82\xcc\x93r\x92\x86\x82\xc9\x83t\x83H\x83\x8b\x83_"
     "\x82\xc5\x82\xc8\x82\xa2\x82\xe0\x82\xcc\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82"
     "\xb7"},  // "パスの途中にフォルダでないものがあります"
    {platform::ErrorKind::kInputOutput,
     "\x93\xfc\x8fo\x97\xcd\x83G\x83\x89\x81["
     "\x82\xaa\x8bN\x82\xab\x82\xdc\x82\xb5\x82\xbd"},  // "入出力エラーが起きました"
    {platform::ErrorKind::kNameTooLong,
     "\x96\xbc\x91O\x82\xaa\x92\xb7\x82\xb7\x82\xac\x82\xdc\x82\xb7"},  // "名前が長すぎます"
    {platform::ErrorKind::kTooManyOpen,
     "\x8aJ\x82\xa2\x82\xc4\x82\xa2\x82\xe9\x83t\x83@\x83"
     "C\x83\x8b\x82\xaa\x91\xbd\x82\xb7\x82\xac\x82\xdc\x82\xb7"},  // "開いているファイルが多すぎます"
    {platform::ErrorKind::kBusy, "\x8eg\x97p\x92\x86\x82\xc5\x82\xb7"},  // "使用中です"
    {platform::ErrorKind::kTooLarge,
     "\x83t\x83@\x83"
     "C\x83\x8b\x82\xaa\x91\xe5\x82\xab\x82\xb7\x82\xac\x82\xdc\x82\xb7"},  // "ファイルが大きすぎます"
    {platform::ErrorKind::kLinkLoop,
     "\x83V\x83\x93\x83{\x83\x8a\x83"
     "b\x83N\x83\x8a\x83\x93\x83N\x82\xaa\x91\xbd\x82\xb7\x82\xac\x82\xdc\x82\xb7"},  // "シンボリックリンクが多すぎます"
    {platform::ErrorKind::kInvalid,
     "\x82\xb1\x82\xcc\x91\x80\x8d\xec\x82\xcd\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82"
     "\xf1"},  // "この操作はできません"
};

// "ROLE「FILE」ACTION" and the reason on the next line.
QString fileFailure(std::string_view role, const std::filesystem::path& file,
                    std::string_view action, int errorNumber) {
    QString text = shown(role) + shown(texts::kQuoteOpen) + codec::textOfPath(file) +
                   shown(texts::kQuoteClose) + shown(action);
    // Zero means there is no system reason to show; the message then stays on one line, and a
    // caller may add a reason of its own, as runFailureText() does.
    if (errorNumber != 0)
        text += QLatin1Char('\n') + shown(texts::kReasonOpen) + systemReasonText(errorNumber);
    return text;
}

}  // namespace

// Classifies the code first and then searches the table by kind, so different codes of one kind
// share a Japanese text. A kBusy code, for example, gives "使用中です", a space and the system's text
// in brackets.
QString systemReasonText(int errorNumber) {
    const QString system = QString::fromStdString(SystemReason(errorNumber));
    const platform::ErrorKind kind = platform::errorKind(errorNumber);
    for (const Reason& reason : kReasons) {
        // An unclassified code stays out of the table even if a row for kOther is ever added, and
        // so falls through to the system's text alone.
        if (reason.kind == kind && kind != platform::ErrorKind::kOther)
            return shown(reason.sjisText) + QStringLiteral(" (") + system + QLatin1Char(')');
    }
    return system;
}

// Sorts the failure in three steps: an input that is not a regular file, then the program's other
// failures, then input and output errors by file. Paths are compared as written, not by the file
// they lead to, so a file counts as the log, data or script file only when the error carries the
// same path as the settings.
QString runFailureText(const RunError& error, const RunSettings& settings) {
    if (error.failure() == Failure::kNotRegularFile &&
        (error.file() == settings.logFile || error.file() == settings.dataFile)) {
        // A folder, pipe or device given as an input: the file and the reason.
        const auto role =
            error.file() == settings.logFile ? texts::kLogFileRole : texts::kDataFileRole;
        // This failure brings no system error to explain, so 0 suppresses the reason in
        // fileFailure() and the program's own text takes its place on the second line.
        return fileFailure(role, error.file(), texts::kCannotRead, 0) + QLatin1Char('\n') +
               shown(texts::kReasonOpen) + shown(kuravel::texts::kNotRegularFile);
    }
    // From here on only kInputOutput is left, the kind of failure whose system error is worth
    // showing.
    if (error.failure() != Failure::kInputOutput)
        return QString::fromStdString(ErrorText(error));
    const std::filesystem::path& file = error.file();
    // The log file is tested first, here and above, so if the settings name one path for both
    // inputs the message calls it the log file.
    if (file == settings.logFile)
        return fileFailure(texts::kLogFileRole, file, texts::kCannotRead, error.systemError());
    if (file == settings.dataFile)
        return fileFailure(texts::kDataFileRole, file, texts::kCannotRead, error.systemError());
    if (file == settings.scriptFile)
        return fileFailure(texts::kScriptFileRole, file, texts::kCannotWrite, error.systemError());
    // A file that matches none of the three paths still gets a message, with a general role and
    // action in place of reading or writing.
    return fileFailure(texts::kOtherFileRole, file, texts::kCannotUse, error.systemError());
}

// The role is fixed here, so only the action has to come from the caller; the error supplies the
// path and the system's code.
QString listFileFailureText(const RunError& error, FileAction action) {
    return fileFailure(texts::kListFileRole, error.file(),
                       action == FileAction::kRead ? texts::kCannotRead : texts::kCannotWrite,
                       error.systemError());
}

}  // namespace kuravel::ui
