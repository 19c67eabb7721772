#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "run_host.h"

namespace kuravel::fuzz {

inline std::string makeWorkDir() {
    std::string name = (std::filesystem::temp_directory_path() / "kuravel-fuzz-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr)
        std::abort();
    return name;
}

// A folder of this process's own under TMPDIR for the files a target writes,
// removed when the process ends normally.
inline const std::string& workDir() {
    static const std::string dir = makeWorkDir();
    // Registered after dir is made, so it runs before dir is destroyed.
    [[maybe_unused]] static const int removal = std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(workDir(), ignored);
    });
    return dir;
}

inline std::string workFile(std::string_view name) {
    return workDir() + "/" + std::string(name);
}

inline void writeBytes(const std::string& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out)
        std::abort();
}

// Checks what a run reports: percentages from 0 to 100 that never go back.
class CheckingHost : public RunHost {
  public:
    void setProgress(int percent) override {
        if (percent < 0 || percent > 100 || percent < last_)
            std::abort();
        last_ = percent;
    }
    void showResult(std::string_view message) override {
        if (message.empty())
            std::abort();
    }

  private:
    int last_ = 0;
};

}  // namespace kuravel::fuzz
