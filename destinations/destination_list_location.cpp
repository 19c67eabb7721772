/*
 * Chooses a path without opening the list itself; the disk is touched only by the existence check
 * and a short-lived probe file.
 */
#include "destination_list_location.h"

#include <string>
#include <system_error>

#include "destination_list.h"
#include "platform_file.h"
#include "platform_process.h"

namespace kuravel {

namespace {

constexpr const char* kProgramFolder = "kuravel";

// Whether a file can be created in folder. Trying is the only test that
// holds for every user (root too) and every file system (read-only mounts).
bool mayCreateFilesIn(const std::filesystem::path& folder) {
    platform::File probe;
    std::filesystem::path name;
    if (platform::createTemporaryBeside(folder / ".kuravel-probe", probe, name) != 0)
        return false;
    // Closed before removal, since Windows can refuse to delete an open file.
    probe.close();
    platform::removeFile(name);
    return true;
}

}  // namespace

std::filesystem::path ListFileLocation(const std::filesystem::path& executablePath,
                                       const std::filesystem::path& configFolder) {
    const std::filesystem::path beside = pathBesideExecutable(executablePath, ".DAT");
    std::error_code error;
    // The order matters: a list already there wins even in a read-only folder, and no probe is
    // then made. A failed check counts as no list instead of throwing.
    if (std::filesystem::exists(beside, error) || mayCreateFilesIn(beside.parent_path()) ||
        configFolder.empty())
        return beside;
    return configFolder / beside.filename();
}

std::filesystem::path UserConfigFolder() {
#if defined(_WIN32)
    const std::filesystem::path base = platform::environmentPath("LOCALAPPDATA");
#else
    std::filesystem::path base = platform::environmentPath("XDG_CONFIG_HOME");
    // An empty path is not absolute either, so both an empty and a relative value fall back to
    // HOME.
    if (!base.is_absolute()) {
        const std::filesystem::path home = platform::environmentPath("HOME");
        base = home.empty() ? std::filesystem::path() : home / ".config";
    }
#endif
    // Joining onto an empty base would give the relative path "kuravel", which ListFileLocation
    // would not recognise as no folder.
    return base.empty() ? base : base / kProgramFolder;
}

}  // namespace kuravel
