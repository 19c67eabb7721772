#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

#include "platform_file.h"

namespace kuravel {

// Writes buffers to a file on a thread of its own, one at a time, so that the
// caller fills its next buffer while the kernel copies the last one into the
// file. The thread is started by the first buffer. A failed write is kept:
// every later call reports it, and nothing more is written.
class BackgroundWriter {
  public:
    BackgroundWriter() = default;
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Waits until the buffer handed over before has been written, then hands
    // over this one, which must stay untouched until the next call. Returns
    // the error of a failed write (and hands over nothing), or 0. The file
    // must stay open until wait() or stop() has returned.
    int write(platform::File& file, const char* data, std::size_t size);

    // Waits until everything handed over has been written: the error of a
    // failed write, or 0.
    int wait();

    // Waits for the write under way, ends the thread and forgets any failure.
    void stop() noexcept;

  private:
    void loop() noexcept;

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Guarded by mutex_:
    platform::File* file_ = nullptr;
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    bool busy_ = false;  // a buffer is handed over and not yet written
    bool quit_ = false;
    int error_ = 0;
};

}  // namespace kuravel
