// createTemporaryBeside, the same on every system: exclusive creation under
// names that are tried until one is free.

#include <random>
#include <string>

#include "platform_file.h"

namespace kuravel::platform {

int createTemporaryBeside(const std::filesystem::path& path, File& file,
                          std::filesystem::path& name) {
    std::random_device seed;
    // Randomness only makes clashes rare; that the name is new is ensured by kWriteNew.
    std::mt19937_64 random(seed());
    constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    int error = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For "out.txt" a candidate looks like "out.txt.k3f09zq1.tmp".
        std::filesystem::path::string_type suffix = {'.'};
        for (int i = 0; i < 8; ++i)
            suffix += static_cast<std::filesystem::path::value_type>(kDigits[random() % 36]);
        std::filesystem::path candidate = path;
        candidate += suffix;
        candidate += ".tmp";
        error = file.open(candidate, OpenMode::kWriteNew);
        if (error == 0) {
            name = std::move(candidate);
            return 0;
        }
        // Only a taken name is worth another try; a missing folder would fail for each name. After
        // 100 taken names the last error is returned.
        if (!isAlreadyExists(error))
            return error;
    }
    return error;
}

}  // namespace kuravel::platform
