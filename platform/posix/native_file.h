#pragma once

#include <cerrno>

// The POSIX side of platform_file.h: what a File holds, and the error codes
// callers name.
namespace kuravel::platform {

struct NativeFile {
    int fd = -1;
    bool owned = true;  // closed by close(); not so a standard stream
};

inline constexpr int kErrorIsDirectory = EISDIR;
inline constexpr int kErrorNoSpace = ENOSPC;
inline constexpr int kErrorNotOpen = EBADF;
inline constexpr int kErrorIo = EIO;
inline constexpr int kErrorLockHeld = EWOULDBLOCK;
inline constexpr int kErrorAccessDenied = EACCES;

}  // namespace kuravel::platform
