// The guarantees of the POSIX side that need POSIX to be shown: devices,
// signals, and a file replaced while it is open.

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "platform_file.h"
#include "platform_test_support.h"

namespace kuravel {
namespace {

using platform::File;
using platform::OpenMode;
using test::PlatformTempDir;
using test::readFile;
using test::readRest;
using test::writeFile;

// The standard streams are read and written like any file, and stay open
// when their File is closed.
TEST(File, StandardStreamsAreUsedButNotClosed) {
    PlatformTempDir dir;
    const std::filesystem::path in = dir.file(u8"in");
    const std::filesystem::path out = dir.file(u8"out");
    writeFile(in, "from standard input");
    // Copies of the test's own streams, from which they are restored below.
    const int savedIn = ::dup(STDIN_FILENO);
    const int savedOut = ::dup(STDOUT_FILENO);
    ASSERT_GE(savedIn, 0);
    ASSERT_GE(savedOut, 0);
    const int inFd = ::open(in.c_str(), O_RDONLY | O_CLOEXEC);
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(inFd, 0);
    ASSERT_GE(outFd, 0);
    // Output still buffered by stdio would otherwise be flushed into the redirected file and spoil
    // its contents.
    std::fflush(stdout);
    ASSERT_EQ(::dup2(inFd, STDIN_FILENO), STDIN_FILENO);
    ASSERT_EQ(::dup2(outFd, STDOUT_FILENO), STDOUT_FILENO);

    std::string read;
    // Kept for a check after the streams are restored, since a failure printed earlier would land
    // in the redirected file.
    int writeError = -1;
    {
        // The File objects end with this block, so the checks behind it cover their destruction as
        // well as close().
        File input = File::standardInput();
        File output = File::standardOutput();
        read = readRest(input);
        writeError = output.writeAll("to standard output", 18);
        EXPECT_EQ(input.close(), 0);
        EXPECT_EQ(output.close(), 0);
    }
    // F_GETFD fails on a closed descriptor, which makes it a test for an open one. It has to run
    // before the dup2 calls below, which would open the numbers again.
    const bool inOpen = ::fcntl(STDIN_FILENO, F_GETFD) != -1;
    const bool outOpen = ::fcntl(STDOUT_FILENO, F_GETFD) != -1;

    ::dup2(savedIn, STDIN_FILENO);
    ::dup2(savedOut, STDOUT_FILENO);
    for (int fd : {savedIn, savedOut, inFd, outFd})
        ::close(fd);
    EXPECT_EQ(read, "from standard input");
    EXPECT_EQ(writeError, 0);
    EXPECT_EQ(readFile(out), "to standard output");
    EXPECT_TRUE(inOpen);
    EXPECT_TRUE(outOpen);
}

// A device is neither a file nor a folder, so a caller cannot take "no directory" to mean a
// regular file.
TEST(File, StatusOfADeviceIsNoRegularFile) {
    File file;
    ASSERT_EQ(file.open("/dev/null", OpenMode::kRead), 0);
    platform::FileStatus status;
    ASSERT_EQ(file.status(status), 0);
    EXPECT_FALSE(status.regular);
    EXPECT_FALSE(status.directory);
}

TEST(File, WriteAllReportsAFullDisk) {
    File file;
    // On Linux, a write to /dev/full fails with ENOSPC, which gives a full disk without filling
    // one.
    ASSERT_EQ(file.open("/dev/full", OpenMode::kWriteTruncate), 0);
    const std::string bytes(100000, 'x');
    const int error = file.writeAll(bytes.data(), bytes.size());
    EXPECT_EQ(error, platform::kErrorNoSpace);
    EXPECT_EQ(platform::errorText(error), std::strerror(ENOSPC));
}

TEST(ReplaceFile, AReaderOfTheOldFileKeepsWhatItOpened) {
    PlatformTempDir dir;
    const std::filesystem::path from = dir.file(u8"new");
    const std::filesystem::path to = dir.file(u8"old");
    writeFile(from, "new list");
    writeFile(to, "old list");
    File reader;
    // Opened before the replacement: the descriptor stays with the old file, while the name leads
    // to the new one afterwards.
    ASSERT_EQ(reader.open(to, OpenMode::kRead), 0);
    ASSERT_EQ(platform::replaceFile(from, to), 0);
    EXPECT_EQ(readFile(to), "new list");
    EXPECT_EQ(readRest(reader), "old list");
}

// A signal handler without SA_RESTART, so that a blocking call the signal
// arrives in fails with EINTR unless it is retried. Signals go to the test's
// thread every few milliseconds while `blocking` runs there.
class Interrupted : public ::testing::Test {
  protected:
    void SetUp() override {
        struct sigaction action {};
        // The handler does nothing, but it must exist: by default SIGUSR1 ends the process.
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous_), 0);
    }
    void TearDown() override { ::sigaction(SIGUSR1, &previous_, nullptr); }

    // Runs blocking() on this thread while another sends it signals, and
    // after a while runs release() on that other thread.
    void interruptWhile(const std::function<void()>& blocking,
                        const std::function<void()>& release) {
        // Taken here because inside the lambda pthread_self() would name the interrupting thread.
        const pthread_t self = ::pthread_self();
        std::atomic<bool> done{false};
        std::thread interrupter([&] {
            // Up to 20 signals 5 ms apart, so blocking() is disturbed for about 100 ms before the
            // release. If it returns early, the loop stops and release() still runs.
            for (int i = 0; i < 20 && !done.load(); ++i) {
                ::pthread_kill(self, SIGUSR1);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            // Set before release(), so a call that returns because of the release finds it true.
            // If blocking() sees false, it returned too early.
            released = true;
            release();
            // Signals go on after the release, so that the last stretch of the call is interrupted
            // too.
            while (!done.load()) {
                ::pthread_kill(self, SIGUSR1);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        blocking();
        // Must come before the join, as the other thread sends signals until it sees this.
        done = true;
        interrupter.join();
    }

    std::atomic<bool> released{false};

  private:
    struct sigaction previous_ {};
};

TEST_F(Interrupted, AWaitingLockWaitsForTheHolderThroughSignals) {
    PlatformTempDir dir;
    const std::filesystem::path path = dir.file(u8"lock");
    writeFile(path, "");
    // Two separate opens of the same file, since the lock is held by one open file against
    // another.
    File holder, waiter;
    ASSERT_EQ(holder.open(path, OpenMode::kRead), 0);
    ASSERT_EQ(waiter.open(path, OpenMode::kRead), 0);
    ASSERT_EQ(holder.lock(), 0);

    int error = -1;
    bool releasedFirst = false;
    interruptWhile(
        [&] {
            // The flag is read at once after the lock returns; after the join it would be true in
            // either case.
            error = waiter.lock();
            releasedFirst = released.load();
        },
        [&] { holder.unlock(); });
    EXPECT_EQ(error, 0) << platform::errorText(error);
    EXPECT_TRUE(releasedFirst);
    // The former holder is now refused, which shows that the waiter really has the lock and did
    // not just return 0.
    EXPECT_EQ(holder.tryLock(), platform::kErrorLockHeld);
}

TEST_F(Interrupted, AReadWaitsForItsBytesThroughSignals) {
    PlatformTempDir dir;
    const std::filesystem::path fifo = dir.file(u8"fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Open for both, so that opening the reading end does not wait for a writer.
    const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    // The descriptor stays open during the read: a FIFO with no writer would report its end with 0
    // bytes instead of waiting.
    ASSERT_GE(writer, 0);
    File reader;
    ASSERT_EQ(reader.open(fifo, OpenMode::kRead), 0);

    platform::ReadResult result{};
    char byte = 0;
    // Nothing is in the FIFO until release() writes one byte, so the read can succeed only by
    // waiting through the signals.
    interruptWhile([&] { result = reader.read(&byte, 1); },
                   [&] { ASSERT_EQ(::write(writer, "x", 1), 1); });
    ::close(writer);
    // An interrupted read that was not retried would show as an error here, and one that gave up
    // as 0 bytes.
    EXPECT_EQ(result.error, 0) << platform::errorText(result.error);
    EXPECT_EQ(result.bytes, 1u);
    EXPECT_EQ(byte, 'x');
}

}  // namespace
}  // namespace kuravel
