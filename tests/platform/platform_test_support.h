#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "platform_file.h"

// What the platform tests share, on every system (no POSIX, so that the
// tests build for Windows too).
namespace kuravel::test {

// A folder of its own for each test, removed afterwards.
class PlatformTempDir {
  public:
    PlatformTempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/')
                c = '_';
        }
        // A random part keeps two test runs at the same time apart.
        name += "_" + std::to_string(std::random_device()() % 1000000);
        path_ = std::filesystem::temp_directory_path() / ("kuravel_" + name);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~PlatformTempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::filesystem::path file(std::u8string_view name) const { return path_ / name; }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The rest of an open file, read from its position.
inline std::string readRest(platform::File& file) {
    std::string text;
    char buffer[256];
    for (;;) {
        const platform::ReadResult r = file.read(buffer, sizeof buffer);
        EXPECT_EQ(r.error, 0) << platform::errorText(r.error);
        if (r.bytes == 0 || r.error != 0)
            return text;
        text.append(buffer, r.bytes);
    }
}

}  // namespace kuravel::test
