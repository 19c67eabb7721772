#include "run_command.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "cp932.h"
#include "destination_list.h"
#include "errors.h"
#include "run_driver.h"

namespace kuravel::cli {

namespace {

// kuravel.DAT in the folder of the executables: the window program's list file.
std::string DefaultListFile() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        throw IoError("/proc/self/exe", error.message());
    const std::string utf8 = (self.parent_path() / "kuravel.DAT").string();
    std::optional<std::string> sjis = codec::cp932FromUtf8(utf8);
    if (!sjis)
        throw IoError("kuravel.DAT",
                      "the program's folder has a name that Shift-JIS cannot hold; "
                      "name the list file with --list");
    return *std::move(sjis);
}

bool HasDestination(const DestinationList& list, std::string_view netName) {
    for (int row = 1; row <= list.DestCount(); ++row) {
        if (list.Cell(kNetName, row) == netName)
            return true;
    }
    return false;
}

// The data form runs as if the list held one destination with the given
// settings, so both forms go through the same run setup.
DestinationList SingleDestination(const Command& command) {
    DestinationList list;
    list.setCell(kDataFile, 1, command.dataFile);
    list.setCell(kPadFile, 1, command.outFile);
    list.setCell(kFormatName, 1, FormatName(command.format));
    list.setDestCount(1);
    return list;
}

}  // namespace

void RunCommand(const Command& command, RunState& s) {
    DestinationList list;
    if (command.form == Command::Form::kList) {
        const std::string listFile =
            command.listFile.empty() ? DefaultListFile() : command.listFile;
        DestinationListFile(listFile).load(list);
        if (!HasDestination(list, command.netName))
            throw UsageError("no destination named " + codec::utf8FromCp932(command.netName) +
                                 " in " + codec::utf8FromCp932(listFile),
                             false);
    } else {
        list = SingleDestination(command);
    }

    // What the main window's Start does before the run setup.
    s.LogFileName = command.logFile;
    s.host->setProgress(0);
    SetUpRun(s, list, command.form == Command::Form::kList ? command.netName : "");
}

}  // namespace kuravel::cli
