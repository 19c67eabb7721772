#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "run.h"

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

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::int64_t countOf(std::string_view text, std::string_view part) {
    std::int64_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Checks what a run reports: percentages from 0 to 100 that never go back.
class CheckingHost : public RunObserver {
  public:
    void progress(int percent) override {
        if (percent < 0 || percent > 100 || percent < progress_)
            std::abort();
        progress_ = percent;
    }

    int progress() const { return progress_; }

  private:
    int progress_ = 0;
};

}  // namespace kuravel::fuzz
