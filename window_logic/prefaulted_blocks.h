#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <utility>

namespace kuravel::window_logic {

// Arrays of one length, each of whose memory pages a thread of their own has
// written once before the array is handed out: the system maps a page of new
// memory at its first write, and the thread that fills an array (the run's,
// which waits for every message kept) should not wait for that. The elements
// are left default-initialised: their values are unspecified.
template <typename T>
class PrefaultedBlocks {
    static_assert(std::is_trivially_default_constructible_v<T> &&
                  std::is_trivially_destructible_v<T>);

  public:
    // Keeps up to `ahead` arrays of `length` elements ready.
    PrefaultedBlocks(std::size_t length, std::size_t ahead)
        : length_(length),
          ahead_(ahead),
          thread_([this](std::stop_token stop) { prepare(std::move(stop)); }) {}
    ~PrefaultedBlocks() { stop(); }
    PrefaultedBlocks(const PrefaultedBlocks&) = delete;
    PrefaultedBlocks& operator=(const PrefaultedBlocks&) = delete;

    // An array made ready in advance, or a new one when none is ready.
    std::unique_ptr<T[]> take() {
        {
            const std::lock_guard lock(mutex_);
            if (!ready_.empty()) {
                std::unique_ptr<T[]> block = std::move(ready_.front());
                ready_.pop_front();
                taken_.notify_one();
                return block;
            }
        }
        return std::make_unique_for_overwrite<T[]>(length_);
    }

    // Ends the preparing and frees the arrays ready; take() allocates from
    // then on.
    void stop() {
        if (thread_.joinable()) {
            thread_.request_stop();
            thread_.join();
        }
        const std::lock_guard lock(mutex_);
        ready_.clear();
    }

  private:
    // The smallest page size of the systems the program runs on: a write
    // every so many bytes reaches every page.
    static constexpr std::size_t kPageBytes = 4096;

    void prepare(std::stop_token stop) {
        while (true) {
            {
                std::unique_lock lock(mutex_);
                if (!taken_.wait(lock, stop, [this] { return ready_.size() < ahead_; }))
                    return;
            }
            std::unique_ptr<T[]> block = std::make_unique_for_overwrite<T[]>(length_);
            // Through volatile, so that the writes are not left out as useless.
            auto* bytes = reinterpret_cast<volatile unsigned char*>(block.get());
            for (std::size_t at = 0; at < length_ * sizeof(T); at += kPageBytes)
                bytes[at] = 0;
            const std::lock_guard lock(mutex_);
            ready_.push_back(std::move(block));
        }
    }

    const std::size_t length_;
    const std::size_t ahead_;
    std::mutex mutex_;
    std::condition_variable_any taken_;
    std::deque<std::unique_ptr<T[]>> ready_;
    std::jthread thread_;  // last: it starts once the rest is there
};

}  // namespace kuravel::window_logic
