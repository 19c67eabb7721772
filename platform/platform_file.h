#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "native_file.h"

// Files as the operating system gives them, in one small layer with a POSIX
// and a Win32 side. Error codes are the system's own (errno on POSIX,
// GetLastError() on Windows) and 0 stands for success; native_file.h names
// the few that callers make or test for. Interrupted calls are retried, and
// no file opened here is inherited by programs the process starts.
namespace kuravel::platform {

// The system's text for an error code, in UTF-8.
std::string errorText(int error);

// What an error code means, for the failures a user meets with files, the
// same on every system (each has codes of its own for them).
enum class ErrorKind {
    kOther,
    kNotFound,       // no such file or folder
    kAccessDenied,   // the file's permissions
    kNotPermitted,   // the operation itself
    kReadOnly,       // a read-only file system or disk
    kNoSpace,        // the disk is full
    kQuotaExceeded,  // the user's share of the disk is used up
    kIsDirectory,    // a folder where a file was meant
    kNotDirectory,   // a file where a folder was meant, on the way
    kInputOutput,    // the device failed
    kNameTooLong,
    kTooManyOpen,  // files open in the process
    kBusy,         // in use by another (a sharing or lock violation on Windows)
    kTooLarge,     // the file is larger than the system allows
    kLinkLoop,     // too many symbolic links
    kInvalid,      // an argument the system refused
};
ErrorKind errorKind(int error);

// The name does not exist (a missing file, or a missing folder on the way).
bool isNotFound(int error);
// The name exists already (OpenMode::kWriteNew).
bool isAlreadyExists(int error);

enum class OpenMode {
    kRead,           // an existing file, for reading
    kReadAppend,     // an existing file, for reading, and every write goes to its end
    kWriteTruncate,  // for writing; created when missing, emptied when it exists
    kWriteNew,       // a new file for writing; fails when the name exists
};

struct FileStatus {
    std::int64_t size = 0;
    bool regular = false;    // a file of bytes on a disk (no folder, pipe or device)
    bool directory = false;  // a folder (opened with OpenMode::kRead)
    // Which file it is: two names or open files with the same pair are one
    // file (0 and 0 where the system cannot tell, as for a pipe).
    std::uint64_t device = 0;
    std::uint64_t fileId = 0;
};

// The outcome of a read: the bytes read, or the error (then bytes is 0).
struct ReadResult {
    std::size_t bytes = 0;
    int error = 0;
};

// An open file. Closed by its destructor; moved, never copied.
class File {
  public:
    File() noexcept = default;
    ~File() { close(); }
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // The process's standard input and output (as "-" names them on a
    // command line), binary on every system. Closing the File leaves the
    // stream itself open.
    static File standardInput() noexcept;
    static File standardOutput() noexcept;

    // Closes what was open, and opens path: 0, or the error with the file left
    // closed. A folder can be opened for reading, to be told apart by status().
    int open(const std::filesystem::path& path, OpenMode mode) noexcept;
    // Closes the file: 0, or the error of the last writes the system reports
    // here. The file is closed either way.
    int close() noexcept;
    bool isOpen() const noexcept;

    // Reads up to size bytes at the file position and moves it behind them.
    // Fewer than size only at the end of the file (then 0) or where a pipe or
    // terminal has no more at the moment.
    ReadResult read(void* dst, std::size_t size) noexcept;
    // Reads size bytes at offset, fewer only where the file ends. The file
    // position stays where it is, and several threads may read at once.
    ReadResult readAt(void* dst, std::size_t size, std::int64_t offset) const noexcept;
    // Writes all of size bytes, retrying partial writes: at the file
    // position, or at the end of the file for OpenMode::kReadAppend (the
    // position is then the new end). 0, or the error; kErrorNoSpace when the
    // system takes no byte without saying why.
    int writeAll(const void* data, std::size_t size) noexcept;

    int status(FileStatus& status) const noexcept;
    // Cuts or extends the file to size bytes; the position does not move.
    int truncate(std::int64_t size) noexcept;
    // Waits until what was written has reached the disk (fsync, FlushFileBuffers).
    int sync() noexcept;
    // The file position, or -1 where the file has none (a pipe).
    std::int64_t position() const noexcept;
    int seek(std::int64_t offset) noexcept;

    // The whole file's lock, held by this open file until unlock() or close().
    // Another open file of the same file, in this process or another, cannot
    // take it meanwhile: lock() waits until it can, tryLock() fails at once
    // with kErrorLockHeld. Advisory on POSIX (reads and writes go on); on
    // Windows the system also refuses other handles' reads and writes.
    int lock() noexcept;
    int tryLock() noexcept;
    int unlock() noexcept;

  private:
    NativeFile native_;
};

// Puts the file from in the place of the file to, in one step: to is either
// the old file or the new one, never missing or partly written, also when it
// exists (where std::rename fails on Windows). Both are in one folder.
int replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) noexcept;

int removeFile(const std::filesystem::path& path) noexcept;

// The status of the file a name stands for (symbolic links followed), without
// opening it for reading or writing: 0, or the error.
int statusOf(const std::filesystem::path& path, FileStatus& status) noexcept;

// The system's device that takes every write and keeps nothing.
std::filesystem::path nullDevicePath();

// Creates a new file of a name no other file has, in the folder of path and
// named after it, for writing: 0 with file open and name set, or the error.
// For a file written in full before it replaces path (replaceFile).
int createTemporaryBeside(const std::filesystem::path& path, File& file,
                          std::filesystem::path& name);

}  // namespace kuravel::platform
