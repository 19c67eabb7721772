#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "run.h"

namespace kuravel::test {

// The pieces of a written text as readers that end lines at CR or LF, or
// strings at NUL, see them.
inline std::vector<std::string> piecesOf(const std::string& text) {
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == '\r' || c == '\n' || c == '\0')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

// A folder of its own for each test, removed afterwards.
class TempDir {
  public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/')
                c = '_';
        }
        // The process id keeps test runs of two builds at the same time apart.
        path_ = std::filesystem::temp_directory_path() /
                ("kuravel_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string file(std::string_view name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Records what a run reports.
class RecordingHost : public RunObserver {
  public:
    // A message the run told of, its texts kept.
    struct Outcome {
        std::int64_t line = 0;
        Fate fate = Fate::kForwarded;
        std::string sender, subject, to;
        bool asMail = false;
    };

    void progress(int percent) override { percentages.push_back(percent); }
    void messageDecided(const MessageOutcome& o) override {
        outcomes.push_back({o.line, o.fate, std::string(o.sender), std::string(o.subject),
                            std::string(o.to), o.asMail});
    }

    std::vector<int> percentages;
    std::vector<Outcome> outcomes;
};

// A host that asks the run to stop once it has heard of `messages` messages.
class StoppingHost : public RecordingHost {
  public:
    explicit StoppingHost(std::size_t messages) : messages_(messages) {}
    Stop stopRequested() override {
        return outcomes.size() >= messages_ ? Stop::kInterrupt : Stop::kNone;
    }

  private:
    std::size_t messages_;
};

}  // namespace kuravel::test
