#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "fixed_string.h"

namespace kuravel {

// The directive lines that a forwarded message's entry repeats, in log order,
// each cut to its first 80 bytes. A message may carry any number of them, and
// every one is written, so only the first kHeld are held in memory; the rest
// go to an anonymous temporary file and are read back from it when written.
class KeptDirectives {
  public:
    static constexpr std::size_t kHeld = 256;
    static constexpr std::size_t kLineLimit = 80;

    KeptDirectives();
    ~KeptDirectives();
    KeptDirectives(const KeptDirectives&) = delete;
    KeptDirectives& operator=(const KeptDirectives&) = delete;

    void clear();
    // Throws RunError (Failure::kInputOutput) when the temporary file fails.
    void add(std::string_view line);
    std::size_t size() const { return held_.size() + spilled_; }
    bool empty() const { return size() == 0; }

    // Calls f with each line in order. Throws as add().
    template <class F>
    void forEach(F&& f) const {
        for (const auto& line : held_)
            f(std::string_view(line));
        if (spilled_ == 0)
            return;
        rewindSpill();
        FixedString<kLineLimit> line;
        for (std::size_t i = 0; i < spilled_; ++i) {
            readSpilled(line);
            f(std::string_view(line));
        }
    }

    // The i-th line (from 0). Reads the temporary file from its start for a
    // spilled line: for tests and reports, not for every line.
    FixedString<kLineLimit> operator[](std::size_t i) const;

  private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    void rewindSpill() const;
    void readSpilled(FixedString<kLineLimit>& line) const;
    [[noreturn]] void fail() const;

    std::vector<FixedString<kLineLimit>> held_;
    std::unique_ptr<std::FILE, FileCloser> spill_;
    std::size_t spilled_ = 0;
    mutable bool writing_ = true;  // the file position is at the end of what was spilled
};

}  // namespace kuravel
