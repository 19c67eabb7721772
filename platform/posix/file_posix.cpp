// The POSIX side of platform_file.h.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "platform_file.h"
#include "platform_process.h"

namespace kuravel::platform {

namespace {

// Calls f until it is not interrupted by a signal; its result.
template <typename Call>
auto retryInterrupted(Call&& call) {
    for (;;) {
        const auto result = call();
        // errno means something only after a result of -1, so the result is tested first; a
        // leftover EINTR from an earlier call cannot cause a repeat.
        if (result != -1 || errno != EINTR)
            return result;
    }
}

// The same for a call that may wait for as long as another program likes
// (opening a pipe, reading a terminal): once the program is asked to stop,
// an interruption ends the call with EINTR instead.
template <typename Call>
auto retryUnlessStopped(Call&& call) {
    for (;;) {
        const auto result = call();
        // The stop request is looked at only after an interruption. A call that succeeds keeps its
        // result even when a stop has been recorded, so no bytes already read are lost.
        if (result != -1 || errno != EINTR || stopSignalReceived() != StopSignal::kNone)
            return result;
    }
}

int openFlags(OpenMode mode) {
    switch (mode) {
        case OpenMode::kRead:
            return O_RDONLY;
        case OpenMode::kReadAppend:
            // With O_APPEND the system moves to the end of the file as part of each write, so an
            // earlier seek() affects reads but not where writes land.
            return O_RDWR | O_APPEND;
        case OpenMode::kWriteTruncate:
            return O_WRONLY | O_CREAT | O_TRUNC;
        case OpenMode::kWriteNew:
            // O_EXCL makes the test for the name and the creation one step; an existing name gives
            // EEXIST, which isAlreadyExists() recognises.
            return O_WRONLY | O_CREAT | O_EXCL;
    }
    return O_RDONLY;
}

// One call moves at most this much, which every system takes whole.
constexpr std::size_t kMaxTransfer = std::size_t{1} << 30;

}  // namespace

std::string errorText(int error) {
    return std::generic_category().message(error);
}

ErrorKind errorKind(int error) {
    switch (error) {
        case ENOENT:
            return ErrorKind::kNotFound;
        case EACCES:
            return ErrorKind::kAccessDenied;
        case EPERM:
            return ErrorKind::kNotPermitted;
        case EROFS:
            return ErrorKind::kReadOnly;
        case ENOSPC:
            return ErrorKind::kNoSpace;
        case EDQUOT:
            return ErrorKind::kQuotaExceeded;
        case EISDIR:
            return ErrorKind::kIsDirectory;
        case ENOTDIR:
            return ErrorKind::kNotDirectory;
        case EIO:
            return ErrorKind::kInputOutput;
        case ENAMETOOLONG:
            return ErrorKind::kNameTooLong;
        case EMFILE:
            return ErrorKind::kTooManyOpen;
        case EBUSY:
        // On Linux EAGAIN is the same number, so a separate case for it would not compile there.
        case EWOULDBLOCK:  // a lock held by another (kErrorLockHeld)
            return ErrorKind::kBusy;
        case EFBIG:
            return ErrorKind::kTooLarge;
        case ELOOP:
            return ErrorKind::kLinkLoop;
        case EINVAL:
            return ErrorKind::kInvalid;
        // EEXIST ends here, as does the EINTR of a call given up after a stop request; callers
        // that must tell an existing name use isAlreadyExists().
        default:
            return ErrorKind::kOther;
    }
}

bool isNotFound(int error) {
    // ENOTDIR does not count: for "a/b" where a is a plain file the answer is false, and
    // errorKind() gives kNotDirectory.
    return error == ENOENT;
}

bool isAlreadyExists(int error) {
    return error == EEXIST;
}

// The source is left with descriptor -1, so its destructor closes nothing and the descriptor has
// one owner.
File::File(File&& other) noexcept : native_(std::exchange(other.native_, NativeFile{})) {}

File& File::operator=(File&& other) noexcept {
    // Without this test a move onto itself would close the descriptor and then keep its stale
    // number. An error from closing the old file is dropped here; a caller that needs it calls
    // close() first.
    if (this != &other) {
        close();
        native_ = std::exchange(other.native_, NativeFile{});
    }
    return *this;
}

File File::standardInput() noexcept {
    File file;
    file.native_ = NativeFile{STDIN_FILENO, false};
    return file;
}

File File::standardOutput() noexcept {
    File file;
    file.native_ = NativeFile{STDOUT_FILENO, false};
    return file;
}

int File::open(const std::filesystem::path& path, OpenMode mode) noexcept {
    close();
    // The mode 0666 counts only when a file is created, and the process's umask takes bits away
    // from it. Opening a pipe by name can wait for its other end, hence the retry that a stop
    // request can end.
    const int fd =
        retryUnlessStopped([&] { return ::open(path.c_str(), openFlags(mode) | O_CLOEXEC, 0666); });
    if (fd < 0)
        return errno;
    native_.fd = fd;
    return 0;
}

int File::close() noexcept {
    if (native_.fd < 0)
        return 0;
    // The exchange also sets owned back to true. Otherwise a File that had held a standard stream
    // and was then opened on a path would never close that new descriptor.
    if (!std::exchange(native_.owned, true)) {
        native_.fd = -1;
        return 0;
    }
    const int rc = ::close(std::exchange(native_.fd, -1));
    // An interrupted close has closed the descriptor all the same (Linux);
    // trying again could close one that another thread has opened since.
    return rc != 0 && errno != EINTR ? errno : 0;
}

bool File::isOpen() const noexcept {
    return native_.fd >= 0;
}

ReadResult File::read(void* dst, std::size_t size) noexcept {
    // One call only, with no loop to fill the buffer: a terminal's line is handed on as it comes.
    // After a stop request an interrupted wait comes back as the error EINTR.
    const ssize_t n =
        retryUnlessStopped([&] { return ::read(native_.fd, dst, std::min(size, kMaxTransfer)); });
    if (n < 0)
        return {0, errno};
    return {static_cast<std::size_t>(n), 0};
}

// pread takes its own offset and leaves the descriptor's position alone. Asked for 100 bytes at
// offset 50 of a 120-byte file, the first call gives 70, the next at offset 120 gives 0, and the
// result is 70 bytes without an error.
ReadResult File::readAt(void* dst, std::size_t size, std::int64_t offset) const noexcept {
    auto* out = static_cast<char*>(dst);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = retryInterrupted([&] {
            return ::pread(native_.fd, out + done, std::min(size - done, kMaxTransfer),
                           static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        });
        // An error after some parts have arrived reports 0 bytes, although dst already holds those
        // parts.
        if (n < 0)
            return {0, errno};
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return {done, 0};
}

int File::writeAll(const void* data, std::size_t size) noexcept {
    const auto* in = static_cast<const char*>(data);
    // A size of 0 succeeds without a system call. When a later piece fails, the earlier ones stay
    // in the file and the caller is not told how many bytes that was.
    while (size > 0) {
        const ssize_t n =
            retryInterrupted([&] { return ::write(native_.fd, in, std::min(size, kMaxTransfer)); });
        if (n < 0)
            return errno;
        // Without this exit a system that keeps taking 0 bytes would hold the loop forever.
        if (n == 0)
            return kErrorNoSpace;
        in += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

namespace {

// Shared by status() and statusOf(), so that the device and file numbers of an open file and of a
// name can be compared. For a folder, size is whatever the system reports.
void takeStatus(const struct stat& st, FileStatus& status) {
    status.size = static_cast<std::int64_t>(st.st_size);
    status.regular = S_ISREG(st.st_mode);
    status.directory = S_ISDIR(st.st_mode);
    status.device = static_cast<std::uint64_t>(st.st_dev);
    status.fileId = static_cast<std::uint64_t>(st.st_ino);
}

}  // namespace

int File::status(FileStatus& status) const noexcept {
    struct stat st {};
    // On an error the caller's status keeps its former contents.
    if (::fstat(native_.fd, &st) != 0)
        return errno;
    takeStatus(st, status);
    return 0;
}

int File::truncate(std::int64_t size) noexcept {
    // The file must be open for writing. Bytes added by extending read as zeros.
    return retryInterrupted([&] { return ::ftruncate(native_.fd, static_cast<off_t>(size)); }) == 0
               ? 0
               : errno;
}

int File::sync() noexcept {
    return retryInterrupted([&] { return ::fsync(native_.fd); }) == 0 ? 0 : errno;
}

std::int64_t File::position() const noexcept {
    // Moving by 0 from the current place only asks for the position; a pipe refuses it, which
    // gives -1.
    const off_t at = ::lseek(native_.fd, 0, SEEK_CUR);
    return at < 0 ? -1 : static_cast<std::int64_t>(at);
}

int File::seek(std::int64_t offset) noexcept {
    // An offset behind the end is accepted, and the file grows only when something is written
    // there.
    return ::lseek(native_.fd, static_cast<off_t>(offset), SEEK_SET) < 0 ? errno : 0;
}

// flock, not fcntl's record locks: those belong to the process, so a second
// open file in the same process would share the lock instead of being kept out.
int File::lock() noexcept {
    // The wait is taken up again after every interruption, also when the signal was a stop
    // request.
    return retryInterrupted([&] { return ::flock(native_.fd, LOCK_EX); }) == 0 ? 0 : errno;
}

int File::tryLock() noexcept {
    // LOCK_NB turns the wait into the error EWOULDBLOCK, the value of kErrorLockHeld.
    return retryInterrupted([&] { return ::flock(native_.fd, LOCK_EX | LOCK_NB); }) == 0 ? 0
                                                                                         : errno;
}

int File::unlock() noexcept {
    return retryInterrupted([&] { return ::flock(native_.fd, LOCK_UN); }) == 0 ? 0 : errno;
}

int replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) noexcept {
    // rename works only within one file system, hence the rule of one folder. Programs that have
    // the old file open go on with the old contents.
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::filesystem::path nullDevicePath() {
    return "/dev/null";
}

int removeFile(const std::filesystem::path& path) noexcept {
    // Only the name goes: a file still open somewhere keeps its data until the last descriptor is
    // closed. Folders are refused.
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int statusOf(const std::filesystem::path& path, FileStatus& status) noexcept {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno;
    takeStatus(st, status);
    return 0;
}

}  // namespace kuravel::platform
