/*
 * Finds host profile files on disk and puts the loaded profiles into a run's settings.
 * SetHostProfiles drives the rest: it loads either all profiles of the folder list or the one
 * named, and turns profile errors into the run's own kind. The order of the folder list is the
 * precedence: a later folder wins, in one lookup by overwriting map entries, in the other by
 * searching backwards.
 */
#include "host_profile_library.h"

#include <map>
#include <system_error>

#include "cp932.h"
#include "destination_list_location.h"
#include "errors.h"
#include "host_profile_file.h"
#include "platform_process.h"

namespace kuravel::profiles {

namespace {

constexpr std::string_view kExtension = ".kvp";

std::filesystem::path programFolder() {
    std::filesystem::path self;
    // An empty path means the program's folder is unknown; HostProfileFolders then leaves out the
    // places derived from it.
    return platform::executablePath(self) != 0 ? std::filesystem::path() : self.parent_path();
}

}  // namespace

std::vector<std::filesystem::path> HostProfileFolders() {
    std::vector<std::filesystem::path> folders;
    const std::filesystem::path bin = programFolder();
    if (!bin.empty()) {
        folders.push_back(bin / "profiles");
#if !defined(_WIN32)
        // A Windows installation is the unpacked package, with the profiles
        // beside the programs.
        folders.push_back(bin.parent_path() / "share" / "kuravel" / "profiles");
#endif
    }
    // The user's own: in the folder where the window program keeps its list
    // when it cannot keep it beside itself.
    const std::filesystem::path user = UserConfigFolder();
    if (!user.empty())
        folders.push_back(user / "profiles");
    return folders;
}

std::vector<HostProfile> LoadHostProfiles(const std::vector<std::filesystem::path>& folders) {
    // Only the paths that remain are parsed, so a faulty file that a later folder replaces raises
    // no error.
    std::map<std::string, std::filesystem::path> files;  // by name: the last folder's
    for (const auto& folder : folders) {
        std::error_code error;
        // Given an error code, the iterator over a missing folder is simply at its end, so that
        // folder is skipped without a throw.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::filesystem::path& path = entry.path();
            if (path.extension() == kExtension && entry.is_regular_file(error))
                files[codec::utf8OfPath(path.stem())] = path;
        }
    }
    std::vector<HostProfile> profiles;
    for (const auto& [name, path] : files)
        profiles.push_back(LoadHostProfileFile(path));
    return profiles;
}

HostProfile NamedHostProfile(const std::string& fileOrName,
                             const std::vector<std::filesystem::path>& folders) {
    // By way of u8string the bytes are read as UTF-8; on Windows a plain std::string would be read
    // in the system's code page.
    const std::filesystem::path asFile(std::u8string(fileOrName.begin(), fileOrName.end()));
    std::error_code error;
    if (std::filesystem::is_regular_file(asFile, error))
        return LoadHostProfileFile(asFile);
    std::filesystem::path fileName = asFile;
    // Appends rather than replaces an extension: "v1.2" becomes "v1.2.kvp", not "v1.kvp".
    fileName += kExtension;
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        const std::filesystem::path path = *folder / fileName;
        if (std::filesystem::is_regular_file(path, error))
            return LoadHostProfileFile(path);
    }
    std::string searched;
    for (const auto& folder : folders) {
        if (!searched.empty())
            searched += ", ";
        searched += codec::utf8OfPath(folder);
    }
    throw HostProfileError(fileOrName, 0,
                           "no such file, and no profile of that name in " + searched);
}

void SetHostProfiles(RunSettings& settings, const std::optional<std::string>& named) {
    try {
        // Cleared before anything can throw, so a failed call leaves no profiles from an earlier
        // one.
        settings.hostProfiles.clear();
        // Naming a profile, or "none", turns the choice by signature off. "none" is compared
        // before any lookup, so a file called that is reached only as "./none".
        settings.profilesBySignature = !named;
        if (!named) {
            settings.hostProfiles = LoadHostProfiles(HostProfileFolders());
        } else if (*named != "none") {
            settings.hostProfiles.push_back(NamedHostProfile(*named, HostProfileFolders()));
        }
    } catch (const HostProfileError& e) {
        // The name is UTF-8, hence the u8string. A RunError from reading a file is not caught here
        // and reaches the caller unchanged.
        const std::string& file = e.file();
        throw RunError(Failure::kHostProfile, std::u8string(file.begin(), file.end()), e.line(), 0,
                       codec::utf8FromCp932(e.reason()));
    }
}

}  // namespace kuravel::profiles
