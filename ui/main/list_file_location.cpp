/*
 * Settles the path of the destination list and makes sure its folder exists when that is the
 * configuration folder.
 */
#include "list_file_location.h"

#include <system_error>

#include "destination_list_location.h"

namespace kuravel::ui {

std::filesystem::path listFileLocation(const std::filesystem::path& executablePath,
                                       const std::filesystem::path& configFolder) {
    std::filesystem::path location = ListFileLocation(executablePath, configFolder);
    if (location.parent_path() == configFolder) {
        // A failed creation is not reported here; the path is returned regardless.
        std::error_code error;
        std::filesystem::create_directories(configFolder, error);
    }
    return location;
}

}  // namespace kuravel::ui
