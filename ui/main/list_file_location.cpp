#include "list_file_location.h"

#include <system_error>

#include <QString>
#include <QTemporaryFile>

#include "cp932.h"
#include "destination_list.h"

namespace kuravel::ui {

namespace {

// Whether a file can be created in folder. Trying is the only test that
// holds for every user (root too) and every file system (read-only mounts).
bool mayCreateFilesIn(const std::filesystem::path& folder) {
    QTemporaryFile probe(codec::textOfPath(folder / ".kuravel-probe-XXXXXX"));
    return probe.open();
}

}  // namespace

std::filesystem::path listFileLocation(const std::filesystem::path& executablePath,
                                       const std::filesystem::path& configFolder) {
    const std::filesystem::path beside = pathBesideExecutable(executablePath, ".DAT");
    std::error_code error;
    if (std::filesystem::exists(beside, error) || mayCreateFilesIn(beside.parent_path()))
        return beside;
    std::filesystem::create_directories(configFolder, error);
    return configFolder / beside.filename();
}

}  // namespace kuravel::ui
