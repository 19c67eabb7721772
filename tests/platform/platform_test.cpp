// The guarantees of the platform layer that its callers build on, on the
// POSIX side (the Win32 side runs through kuravel-run under wine:
// scripts/windows-test.sh).

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "platform_file.h"
#include "platform_process.h"
#include "test_support.h"

namespace kuravel {
namespace {

using platform::File;
using platform::OpenMode;
using test::TempDir;

std::string readAll(File& file) {
    std::string text;
    char buffer[256];
    for (;;) {
        const platform::ReadResult r = file.read(buffer, sizeof buffer);
        EXPECT_EQ(r.error, 0);
        if (r.bytes == 0 || r.error != 0)
            return text;
        text.append(buffer, r.bytes);
    }
}

// ---------------------------------------------------------------- opening

enum class Expect { kOpens, kNotFound, kAlreadyExists };

struct OpenCase {
    const char* name;
    OpenMode mode;
    bool exists;  // the file holds "old" before
    Expect expect;
    std::string after;  // the file once "new" has been written, after a seek to 0
};

class Opening : public ::testing::TestWithParam<OpenCase> {};

TEST_P(Opening, MakesFindsOrRefusesTheFileAsItsModeSays) {
    const OpenCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("f");
    if (c.exists)
        test::writeFile(path, "old");

    File file;
    const int error = file.open(path, c.mode);
    switch (c.expect) {
        case Expect::kOpens:
            ASSERT_EQ(error, 0) << platform::errorText(error);
            EXPECT_TRUE(file.isOpen());
            ASSERT_EQ(file.seek(0), 0);
            ASSERT_EQ(file.writeAll("new", 3), 0);
            EXPECT_EQ(file.close(), 0);
            EXPECT_EQ(test::readFile(path), c.after);
            return;
        case Expect::kNotFound:
            EXPECT_TRUE(platform::isNotFound(error)) << platform::errorText(error);
            break;
        case Expect::kAlreadyExists:
            EXPECT_TRUE(platform::isAlreadyExists(error)) << platform::errorText(error);
            break;
    }
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(std::filesystem::exists(path), c.exists);
    if (c.exists) {
        EXPECT_EQ(test::readFile(path), "old");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Opening,
    ::testing::Values(
        OpenCase{"read_missing", OpenMode::kRead, false, Expect::kNotFound, ""},
        OpenCase{"append_missing", OpenMode::kReadAppend, false, Expect::kNotFound, ""},
        OpenCase{"append_writes_at_the_end", OpenMode::kReadAppend, true, Expect::kOpens, "oldnew"},
        OpenCase{"truncate_missing", OpenMode::kWriteTruncate, false, Expect::kOpens, "new"},
        OpenCase{"truncate_existing", OpenMode::kWriteTruncate, true, Expect::kOpens, "new"},
        OpenCase{"new_missing", OpenMode::kWriteNew, false, Expect::kOpens, "new"},
        OpenCase{"new_existing", OpenMode::kWriteNew, true, Expect::kAlreadyExists, ""}),
    [](const ::testing::TestParamInfo<OpenCase>& p) { return std::string(p.param.name); });

TEST(File, MovingHandsTheOpenFileOver) {
    TempDir dir;
    const std::string path = dir.file("f");
    test::writeFile(path, "abc");
    File first;
    ASSERT_EQ(first.open(path, OpenMode::kRead), 0);
    File second = std::move(first);
    EXPECT_FALSE(first.isOpen());
    EXPECT_EQ(readAll(second), "abc");
    first = std::move(second);
    EXPECT_FALSE(second.isOpen());
    EXPECT_TRUE(first.isOpen());
}

// ---------------------------------------------------------------- reading

TEST(File, PositionedReadsLeaveThePositionAlone) {
    TempDir dir;
    const std::string path = dir.file("f");
    test::writeFile(path, "0123456789");
    File file;
    ASSERT_EQ(file.open(path, OpenMode::kRead), 0);

    char buffer[16] = {};
    ASSERT_EQ(file.read(buffer, 2).bytes, 2u);
    EXPECT_EQ(std::string(buffer, 2), "01");
    const platform::ReadResult at = file.readAt(buffer, 3, 6);
    EXPECT_EQ(at.error, 0);
    ASSERT_EQ(at.bytes, 3u);
    EXPECT_EQ(std::string(buffer, 3), "678");
    EXPECT_EQ(file.position(), 2);
    ASSERT_EQ(file.read(buffer, 2).bytes, 2u);
    EXPECT_EQ(std::string(buffer, 2), "23");

    // Where the file ends, fewer bytes; behind it, none.
    EXPECT_EQ(file.readAt(buffer, sizeof buffer, 7).bytes, 3u);
    EXPECT_EQ(file.readAt(buffer, sizeof buffer, 10).bytes, 0u);
    EXPECT_EQ(file.position(), 4);
}

TEST(File, StatusTellsFilesFoldersAndDevicesApart) {
    TempDir dir;
    const std::string path = dir.file("f");
    test::writeFile(path, "12345");
    struct Case {
        std::string path;
        bool regular;
        bool directory;
        std::int64_t size;
    };
    for (const Case& c : {Case{path, true, false, 5}, Case{dir.path().string(), false, true, -1},
                          Case{"/dev/null", false, false, -1}}) {
        File file;
        ASSERT_EQ(file.open(c.path, OpenMode::kRead), 0) << c.path;
        platform::FileStatus status;
        ASSERT_EQ(file.status(status), 0) << c.path;
        EXPECT_EQ(status.regular, c.regular) << c.path;
        EXPECT_EQ(status.directory, c.directory) << c.path;
        if (c.size >= 0) {
            EXPECT_EQ(status.size, c.size) << c.path;
        }
    }
}

// ---------------------------------------------------------------- writing

TEST(File, WriteAllReportsAFullDisk) {
    File file;
    ASSERT_EQ(file.open("/dev/full", OpenMode::kWriteTruncate), 0);
    const std::string bytes(100000, 'x');
    const int error = file.writeAll(bytes.data(), bytes.size());
    EXPECT_EQ(error, platform::kErrorNoSpace);
    EXPECT_EQ(platform::errorText(error), std::strerror(ENOSPC));
}

TEST(File, TruncateCutsTheFileAndKeepsThePosition) {
    TempDir dir;
    const std::string path = dir.file("f");
    test::writeFile(path, "0123456789");
    File file;
    ASSERT_EQ(file.open(path, OpenMode::kReadAppend), 0);
    char buffer[4];
    ASSERT_EQ(file.read(buffer, 4).bytes, 4u);
    ASSERT_EQ(file.truncate(6), 0);
    EXPECT_EQ(file.position(), 4);
    ASSERT_EQ(file.writeAll("ab", 2), 0);  // at the new end
    ASSERT_EQ(file.sync(), 0);
    EXPECT_EQ(test::readFile(path), "012345ab");
}

// ---------------------------------------------------------------- replacing

TEST(ReplaceFile, PutsTheNewFileInThePlaceOfAnExistingOne) {
    TempDir dir;
    const std::string from = dir.file("new");
    const std::string to = dir.file("old");
    test::writeFile(from, "new list");
    test::writeFile(to, "old list");
    // A reader of the old file keeps what it opened.
    File reader;
    ASSERT_EQ(reader.open(to, OpenMode::kRead), 0);

    ASSERT_EQ(platform::replaceFile(from, to), 0);
    EXPECT_EQ(test::readFile(to), "new list");
    EXPECT_FALSE(std::filesystem::exists(from));
    EXPECT_EQ(readAll(reader), "old list");

    // Onto a missing name, and from a missing one.
    ASSERT_EQ(platform::replaceFile(to, dir.file("fresh")), 0);
    EXPECT_EQ(test::readFile(dir.file("fresh")), "new list");
    EXPECT_TRUE(platform::isNotFound(platform::replaceFile(to, dir.file("fresh"))));
    EXPECT_EQ(test::readFile(dir.file("fresh")), "new list");
}

TEST(CreateTemporaryBeside, GivesNewFilesOfTheirOwnNextToThePath) {
    TempDir dir;
    const std::filesystem::path target = dir.path() / "kuravel.DAT";
    File first, second;
    std::filesystem::path firstName, secondName;
    ASSERT_EQ(platform::createTemporaryBeside(target, first, firstName), 0);
    ASSERT_EQ(platform::createTemporaryBeside(target, second, secondName), 0);
    EXPECT_NE(firstName, secondName);
    for (const std::filesystem::path& name : {firstName, secondName}) {
        EXPECT_EQ(name.parent_path(), dir.path());
        EXPECT_TRUE(name.filename().string().starts_with("kuravel.DAT.")) << name;
        EXPECT_TRUE(std::filesystem::is_regular_file(name)) << name;
    }
    ASSERT_EQ(first.writeAll("list", 4), 0);
    ASSERT_EQ(first.close(), 0);
    ASSERT_EQ(platform::replaceFile(firstName, target), 0);
    EXPECT_EQ(test::readFile(target.string()), "list");
}

// ---------------------------------------------------------------- locking

TEST(Lock, OneOpenFileHoldsItAgainstAnother) {
    TempDir dir;
    const std::string path = dir.file("lock");
    test::writeFile(path, "");
    File holder, other;
    ASSERT_EQ(holder.open(path, OpenMode::kRead), 0);
    ASSERT_EQ(other.open(path, OpenMode::kRead), 0);

    ASSERT_EQ(holder.tryLock(), 0);
    EXPECT_EQ(other.tryLock(), platform::kErrorLockHeld);
    ASSERT_EQ(holder.unlock(), 0);
    EXPECT_EQ(other.tryLock(), 0);
    EXPECT_EQ(holder.tryLock(), platform::kErrorLockHeld);
    // Closing lets go of it too.
    other.close();
    EXPECT_EQ(holder.tryLock(), 0);
}

// A signal handler without SA_RESTART, so that a blocking call the signal
// arrives in fails with EINTR unless it is retried. Signals go to the test's
// thread every few milliseconds while `blocking` runs there.
class Interrupted : public ::testing::Test {
  protected:
    void SetUp() override {
        struct sigaction action {};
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
        const pthread_t self = ::pthread_self();
        std::atomic<bool> done{false};
        std::thread interrupter([&] {
            for (int i = 0; i < 20 && !done.load(); ++i) {
                ::pthread_kill(self, SIGUSR1);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            released = true;
            release();
            while (!done.load()) {
                ::pthread_kill(self, SIGUSR1);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        blocking();
        done = true;
        interrupter.join();
    }

    std::atomic<bool> released{false};

  private:
    struct sigaction previous_ {};
};

TEST_F(Interrupted, AWaitingLockWaitsForTheHolderThroughSignals) {
    TempDir dir;
    const std::string path = dir.file("lock");
    test::writeFile(path, "");
    File holder, waiter;
    ASSERT_EQ(holder.open(path, OpenMode::kRead), 0);
    ASSERT_EQ(waiter.open(path, OpenMode::kRead), 0);
    ASSERT_EQ(holder.lock(), 0);

    int error = -1;
    bool releasedFirst = false;
    interruptWhile(
        [&] {
            error = waiter.lock();
            releasedFirst = released.load();
        },
        [&] { holder.unlock(); });
    EXPECT_EQ(error, 0) << platform::errorText(error);
    EXPECT_TRUE(releasedFirst);
    EXPECT_EQ(holder.tryLock(), platform::kErrorLockHeld);
}

TEST_F(Interrupted, AReadWaitsForItsBytesThroughSignals) {
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Open for both, so that opening the reading end does not wait for a writer.
    const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    File reader;
    ASSERT_EQ(reader.open(fifo, OpenMode::kRead), 0);

    platform::ReadResult result{};
    char byte = 0;
    interruptWhile([&] { result = reader.read(&byte, 1); },
                   [&] { ASSERT_EQ(::write(writer, "x", 1), 1); });
    ::close(writer);
    EXPECT_EQ(result.error, 0) << platform::errorText(result.error);
    EXPECT_EQ(result.bytes, 1u);
    EXPECT_EQ(byte, 'x');
}

// ---------------------------------------------------------------- the program

TEST(Process, KnowsItsOwnExecutable) {
    std::filesystem::path self;
    ASSERT_EQ(platform::executablePath(self), 0);
    EXPECT_EQ(self.filename(), "kuravel_platform_tests");
    EXPECT_TRUE(std::filesystem::is_regular_file(self));
    EXPECT_TRUE(self.is_absolute());
}

}  // namespace
}  // namespace kuravel
