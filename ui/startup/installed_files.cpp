/*
 * Tries two places for the help guide in turn and falls back to the first path, so a caller gets a
 * path even when no file is there.
 */
#include "installed_files.h"

#include <system_error>

#include "destination_list.h"

namespace kuravel::ui {

namespace {

// An error while looking, such as an unreadable folder, counts as no file instead of throwing.
bool isFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::filesystem::path findHelpFile(const std::filesystem::path& executablePath) {
    std::filesystem::path beside = pathBesideExecutable(executablePath, ".HLP");
    if (isFile(beside))
        return beside;
    std::filesystem::path installed =
        (executablePath.parent_path() / KURAVEL_HELP_FROM_BINDIR).lexically_normal();
    return isFile(installed) ? installed : beside;
}

}  // namespace kuravel::ui
