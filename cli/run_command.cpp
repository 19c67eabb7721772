#include "run_command.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "cp932.h"
#include "data_file_check.h"
#include "data_file_contents.h"
#include "destination_list.h"
#include "destination_list_location.h"
#include "destination_settings.h"
#include "errors.h"
#include "history_rebuild.h"
#include "host_profile_library.h"
#include "message_report.h"
#include "platform_file.h"
#include "platform_process.h"
#include "report_output.h"
#include "run_messages.h"
#include "utf8_to_cp932.h"

namespace kuravel::cli {

namespace {

// The window program's list file: kuravel.DAT beside the programs, or in the
// user's configuration folder where the programs' folder takes no files.
std::filesystem::path DefaultListFile() {
    std::filesystem::path self;
    if (const int error = platform::executablePath(self))
        throw RunError(Failure::kInputOutput, "kuravel.DAT", 0, error);
    return ListFileLocation(self.parent_path() / "kuravel", UserConfigFolder());
}

// The window program takes a missing list for an empty one, which it will
// save; here it would only turn into "no destination named NET", hiding a
// mistyped path. A missing list is an input/output error of its own; when
// it is the default list, the message says where a list comes from.
void RequireListFile(const std::filesystem::path& listFile, bool isDefault) {
    // A pipe or a device would keep the open or the reading waiting.
    std::error_code statusError;
    const auto status = std::filesystem::status(listFile, statusError);
    if (!statusError && std::filesystem::exists(status) &&
        !std::filesystem::is_regular_file(status))
        throw RunError(Failure::kNotRegularFile, listFile);
    platform::File file;
    if (const int error = file.open(listFile, platform::OpenMode::kRead)) {
        const bool noListYet = isDefault && platform::isNotFound(error);
        throw RunError(Failure::kInputOutput, listFile, 0, error,
                       noListYet ? "the window program, kuravel, makes this list when a "
                                   "destination is added; --list FILE names another list"
                                 : "");
    }
}

// The list file a run of the list form reads its destination from.
std::filesystem::path ListFileOf(const Command& command) {
    return command.listFile.empty() ? DefaultListFile() : command.listFile;
}

RunSettings SettingsOf(const Command& command) {
    RunSettings settings;
    settings.logFile = command.logFile;
    settings.resend = command.resend;
    if (command.form == Command::Form::kData) {
        settings.dataFile = command.dataFile;
        settings.scriptFile = command.outFile;
        settings.format = command.format;
        return settings;
    }
    const std::filesystem::path listFile = ListFileOf(command);
    RequireListFile(listFile, command.listFile.empty());
    DestinationList list;
    DestinationListFile(listFile).load(list);
    if (!HasDestination(list, command.netName))
        throw UsageError("no destination named " + codec::utf8FromCp932(command.netName) + " in " +
                             DisplayPath(listFile),
                         false);
    return SettingsForDestination(list, command.netName, settings);
}

bool SameFileOrName(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error) && !error)
        return true;
    // A file not made yet (a history's journal) is refused by its name.
    const std::filesystem::path realA = std::filesystem::weakly_canonical(a, error);
    if (error)
        return false;
    const std::filesystem::path realB = std::filesystem::weakly_canonical(b, error);
    return !error && realA == realB;
}

// The report is written over whatever file its name names: never over one
// the run reads or writes, the destination list among them.
void RequireReportOfItsOwn(const std::filesystem::path& report, const Command& command,
                           const RunSettings& settings) {
    if (ReportOutput::isStandardOutput(report))
        return;
    std::vector<std::filesystem::path> used = FilesOfRun(settings);
    if (command.form != Command::Form::kData)
        used.push_back(ListFileOf(command));
    for (const std::filesystem::path& file : used) {
        if (!file.empty() && SameFileOrName(report, file))
            throw RunError(Failure::kSameFile, report);
    }
}

// The run's observer for kuravel-run: the progress as the terminal shows
// it, and a row of the report for every message.
class ReportingObserver : public RunObserver {
  public:
    ReportingObserver(RunObserver& terminal, ReportOutput* report)
        : terminal_(terminal), report_(report) {}

    void progress(int percent) override { terminal_.progress(percent); }
    void bytesRead(std::int64_t bytes) override { terminal_.bytesRead(bytes); }
    Stop stopRequested() override { return terminal_.stopRequested(); }
    void messageDecided(const MessageOutcome& outcome) override {
        if (report_ != nullptr)
            report_->write(report::RowLine(report::FieldsOf(outcome)));
    }
    bool wantsMessageOutcomes() const override { return report_ != nullptr; }

  private:
    RunObserver& terminal_;
    ReportOutput* report_;
};

}  // namespace

RunResult RunCommand(const Command& command, RunObserver& observer) {
    RunSettings settings = SettingsOf(command);
    settings.logEncoding = command.logEncoding;
    settings.dryRun = command.dryRun;
    settings.logFromStandardInput = command.logFromStandardInput();
    settings.scriptToStandardOutput = command.scriptToStandardOutput();
    codec::Utf8ToCp932 utf8;
    settings.utf8Converter = &utf8;
    profiles::SetHostProfiles(settings, command.hostProfile);

    // Opened before the run, so that a report that cannot be written stops
    // it before anything else is touched.
    std::optional<ReportOutput> report;
    if (!command.reportFile.empty()) {
        RequireReportOfItsOwn(command.reportFile, command, settings);
        report.emplace(command.reportFile);
        report->write(report::HeaderLine());
    }
    ReportingObserver reporting(observer, report ? &*report : nullptr);
    // The gauge stands at 0 before the run, as the window program's does.
    if (!settings.logFromStandardInput)
        observer.progress(0);
    RunResult result;
    try {
        result = Run(settings, reporting);
    } catch (const RunError&) {
        // The rows up to the failure say how far the run came.
        if (report)
            report->close();
        throw;
    }
    if (report)
        report->close();
    return result;
}

std::string RebuildHistoryOf(const Command& command) {
    if (!command.outFile.empty())
        return RebuiltText(RebuildHistory(command.outFile, command.format));
    const RunSettings settings = SettingsOf(command);
    return RebuiltText(RebuildHistory(settings.scriptFile, settings.format));
}

std::string CheckDataFile(const Command& command) {
    codec::Utf8ToCp932 utf8;
    return DataFileCheckText(command.dataFile, LoadDataFileContents(command.dataFile, &utf8));
}

}  // namespace kuravel::cli
