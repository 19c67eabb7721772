#include <bit>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "history/forwarding_history.h"

// The parts of the forwarding history that need no database: the keys of
// messages, the digest of the script's tail and the history's file names.

namespace kuravel {

namespace {

// A 128-bit digest in two lanes over 8-byte words; each text is preceded by
// its length, so that no two lists of fields give the same word stream.
class Digest {
  public:
    void addText(std::string_view text) {
        addWord(text.size());
        std::size_t i = 0;
        for (; i + 8 <= text.size(); i += 8)
            addWord(load(text.data() + i, 8));
        if (i < text.size())
            addWord(load(text.data() + i, text.size() - i));
    }

    std::uint64_t first() const { return finish(a_); }
    std::uint64_t second() const { return finish(b_ ^ a_); }

  private:
    // The n bytes (at most 8) as a number whose lowest byte is the first.
    static std::uint64_t load(const char* bytes, std::size_t n) {
        std::uint64_t word = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&word, bytes, n);
            return word;
        }
        for (std::size_t i = 0; i < n; ++i)
            word |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
        return word;
    }

    void addWord(std::uint64_t word) {
        a_ = std::rotl(a_ ^ word, 23) * 0x9E3779B97F4A7C15ULL;
        b_ = (std::rotl(b_ + word, 31) ^ a_) * 0xC2B2AE3D27D4EB4FULL;
    }

    static std::uint64_t finish(std::uint64_t x) {
        x ^= x >> 30;
        x *= 0xBF58476D1CE4E5B9ULL;
        x ^= x >> 27;
        x *= 0x94D049BB133111EBULL;
        return x ^ (x >> 31);
    }

    std::uint64_t a_ = 0x243F6A8885A308D3ULL;
    std::uint64_t b_ = 0x13198A2E03707344ULL;
};

}  // namespace

HistoryKey EntryKey(std::string_view originLine, std::string_view subject) {
    Digest digest;
    digest.addText(originLine);
    digest.addText(subject);
    // The date's digits (columns 44 to 60: "96/05/12 21:34:56"), four bits
    // of each.
    std::uint64_t date = 0;
    for (const std::size_t column : {44, 45, 47, 48, 50, 51, 53, 54, 56, 57, 59, 60}) {
        const std::size_t at = column - 1;
        const auto digit = at < originLine.size() ? static_cast<unsigned char>(originLine[at]) : 0;
        date = (date << 4) | (digit & 0x0FU);
    }
    const std::uint64_t high = (date << 16) | (digest.first() >> 48);
    return HistoryKey{static_cast<std::int64_t>(high), static_cast<std::int64_t>(digest.second())};
}

std::uint64_t TailDigest(std::string_view bytes) {
    Digest digest;
    digest.addText(bytes);
    return digest.first();
}

std::filesystem::path ForwardingHistory::PathFor(const std::filesystem::path& script) {
    // The history belongs to the script file, not to one of its names: it
    // stands beside the file that symbolic links lead to.
    std::error_code error;
    std::filesystem::path file = std::filesystem::weakly_canonical(script, error);
    if (error || file.empty())
        file = script;
    file += ".history";
    return file;
}

std::vector<std::filesystem::path> ForwardingHistory::FilesFor(
    const std::filesystem::path& script) {
    const std::filesystem::path history = PathFor(script);
    std::vector<std::filesystem::path> files{history};
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        files.push_back(history);
        files.back() += suffix;
    }
    return files;
}

}  // namespace kuravel
