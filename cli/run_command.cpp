#include "run_command.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "cp932.h"
#include "data_file_check.h"
#include "data_file_contents.h"
#include "destination_list.h"
#include "destination_list_location.h"
#include "destination_settings.h"
#include "errors.h"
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
// mistyped path. A missing list is an input/output error of its own.
void RequireListFile(const std::filesystem::path& listFile) {
    platform::File file;
    if (const int error = file.open(listFile, platform::OpenMode::kRead))
        throw RunError(Failure::kInputOutput, listFile, 0, error);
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
    const std::filesystem::path listFile =
        command.listFile.empty() ? DefaultListFile() : command.listFile;
    RequireListFile(listFile);
    DestinationList list;
    DestinationListFile(listFile).load(list);
    if (!HasDestination(list, command.netName))
        throw UsageError("no destination named " + codec::utf8FromCp932(command.netName) + " in " +
                             DisplayPath(listFile),
                         false);
    return SettingsForDestination(list, command.netName, settings);
}

// The report is written over whatever file its name names: never over one
// the run reads or writes.
void RequireReportOfItsOwn(const std::filesystem::path& report, const RunSettings& settings) {
    if (ReportOutput::isStandardOutput(report))
        return;
    for (const std::filesystem::path& used :
         {settings.logFile, settings.dataFile, settings.scriptFile}) {
        std::error_code error;
        if (!used.empty() && std::filesystem::equivalent(report, used, error))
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
        RequireReportOfItsOwn(command.reportFile, settings);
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

std::string CheckDataFile(const Command& command) {
    codec::Utf8ToCp932 utf8;
    return DataFileCheckText(command.dataFile, LoadDataFileContents(command.dataFile, &utf8));
}

}  // namespace kuravel::cli
