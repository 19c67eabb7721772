#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

namespace kuravel {

// Writes all of size bytes at data to fd, retrying interrupted and partial
// writes: 0, or the errno of the failed write (ENOSPC for a write that wrote
// nothing).
int writeAll(int fd, const char* data, std::size_t size);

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
    // the errno of a failed write (and hands over nothing), or 0.
    int write(int fd, const char* data, std::size_t size);

    // Waits until everything handed over has been written: the errno of a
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
    int fd_ = -1;
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    bool busy_ = false;  // a buffer is handed over and not yet written
    bool quit_ = false;
    int error_ = 0;
};

}  // namespace kuravel
