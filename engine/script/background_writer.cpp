/*
 * Passes one buffer at a time from the caller to a writing thread: busy_ marks the single slot as
 * taken, and one condition variable wakes either side when busy_ or quit_ changes.
 */
#include "script/background_writer.h"

namespace kuravel {

BackgroundWriter::~BackgroundWriter() {
    stop();
}

int BackgroundWriter::write(platform::File& file, const char* data, std::size_t size) {
    std::unique_lock lock(mutex_);
    if (!thread_.joinable())
        thread_ = std::thread(&BackgroundWriter::loop, this);
    changed_.wait(lock, [this] { return !busy_; });
    // Looked at only after the wait, so a failure of the previous buffer already counts here.
    if (error_ != 0)
        return error_;
    file_ = &file;
    data_ = data;
    size_ = size;
    busy_ = true;
    changed_.notify_all();
    return 0;
}

int BackgroundWriter::wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    return error_;
}

void BackgroundWriter::stop() noexcept {
    {
        std::unique_lock lock(mutex_);
        if (!thread_.joinable())
            return;
        changed_.wait(lock, [this] { return !busy_; });
        quit_ = true;
        changed_.notify_all();
    }
    // Joined with mutex_ released: loop() must take it again to see quit_ and return.
    thread_.join();
    // Left true, it would end the next thread write() starts once that found no buffer.
    quit_ = false;
    error_ = 0;
}

void BackgroundWriter::loop() noexcept {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return busy_ || quit_; });
        if (!busy_)
            return;
        platform::File* file = file_;
        const char* data = data_;
        const std::size_t size = size_;
        lock.unlock();
        const int error = file->writeAll(data, size);
        lock.lock();
        if (error != 0)
            error_ = error;
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace kuravel
