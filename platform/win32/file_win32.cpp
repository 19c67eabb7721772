// The Win32 side of platform_file.h.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform_file.h"
#include "utf16.h"

namespace kuravel::platform {

// Callers compare returned codes with these constants, so each must equal the system's own code; a
// wrong number stops the build here.
static_assert(kErrorIsDirectory == ERROR_DIRECTORY);
static_assert(kErrorNoSpace == ERROR_DISK_FULL);
static_assert(kErrorNotOpen == ERROR_INVALID_HANDLE);
static_assert(kErrorIo == ERROR_IO_DEVICE);
static_assert(kErrorLockHeld == ERROR_LOCK_VIOLATION);
static_assert(kErrorAccessDenied == ERROR_ACCESS_DENIED);

namespace {

// One call moves at most this much (the counts are 32 bits wide).
constexpr std::size_t kMaxTransfer = std::size_t{1} << 30;

// Codes that not every SDK's headers name.
constexpr DWORD kDiskQuotaExceeded = 1295;     // ERROR_DISK_QUOTA_EXCEEDED
constexpr DWORD kDirectoryNotSupported = 336;  // ERROR_DIRECTORY_NOT_SUPPORTED

// The code belongs to the calling thread and later system calls may overwrite it, so this must be
// called directly after the call that failed.
int lastError() {
    return static_cast<int>(::GetLastError());
}

// The system takes the 64-bit offset in two halves: 5 GiB, 0x140000000, becomes OffsetHigh 1 and
// Offset 0x40000000. The rest stays zero, so no event is attached.
OVERLAPPED at(std::int64_t offset) {
    OVERLAPPED overlapped{};
    overlapped.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset));
    overlapped.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    return overlapped;
}

// Reads up to size bytes with one call, at offset when given: the bytes read,
// 0 at the end of the file (or of a pipe whose writer has gone).
ReadResult readOnce(HANDLE handle, char* dst, std::size_t size, const std::int64_t* offset) {
    DWORD got = 0;
    OVERLAPPED overlapped = offset != nullptr ? at(*offset) : OVERLAPPED{};
    // With an offset the read starts there, wherever the handle's file pointer stands; with null
    // it takes what the pipe or console gives next. The minimum keeps the size within a DWORD.
    const BOOL ok = ::ReadFile(handle, dst, static_cast<DWORD>(std::min(size, kMaxTransfer)), &got,
                               offset != nullptr ? &overlapped : nullptr);
    if (!ok) {
        const DWORD error = ::GetLastError();
        // A read given an offset reports the end of the file as a failure with ERROR_HANDLE_EOF,
        // and a pipe whose writer has closed fails with ERROR_BROKEN_PIPE. Both become 0 bytes
        // without an error, which is how callers see the end on POSIX too.
        if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE)
            return {0, 0};
        return {0, static_cast<int>(error)};
    }
    return {got, 0};
}

}  // namespace

std::string errorText(int error) {
    // The system's own text for it, "The directory name is invalid", is
    // about a name where a folder was expected; here it is the other way round.
    if (error == kErrorIsDirectory)
        return "Is a folder";
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in text, which is why a pointer to
    // the pointer is passed as if it were the buffer. Inserts are ignored because there are no
    // arguments to fill them.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // A code the system has no text for still gives a message with its number in it.
    if (length == 0 || text == nullptr)
        return "system error " + std::to_string(error);
    // Copied first, because the system's buffer is released next.
    std::wstring wide(text, length);
    ::LocalFree(text);
    // The system's texts end with a full stop and CR LF.
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' '))
        wide.pop_back();
    // After the loop the full stop is last: "Access is denied.\r\n" ends as "Access is denied",
    // which can be put inside a longer message.
    if (!wide.empty() && wide.back() == L'.')
        wide.pop_back();
    return utf8FromUtf16(wide);
}

ErrorKind errorKind(int error) {
    switch (static_cast<DWORD>(error)) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
            return ErrorKind::kNotFound;
        case ERROR_ACCESS_DENIED:
            return ErrorKind::kAccessDenied;
        case ERROR_PRIVILEGE_NOT_HELD:
            return ErrorKind::kNotPermitted;
        case ERROR_WRITE_PROTECT:
            return ErrorKind::kReadOnly;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ErrorKind::kNoSpace;
        case kDiskQuotaExceeded:
            return ErrorKind::kQuotaExceeded;
        // This is the value of kErrorIsDirectory, so it stands for a folder where a file was
        // meant, in agreement with errorText().
        case ERROR_DIRECTORY:
            return ErrorKind::kIsDirectory;
        case kDirectoryNotSupported:
            return ErrorKind::kNotDirectory;
        case ERROR_IO_DEVICE:
        case ERROR_CRC:
        case ERROR_READ_FAULT:
        case ERROR_WRITE_FAULT:
            return ErrorKind::kInputOutput;
        case ERROR_FILENAME_EXCED_RANGE:
            return ErrorKind::kNameTooLong;
        case ERROR_TOO_MANY_OPEN_FILES:
            return ErrorKind::kTooManyOpen;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return ErrorKind::kBusy;
        case ERROR_FILE_TOO_LARGE:
            return ErrorKind::kTooLarge;
        case ERROR_CANT_RESOLVE_FILENAME:
            return ErrorKind::kLinkLoop;
        case ERROR_INVALID_PARAMETER:
        case ERROR_INVALID_NAME:
            return ErrorKind::kInvalid;
        default:
            return ErrorKind::kOther;
    }
}

bool isNotFound(int error) {
    // Narrower than ErrorKind::kNotFound: a missing drive or network path has that kind, but is
    // not a missing name here.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool isAlreadyExists(int error) {
    // The system has two codes for this; creating a file with CREATE_NEW reports
    // ERROR_FILE_EXISTS.
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

// The source goes back to a default NativeFile, so only one File closes the handle.
File::File(File&& other) noexcept : native_(std::exchange(other.native_, NativeFile{})) {}

File& File::operator=(File&& other) noexcept {
    // A move onto itself must not reach close(), which would end the file it is meant to keep. The
    // result of closing the old file is dropped.
    if (this != &other) {
        close();
        native_ = std::exchange(other.native_, NativeFile{});
    }
    return *this;
}

namespace {

NativeFile standardStream(DWORD which) {
    NativeFile native;
    const HANDLE handle = ::GetStdHandle(which);
    // A window program started without a console may have no such stream; the File is then simply
    // not open.
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return native;
    native.handle = handle;
    // close() then only forgets the handle, and the stream stays usable for the rest of the
    // process.
    native.owned = false;
    native.seekable = ::GetFileType(handle) == FILE_TYPE_DISK;
    // A stream redirected from or to a file goes on where its file pointer is.
    LARGE_INTEGER at{};
    // read() and writeAll() pass their own offset for a disk file, so the starting point has to be
    // fetched once. If the output file already holds 100 bytes and its pointer is behind them,
    // position starts at 100; left at 0, the first write would overwrite them.
    if (native.seekable && ::SetFilePointerEx(handle, LARGE_INTEGER{}, &at, FILE_CURRENT))
        native.position = at.QuadPart;
    return native;
}

}  // namespace

File File::standardInput() noexcept {
    File file;
    file.native_ = standardStream(STD_INPUT_HANDLE);
    return file;
}

File File::standardOutput() noexcept {
    File file;
    file.native_ = standardStream(STD_OUTPUT_HANDLE);
    return file;
}

// The mode is turned into an access and a disposition, whose starting values are those for kRead.
// The security attributes are null, so programs started later do not inherit the handle. On
// failure the File stays closed, as close() has run first.
int File::open(const std::filesystem::path& path, OpenMode mode) noexcept {
    close();
    DWORD access = GENERIC_READ;
    DWORD disposition = OPEN_EXISTING;
    // Folders open only with backup semantics; opened, status() tells them
    // apart, as on POSIX.
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
    switch (mode) {
        case OpenMode::kRead:
            flags |= FILE_FLAG_BACKUP_SEMANTICS;
            break;
        case OpenMode::kReadAppend:
            access = GENERIC_READ | GENERIC_WRITE;
            // Write access is general, not append-only, so truncate() works as well; it is
            // writeAll() that sends each write to the end, by the append flag set below.
            break;
        case OpenMode::kWriteTruncate:
            access = GENERIC_WRITE;
            disposition = CREATE_ALWAYS;
            break;
        case OpenMode::kWriteNew:
            access = GENERIC_WRITE;
            disposition = CREATE_NEW;
            break;
    }
    // Shared in every way, as POSIX files are: others may read and write the
    // file, and rename or delete it, while it is open here.
    const HANDLE handle =
        ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, disposition, flags, nullptr);
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null. It must not be stored,
    // since isOpen() and close() take any handle but null for an open file.
    if (handle == INVALID_HANDLE_VALUE)
        return lastError();
    native_.handle = handle;
    native_.position = 0;
    // False for a device such as NUL; reads and writes then carry no offset and position() gives
    // -1. The owned flag needs no setting, because close() has put it back to true.
    native_.seekable = ::GetFileType(handle) == FILE_TYPE_DISK;
    native_.append = mode == OpenMode::kReadAppend;
    return 0;
}

int File::close() noexcept {
    if (native_.handle == nullptr)
        return 0;
    // As the flag goes back to true here, a File that held a standard stream closes the next file
    // it opens.
    if (!std::exchange(native_.owned, true)) {
        native_.handle = nullptr;
        return 0;
    }
    // The handle is cleared before the result is known, so a failed close is not tried again by
    // the destructor.
    const BOOL ok = ::CloseHandle(std::exchange(native_.handle, nullptr));
    return ok ? 0 : lastError();
}

bool File::isOpen() const noexcept {
    return native_.handle != nullptr;
}

ReadResult File::read(void* dst, std::size_t size) noexcept {
    // The position is kept in the File and not taken from the handle, because a read at an offset
    // moves the handle's file pointer too: a readAt() in between would otherwise shift the next
    // read().
    const ReadResult result = readOnce(native_.handle, static_cast<char*>(dst), size,
                                       native_.seekable ? &native_.position : nullptr);
    // After an error bytes is 0, so the position stays where it was. For a pipe the sum is kept
    // but not used.
    native_.position += static_cast<std::int64_t>(result.bytes);
    return result;
}

ReadResult File::readAt(void* dst, std::size_t size, std::int64_t offset) const noexcept {
    auto* out = static_cast<char*>(dst);
    std::size_t done = 0;
    while (done < size) {
        const std::int64_t where = offset + static_cast<std::int64_t>(done);
        // Each part names its own offset and native_ is only read, so calls from several threads
        // do not disturb each other's place.
        const ReadResult part = readOnce(native_.handle, out + done, size - done, &where);
        if (part.error != 0)
            return part;
        // The file ends here, and what was read so far is the result.
        if (part.bytes == 0)
            break;
        done += part.bytes;
    }
    return {done, 0};
}

int File::writeAll(const void* data, std::size_t size) noexcept {
    const auto* in = static_cast<const char*>(data);
    while (size > 0) {
        DWORD wrote = 0;
        OVERLAPPED overlapped{};
        OVERLAPPED* where = nullptr;
        // There are three ways to write: at the end for an append file, at the kept position for
        // another disk file, and without an offset for a pipe or console.
        if (native_.append) {
            // Both offsets all ones: at the end of the file, as FILE_APPEND_DATA does.
            overlapped.Offset = overlapped.OffsetHigh = 0xFFFFFFFF;
            where = &overlapped;
        } else if (native_.seekable) {
            overlapped = at(native_.position);
            where = &overlapped;
        }
        if (!::WriteFile(native_.handle, in, static_cast<DWORD>(std::min(size, kMaxTransfer)),
                         &wrote, where))
            return lastError();
        // Nothing taken and no error given: going round again might never end.
        if (wrote == 0)
            return kErrorNoSpace;
        // For an append file this sum is only provisional, as the bytes went to the end and not to
        // position; it is replaced after the loop.
        native_.position += wrote;
        in += wrote;
        size -= wrote;
    }
    // As with O_APPEND, the position is then the end of the file.
    LARGE_INTEGER end{};
    // The size is asked of the system, so bytes appended by other programs in the meantime are
    // counted too. Should the query fail, the sum from the loop stands and the write still counts
    // as done.
    if (native_.append && ::GetFileSizeEx(native_.handle, &end))
        native_.position = end.QuadPart;
    return 0;
}

namespace {

int statusOfHandle(HANDLE handle, FileStatus& status) {
    BY_HANDLE_FILE_INFORMATION info{};
    // A pipe or console has no file information to ask for. It succeeds with the empty status:
    // neither regular nor directory, and 0 and 0 for which file it is.
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        status = FileStatus{};
        return 0;
    }
    if (!::GetFileInformationByHandle(handle, &info))
        return lastError();
    status.directory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    status.regular = !status.directory;
    // The size comes in two 32-bit halves, and the high one is widened before the shift, since
    // shifting a 32-bit value by 32 is undefined. High 1 and low 0 give 4294967296.
    status.size = status.directory
                      ? 0
                      : static_cast<std::int64_t>((std::uint64_t{info.nFileSizeHigh} << 32) |
                                                  info.nFileSizeLow);
    // The file index is unique only within one volume, so it identifies a file only together with
    // the serial number.
    status.device = info.dwVolumeSerialNumber;
    status.fileId = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    return 0;
}

}  // namespace

int File::status(FileStatus& status) const noexcept {
    return statusOfHandle(native_.handle, status);
}

int File::truncate(std::int64_t size) noexcept {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = size;
    // The end is set directly by its offset. SetEndOfFile would cut at the handle's file pointer,
    // which does not follow native_.position.
    return ::SetFileInformationByHandle(native_.handle, FileEndOfFileInfo, &end, sizeof end)
               ? 0
               : lastError();
}

int File::sync() noexcept {
    // The system wants a handle with write access for this; a file opened with kRead gets an
    // error.
    return ::FlushFileBuffers(native_.handle) ? 0 : lastError();
}

std::int64_t File::position() const noexcept {
    return native_.seekable ? native_.position : -1;
}

int File::seek(std::int64_t offset) noexcept {
    // A pipe or console is refused here, before position is changed.
    if (!native_.seekable)
        return ERROR_SEEK_ON_DEVICE;
    // No system call is made, so the offset is not checked; one the system does not accept shows
    // up as an error of the next read or write.
    native_.position = offset;
    return 0;
}

int File::lock() noexcept {
    OVERLAPPED whole = at(0);
    // The range starts at 0 and has the greatest length two DWORDs can give, so bytes added to the
    // file later are covered too. Without LOCKFILE_FAIL_IMMEDIATELY the call waits for the holder.
    return ::LockFileEx(native_.handle, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)
               ? 0
               : lastError();
}

int File::tryLock() noexcept {
    OVERLAPPED whole = at(0);
    // A lock held elsewhere comes back at once as ERROR_LOCK_VIOLATION, which is kErrorLockHeld.
    return ::LockFileEx(native_.handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                        MAXDWORD, MAXDWORD, &whole)
               ? 0
               : lastError();
}

int File::unlock() noexcept {
    OVERLAPPED whole = at(0);
    // The system releases only a range that matches the locked one exactly, so the start and
    // length must stay the same as in lock() and tryLock().
    return ::UnlockFileEx(native_.handle, 0, MAXDWORD, MAXDWORD, &whole) ? 0 : lastError();
}

int replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) noexcept {
    // Copying is not allowed by the flags, so a move to another volume fails and does not turn
    // into a copy that could be seen half done. MOVEFILE_WRITE_THROUGH makes the call return only
    // once the move is on the disk.
    return ::MoveFileExW(from.c_str(), to.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : lastError();
}

std::filesystem::path nullDevicePath() {
    return L"NUL";
}

int removeFile(const std::filesystem::path& path) noexcept {
    // Folders are refused, and so is a file with the read-only attribute, which unlink on POSIX
    // would remove.
    return ::DeleteFileW(path.c_str()) ? 0 : lastError();
}

int statusOf(const std::filesystem::path& path, FileStatus& status) noexcept {
    // Opened for no access at all: only its attributes are read.
    const HANDLE handle =
        ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // Asking for no access lets this succeed for files others hold open without sharing, and
    // backup semantics let it open folders.
    if (handle == INVALID_HANDLE_VALUE)
        return lastError();
    // The error is kept as a value before the handle is closed, since CloseHandle may change the
    // thread's last error.
    const int error = statusOfHandle(handle, status);
    ::CloseHandle(handle);
    return error;
}

}  // namespace kuravel::platform
