// The guarantees of the platform layer that its callers build on, for
// either side: built for Linux with the other tests, and for Windows by
// scripts/windows-test.sh, which runs them under wine.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform_file.h"
#include "platform_process.h"
#include "platform_test_support.h"

namespace kuravel {
namespace {

using platform::File;
using platform::OpenMode;
using test::PlatformTempDir;
using test::readFile;
using test::readRest;
using test::writeFile;

// ---------------------------------------------------------------- opening

enum class Expect { kOpens, kNotFound, kAlreadyExists };

// One way of opening a file and what must come of it. The member after is read only where expect
// is kOpens; the refused cases leave it empty.
struct OpenCase {
    const char* name;
    OpenMode mode;
    bool exists;  // the file holds "old" before
    Expect expect;
    std::string after;  // the file once "new" has been written, after a seek to 0
};

class Opening : public ::testing::TestWithParam<OpenCase> {};

// Opens a path that exists or not, as the case says. A successful open is followed through to the
// content on disk, and a refused one must leave both the File and the disk as they were.
TEST_P(Opening, MakesFindsOrRefusesTheFileAsItsModeSays) {
    const OpenCase& c = GetParam();
    PlatformTempDir dir;
    const std::filesystem::path path = dir.file(u8"f");
    if (c.exists)
        writeFile(path, "old");

    File file;
    const int error = file.open(path, c.mode);
    // Only kOpens returns from the switch. The two refusals check their error code and then share
    // the checks below.
    switch (c.expect) {
        case Expect::kOpens:
            ASSERT_EQ(error, 0) << platform::errorText(error);
            EXPECT_TRUE(file.isOpen());
            // The seek sets appending apart from plain writing: in kReadAppend the text must still
            // land at the end and give "oldnew", although the position was just set to 0.
            ASSERT_EQ(file.seek(0), 0);
            ASSERT_EQ(file.writeAll("new", 3), 0);
            // The file is closed before it is read back by name, so that the check sees what
            // really reached it.
            EXPECT_EQ(file.close(), 0);
            EXPECT_EQ(readFile(path), c.after);
            return;
        case Expect::kNotFound:
            EXPECT_TRUE(platform::isNotFound(error)) << platform::errorText(error);
            break;
        case Expect::kAlreadyExists:
            EXPECT_TRUE(platform::isAlreadyExists(error)) << platform::errorText(error);
            break;
    }
    EXPECT_FALSE(file.isOpen());
    // A refused open must not create the file as a side effect, nor empty an existing one, which
    // the check for "old" covers.
    EXPECT_EQ(std::filesystem::exists(path), c.exists);
    if (c.exists) {
        EXPECT_EQ(readFile(path), "old");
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

// The codes either side gives mean the same to the callers.
TEST(ErrorKind, NamesWhatTheCodesMean) {
    PlatformTempDir dir;
    File file;
    const int missing = file.open(dir.file(u8"missing"), OpenMode::kRead);
    // Here the folder is missing and not just the file. Windows has separate codes for the two,
    // and callers must see both as kNotFound.
    const int missingFolder = file.open(dir.file(u8"no/such"), OpenMode::kWriteNew);
    struct Case {
        int error;
        platform::ErrorKind kind;
    };
    // The constants carry the values of the side the test is built for, so the same table checks
    // the mapping on Linux and on Windows.
    for (const Case& c : {Case{missing, platform::ErrorKind::kNotFound},
                          Case{missingFolder, platform::ErrorKind::kNotFound},
                          Case{platform::kErrorIsDirectory, platform::ErrorKind::kIsDirectory},
                          Case{platform::kErrorNoSpace, platform::ErrorKind::kNoSpace},
                          Case{platform::kErrorIo, platform::ErrorKind::kInputOutput},
                          Case{platform::kErrorAccessDenied, platform::ErrorKind::kAccessDenied},
                          Case{platform::kErrorLockHeld, platform::ErrorKind::kBusy}}) {
        EXPECT_EQ(platform::errorKind(c.error), c.kind) << platform::errorText(c.error);
        EXPECT_FALSE(platform::errorText(c.error).empty());
    }
    // Zero means success and has no kind of its own. Callers must test for 0 themselves, since
    // kOther does not tell it from an unknown failure.
    EXPECT_EQ(platform::errorKind(0), platform::ErrorKind::kOther);
}

TEST(File, OpensNamesOutsideAscii) {
    PlatformTempDir dir;
    const std::filesystem::path path = dir.file(u8"回送先 ＳＡＫＵＲＡ.PAD");
    File file;
    ASSERT_EQ(file.open(path, OpenMode::kWriteNew), 0);
    ASSERT_EQ(file.writeAll("abc", 3), 0);
    ASSERT_EQ(file.close(), 0);
    // The name is read back through the standard library, because File alone could write and
    // reopen a garbled name without noticing. The folder holds this one file, so the first entry
    // is the one wanted.
    EXPECT_EQ(std::filesystem::directory_iterator(dir.path())->path().filename(),
              std::filesystem::path(u8"回送先 ＳＡＫＵＲＡ.PAD"));
    ASSERT_EQ(file.open(path, OpenMode::kRead), 0);
    EXPECT_EQ(readRest(file), "abc");
}

TEST(File, MovingHandsTheOpenFileOver) {
    PlatformTempDir dir;
    const std::filesystem::path path = dir.file(u8"f");
    writeFile(path, "abc");
    File first;
    ASSERT_EQ(first.open(path, OpenMode::kRead), 0);
    // After the move only second may own the open file. If first still held it too, the file would
    // be closed twice.
    File second = std::move(first);
    EXPECT_FALSE(first.isOpen());
    EXPECT_EQ(readRest(second), "abc");
    // This covers move assignment, into an object that was itself moved from before and must be
    // usable again.
    first = std::move(second);
    EXPECT_FALSE(second.isOpen());
    EXPECT_TRUE(first.isOpen());
}

// ---------------------------------------------------------------- reading

TEST(File, PositionedReadsLeaveThePositionAlone) {
    PlatformTempDir dir;
    const std::filesystem::path path = dir.file(u8"f");
    writeFile(path, "0123456789");
    File file;
    ASSERT_EQ(file.open(path, OpenMode::kRead), 0);

    // The buffer is larger than the file's 10 bytes, so that the reads near the end can ask for
    // more than is there.
    char buffer[16] = {};
    ASSERT_EQ(file.read(buffer, 2).bytes, 2u);
    EXPECT_EQ(std::string(buffer, 2), "01");
    // Asks for 3 bytes from offset 6, which gives "678". The position must stay at 2, where the
    // first read left it, so that the next read goes on with "23".
    const platform::ReadResult at = file.readAt(buffer, 3, 6);
    EXPECT_EQ(at.error, 0);
    ASSERT_EQ(at.bytes, 3u);
    EXPECT_EQ(std::string(buffer, 3), "678");
    EXPECT_EQ(file.position(), 2);
    ASSERT_EQ(file.read(buffer, 2).bytes, 2u);
    EXPECT_EQ(std::string(buffer, 2), "23");

    // Where the file ends, fewer bytes; behind it, none.
    EXPECT_EQ(file.readAt(buffer, sizeof buffer, 7).bytes, 3u);
    // Offset 10 is just behind the last byte. Reading there gives no bytes, which is how callers
    // see the end of the file.
    EXPECT_EQ(file.readAt(buffer, sizeof buffer, 10).bytes, 0u);
    // The two plain reads of 2 bytes each make 4; the three positioned reads add nothing.
    EXPECT_EQ(file.position(), 4);
    EXPECT_EQ(readRest(file), "456789");
}

TEST(File, StatusTellsFilesAndFoldersApart) {
    PlatformTempDir dir;
    const std::filesystem::path path = dir.file(u8"f");
    writeFile(path, "12345");
    struct Case {
        std::filesystem::path path;
        bool regular;
        bool directory;
        std::int64_t size;
    };
    // Opening a folder for reading has to succeed here, on Windows as well, so that a caller can
    // ask for its status and turn it down by kind. The size of -1 marks a value that is not
    // compared, as a folder's size is up to the system.
    for (const Case& c : {Case{path, true, false, 5}, Case{dir.path(), false, true, -1}}) {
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

TEST(File, TruncateCutsTheFileAndKeepsThePosition) {
    PlatformTempDir dir;
    const std::filesystem::path path = dir.file(u8"f");
    writeFile(path, "0123456789");
    File file;
    ASSERT_EQ(file.open(path, OpenMode::kReadAppend), 0);
    char buffer[4];
    ASSERT_EQ(file.read(buffer, 4).bytes, 4u);
    // Cuts the ten bytes to "012345" while the position stays at 4. On Windows SetEndOfFile cuts
    // at the file pointer, so a truncation built on it has to put the pointer back afterwards.
    ASSERT_EQ(file.truncate(6), 0);
    EXPECT_EQ(file.position(), 4);
    // An appending write goes to the new end and leaves the position there.
    ASSERT_EQ(file.writeAll("ab", 2), 0);
    // The two bytes went in at offset 6, the new end, and not at the old position 4, so the
    // position is now 8.
    EXPECT_EQ(file.position(), 8);
    ASSERT_EQ(file.sync(), 0);
    file.close();
    EXPECT_EQ(readFile(path), "012345ab");
}

// ---------------------------------------------------------------- replacing

TEST(ReplaceFile, PutsTheNewFileInThePlaceOfAnExistingOne) {
    PlatformTempDir dir;
    const std::filesystem::path from = dir.file(u8"new");
    const std::filesystem::path to = dir.file(u8"old");
    writeFile(from, "new list");
    writeFile(to, "old list");

    // The new content takes over the old name in one call, and the source name is gone afterwards,
    // as after a rename.
    ASSERT_EQ(platform::replaceFile(from, to), 0);
    EXPECT_EQ(readFile(to), "new list");
    EXPECT_FALSE(std::filesystem::exists(from));

    // Onto a missing name, and from a missing one.
    const std::filesystem::path fresh = dir.file(u8"fresh");
    ASSERT_EQ(platform::replaceFile(to, fresh), 0);
    EXPECT_EQ(readFile(fresh), "new list");
    // The call before moved the file away from this name, so there is no source left. The failed
    // call must not harm the target, whose content is checked next.
    EXPECT_TRUE(platform::isNotFound(platform::replaceFile(to, fresh)));
    EXPECT_EQ(readFile(fresh), "new list");

    EXPECT_EQ(platform::removeFile(fresh), 0);
    EXPECT_TRUE(platform::isNotFound(platform::removeFile(fresh)));
}

// An open file and the name it was opened by are one file until another
// file is put in its place (where the system lets one be) or it is deleted.
TEST(StatusOf, TellsWhetherANameStillLeadsToAnOpenFile) {
    PlatformTempDir dir;
    const std::filesystem::path name = dir.file(u8"script");
    const std::filesystem::path other = dir.file(u8"other");
    writeFile(name, "entries");
    // Both files hold the same text, so that only their identity can tell them apart.
    writeFile(other, "entries");
    File file;
    ASSERT_EQ(file.open(name, OpenMode::kRead), 0);
    // Compares the open file's status with that of whatever the path leads to now. Device and file
    // id are needed together, because an id is unique only within one device. A path without a
    // status counts as another file.
    const auto same = [&file](const std::filesystem::path& path) {
        platform::FileStatus open, named;
        EXPECT_EQ(file.status(open), 0);
        if (platform::statusOf(path, named) != 0)
            return false;
        return open.device == named.device && open.fileId == named.fileId;
    };
    EXPECT_TRUE(same(name));
    EXPECT_FALSE(same(other));
#if defined(_WIN32)
    // Windows puts no other file in the place of one that is open: the name
    // goes on leading to the open file.
    EXPECT_NE(platform::replaceFile(other, name), 0);
    EXPECT_TRUE(same(name));
#else
    // The name now leads to the other file, while the open File goes on holding the one it was
    // opened with.
    ASSERT_EQ(platform::replaceFile(other, name), 0);
    EXPECT_FALSE(same(name));
#endif
    platform::FileStatus missing;
    EXPECT_TRUE(platform::isNotFound(platform::statusOf(dir.file(u8"none"), missing)));
}

TEST(CreateTemporaryBeside, GivesNewFilesOfTheirOwnNextToThePath) {
    PlatformTempDir dir;
    const std::filesystem::path target = dir.file(u8"kuravel.DAT");
    File first, second;
    std::filesystem::path firstName, secondName;
    // Both temporaries are open at the same time for the same target, so the second call must find
    // a free name instead of taking over the first file.
    ASSERT_EQ(platform::createTemporaryBeside(target, first, firstName), 0);
    ASSERT_EQ(platform::createTemporaryBeside(target, second, secondName), 0);
    EXPECT_NE(firstName, secondName);
    for (const std::filesystem::path& name : {firstName, secondName}) {
        // The temporary has to lie in the target's folder, since a rename can replace a file in
        // one step only within one file system.
        EXPECT_EQ(name.parent_path(), dir.path());
        EXPECT_TRUE(name.filename().u8string().starts_with(u8"kuravel.DAT.")) << name;
        EXPECT_TRUE(std::filesystem::is_regular_file(name)) << name;
    }
    ASSERT_EQ(first.writeAll("list", 4), 0);
    // The files are closed before the replacement, because Windows can refuse to rename a file
    // that is still open.
    ASSERT_EQ(first.close(), 0);
    ASSERT_EQ(second.close(), 0);
    ASSERT_EQ(platform::replaceFile(firstName, target), 0);
    EXPECT_EQ(readFile(target), "list");
}

// ---------------------------------------------------------------- locking

TEST(Lock, OneOpenFileHoldsItAgainstAnother) {
    PlatformTempDir dir;
    const std::filesystem::path path = dir.file(u8"lock");
    writeFile(path, "");
    // Two File objects in one process open the same path, so the lock has to belong to the open
    // file. POSIX record locks belong to the process and would let both objects have it.
    File holder, other;
    ASSERT_EQ(holder.open(path, OpenMode::kRead), 0);
    ASSERT_EQ(other.open(path, OpenMode::kRead), 0);

    ASSERT_EQ(holder.tryLock(), 0);
    // tryLock answers at once with kErrorLockHeld instead of waiting, and this code stays distinct
    // from real failures.
    EXPECT_EQ(other.tryLock(), platform::kErrorLockHeld);
    ASSERT_EQ(holder.unlock(), 0);
    EXPECT_EQ(other.tryLock(), 0);
    // The roles are now swapped: the former holder is refused like anyone else.
    EXPECT_EQ(holder.tryLock(), platform::kErrorLockHeld);
    // Closing lets go of it too.
    other.close();
    EXPECT_EQ(holder.tryLock(), 0);
}

TEST(Lock, AWaitingLockWaitsUntilTheHolderLetsGo) {
    PlatformTempDir dir;
    const std::filesystem::path path = dir.file(u8"lock");
    writeFile(path, "");
    File holder, waiter;
    ASSERT_EQ(holder.open(path, OpenMode::kRead), 0);
    ASSERT_EQ(waiter.open(path, OpenMode::kRead), 0);
    ASSERT_EQ(holder.lock(), 0);

    std::atomic<bool> released{false};
    std::thread letGo([&] {
        // The pause gives the main thread time to reach lock() and wait there. Should it arrive
        // later, the test still passes, as released is set by then.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The flag must be set before the unlock. The other way round, the waiter could get the
        // lock and read false although it waited properly.
        released = true;
        holder.unlock();
    });
    const int error = waiter.lock();
    // Read before the join, since after it the flag would be true in any case and prove nothing.
    const bool releasedFirst = released.load();
    // The join comes before the checks, because destroying a thread that can still be joined ends
    // the program.
    letGo.join();
    EXPECT_EQ(error, 0) << platform::errorText(error);
    EXPECT_TRUE(releasedFirst);
    // The lock has passed to the waiter, so the first holder can no longer take it.
    EXPECT_EQ(holder.tryLock(), platform::kErrorLockHeld);
}

// ---------------------------------------------------------------- the program

TEST(Process, KnowsItsOwnExecutable) {
    std::filesystem::path self;
    ASSERT_EQ(platform::executablePath(self), 0);
    // The stem leaves out an extension such as ".exe". The test depends on the name the program is
    // built under, so renaming that target means changing it here and below.
    EXPECT_EQ(self.stem(), "kuravel_platform_tests");
    EXPECT_TRUE(std::filesystem::is_regular_file(self));
    EXPECT_TRUE(self.is_absolute());
}

TEST(Process, GivesTheArgumentsInUtf8) {
    char program[] = "kuravel_platform_tests";
    char* argv[] = {program, nullptr};
    const std::vector<std::string> arguments = platform::utf8Arguments(1, argv);
    ASSERT_FALSE(arguments.empty());
    // The name is searched for and not compared whole, which allows for a folder or an extension
    // around it.
    EXPECT_NE(arguments[0].find("kuravel_platform_tests"), std::string::npos);
}

// ---------------------------------------------------------------- environment

// Sets the variable for the test's length, as the system's own side does.
void setEnvironment(const char* name, const std::filesystem::path* value) {
#if defined(_WIN32)
    // The name is widened character by character without any conversion, which is right for ASCII
    // names only.
    const std::wstring wideName(name, name + std::char_traits<char>::length(name));
    // A failed ASSERT leaves this helper but not the test that called it, and it can be used here
    // only because the function returns void.
    ASSERT_EQ(_wputenv_s(wideName.c_str(), value != nullptr ? value->wstring().c_str() : L""), 0);
#else
    // A null value removes the variable; otherwise the 1 lets setenv overwrite one that is already
    // set.
    if (value != nullptr)
        ASSERT_EQ(::setenv(name, value->c_str(), 1), 0);
    else
        ASSERT_EQ(::unsetenv(name), 0);
#endif
}

TEST(EnvironmentPath, GivesEveryCharacterOfTheValue) {
    // A user's folder whose characters no single ANSI code page holds.
    const std::filesystem::path folder(u8"/ユーザー/Ωmega/设置");
    setEnvironment("KURAVEL_TEST_FOLDER", &folder);
    EXPECT_EQ(platform::environmentPath("KURAVEL_TEST_FOLDER"), folder);
    // Removing the variable cleans up for later tests in this process and also sets up the next
    // check: an unset variable gives an empty path.
    setEnvironment("KURAVEL_TEST_FOLDER", nullptr);
    EXPECT_TRUE(platform::environmentPath("KURAVEL_TEST_FOLDER").empty());
}

}  // namespace
}  // namespace kuravel
