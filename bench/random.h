#pragma once

#include <cstddef>
#include <cstdint>

namespace kuravel::bench {

// SplitMix64 with a plain range reduction. The standard distributions differ
// between library implementations; this gives the same log for the same seed
// on every platform, which the stored digests depend on.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    // A number from 0 to n - 1 (n > 0).
    std::uint32_t below(std::uint32_t n) {
        return static_cast<std::uint32_t>(((next() >> 32) * n) >> 32);
    }

    // A number from lo to hi, both included.
    int between(int lo, int hi) {
        return lo + static_cast<int>(below(static_cast<std::uint32_t>(hi - lo + 1)));
    }

    // True in `permille` of 1000 calls.
    bool chance(std::uint32_t permille) { return below(1000) < permille; }

    template <class Container>
    const auto& pick(const Container& items) {
        return items[below(static_cast<std::uint32_t>(std::size(items)))];
    }

  private:
    std::uint64_t state_;
};

}  // namespace kuravel::bench
