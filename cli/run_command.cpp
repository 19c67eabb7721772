#include "run_command.h"

#include <filesystem>

#include "cp932.h"
#include "destination_list.h"
#include "destination_settings.h"
#include "errors.h"
#include "platform_file.h"
#include "platform_process.h"
#include "run_messages.h"

namespace kuravel::cli {

namespace {

// kuravel.DAT in the folder of the executables: the window program's list file.
std::filesystem::path DefaultListFile() {
    std::filesystem::path self;
    if (const int error = platform::executablePath(self))
        throw RunError(Failure::kInputOutput, "kuravel.DAT", 0, error);
    return self.parent_path() / "kuravel.DAT";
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

}  // namespace

RunResult RunCommand(const Command& command, RunObserver& observer) {
    const RunSettings settings = SettingsOf(command);
    // The gauge stands at 0 before the run, as the window program's does.
    observer.progress(0);
    return Run(settings, observer);
}

}  // namespace kuravel::cli
