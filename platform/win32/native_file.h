#pragma once

#include <cstdint>

// The Win32 side of platform_file.h: what a File holds, and the error codes
// callers name. <windows.h> stays out of this header; the codes are the
// values of its ERROR_ constants.
namespace kuravel::platform {

struct NativeFile {
    void* handle = nullptr;  // a HANDLE; nullptr while closed
    // Reads and writes on a disk file give their offset to the system
    // (OVERLAPPED) instead of using the handle's own file pointer, which a
    // positioned read would move. This is the position they use.
    std::int64_t position = 0;
    bool seekable = false;  // a disk file; pipes and consoles have no offsets
    bool append = false;    // every write goes to the end (OpenMode::kReadAppend)
    bool owned = true;      // closed by close(); not so a standard stream
};

inline constexpr int kErrorIsDirectory = 267;  // ERROR_DIRECTORY
inline constexpr int kErrorNoSpace = 112;      // ERROR_DISK_FULL
inline constexpr int kErrorNotOpen = 6;        // ERROR_INVALID_HANDLE
inline constexpr int kErrorIo = 1117;          // ERROR_IO_DEVICE
inline constexpr int kErrorLockHeld = 33;      // ERROR_LOCK_VIOLATION
inline constexpr int kErrorAccessDenied = 5;   // ERROR_ACCESS_DENIED

}  // namespace kuravel::platform
